#pragma once

#include <functional>
#include <string>
#include <vector>

// The build tree's glimpak-pack, or the copy that GLIMPAK_PACK in the
// environment names (a test run as another user may not reach the build tree).
std::string PackProgram();

// The output without the line of figures about the phone that follows a
// plan or a run, for tests about the rest; the figures have tests of their own.
inline std::string WithoutCostLine(const std::string& out)
{
    const std::size_t at = out.find("on the phone: ");
    if (at == std::string::npos || (at > 0 && out[at - 1] != '\n'))
        return out;
    const std::size_t end = out.find('\n', at);
    return out.substr(0, at) + (end == std::string::npos ? std::string() : out.substr(end + 1));
}

// glimpak-pack run as a build script runs it, or on a terminal.
struct TProgramResult {
    int Status = -1; // exit status, or 128 + signal
    std::string Out; // standard output (on a terminal: everything it showed)
    std::string Err;
};

// Standard input from /dev/null, the outputs captured apart, the locale
// pinned to ko_KR.UTF-8 from the test locales unless locale gives other
// LC_ and LANG settings. The work folder may be longer than PATH_MAX.
TProgramResult RunPack(const std::vector<std::string>& arguments, const std::string& workFolder,
                       const std::vector<std::string>& locale = {"LC_ALL=ko_KR.UTF-8"});

// As RunPack, with the program's address space limited (as by ulimit -v).
TProgramResult RunPackWithMemoryLimit(const std::vector<std::string>& arguments,
                                      const std::string& workFolder, std::size_t bytes);

// As RunPack, with the descriptors it may hold limited (as by ulimit -n).
TProgramResult RunPackWithDescriptorLimit(const std::vector<std::string>& arguments,
                                          const std::string& workFolder, std::size_t count);

// As RunPack, with the size of the files it writes limited (as by ulimit -f).
TProgramResult RunPackWithFileSizeLimit(const std::vector<std::string>& arguments,
                                        const std::string& workFolder, std::size_t bytes);

// As RunPack, with the standard streams whose numbers are in closed (0 to 2)
// closed when the program starts, as by "<&- >&- 2>&-"; what it writes to
// the others is captured. POSIX only.
TProgramResult RunPackWithStreamsClosed(const std::vector<std::string>& arguments,
                                        const std::string& workFolder, const std::vector<int>& closed);

// The program started as RunPack starts it, left running.
class TRunningPack {
public:
    TRunningPack(const std::vector<std::string>& arguments, const std::string& workFolder);
    ~TRunningPack();
    TRunningPack(const TRunningPack&) = delete;
    TRunningPack& operator=(const TRunningPack&) = delete;

    void Signal(int signal) const;
    // Sends the signal and returns once the program has taken it (it is no
    // longer pending), so that a signal sent next counts apart and is not
    // merged with it; fails the calling test after half a minute.
    void SignalAndAwaitDelivery(int signal) const;
    // Waits for the end; fails the calling test after half a minute.
    TProgramResult Wait();

private:
    int FPid = -1;
    std::string FCapture;
};

// One step of a dialogue on the terminal: once the screen shows Prompt for the
// next time, type Answer and a line end, or press Ctrl-C when Interrupt is set.
struct TTerminalStep {
    std::string Prompt;
    std::string Answer;
    bool Interrupt = false;
    // Sent instead of an answer when not 0.
    int Signal = 0;
    // Done once the prompt shows, before the answer: the program waits on
    // the terminal meanwhile.
    std::function<void()> Meanwhile = {};
};

// Standard input, output and error all on one pseudo-terminal. Fails the
// calling test when the program does not end within half a minute.
TProgramResult RunPackOnTerminal(const std::vector<std::string>& arguments, const std::string& workFolder,
                                 const std::vector<TTerminalStep>& dialogue);

// On a terminal whose output is held (as by Ctrl-S) from the start: once the
// program waits to draw its first progress, the signal is sent (SIGINT is
// what Ctrl-C sends) and the output let go again.
TProgramResult RunPackWithSignalAtFirstProgress(const std::vector<std::string>& arguments,
                                                const std::string& workFolder, int signal);
