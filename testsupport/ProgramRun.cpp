/*
 * Runs the pack program as a child process, so that a test sees its exit status and what it wrote.
 * A TCommand is made ready before each fork, and the child then only sets up its streams and
 * limits, enters the work folder and calls execve. Plain runs write into files that are read once
 * the child has ended; runs on a pseudo-terminal go through Converse, which reads the screen and
 * answers prompts as they appear. TRunningPack splits start and wait, leaving room for signals
 * between them.
 */
#include "testsupport/ProgramRun.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

extern char** environ;

std::string PackProgram()
{
    // A variable that is set but empty counts as unset and gives the path compiled in.
    const char* copy = std::getenv("GLIMPAK_PACK");
    return copy != nullptr && *copy != '\0' ? copy : GLIMPAK_PACK_PATH;
}

namespace {

constexpr auto Patience = std::chrono::seconds(30);

std::vector<std::string> PinnedEnvironment(const std::vector<std::string>& locale)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // The prefix "LANG" has no equals sign, so LANGUAGE is dropped along with it. What the
        // caller passes in locale is then the only locale setting the program sees.
        if (entry.rfind("LC_", 0) != 0 && entry.rfind("LANG", 0) != 0 && entry.rfind("LOCPATH=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("LOCPATH=" + TestLocaleDir());
    env.insert(env.end(), locale.begin(), locale.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    // The pointers lead into the strings' own buffers, so texts must outlive them and stay
    // unchanged; execve finds the end by the null pointer.
    std::vector<char*> pointers;
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The folders to enter one after the other, so that a work folder longer
// than PATH_MAX can be reached.
std::vector<std::string> Steps(const std::string& folder)
{
    std::vector<std::string> steps{"/"};
    for (std::size_t at = 0; at < folder.size();) {
        // With no further slash, find gives npos, which min cuts to the size. "/tmp//a" gives "/",
        // "tmp", "a": empty parts are skipped. Every path starts from the root, a relative one
        // too.
        const std::size_t slash = std::min(folder.find('/', at), folder.size());
        if (slash > at)
            steps.push_back(folder.substr(at, slash - at));
        at = slash + 1;
    }
    return steps;
}

int StatusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    // As a shell reports it: a program ended by SIGINT (2) gives 130, by SIGKILL (9) gives 137.
    return 128 + WTERMSIG(waitStatus);
}

// Holds all that execve needs, allocated before the fork because the child may not allocate. Hand
// it on by reference: the Argv and Envp of a copy would still point into the original's strings.
struct TCommand {
    std::string Program = PackProgram();
    std::vector<std::string> Args;
    std::vector<std::string> Env;
    std::vector<std::string> WorkSteps;
    std::vector<char*> Argv;
    std::vector<char*> Envp;

    TCommand(const std::vector<std::string>& arguments, const std::string& workFolder,
             const std::vector<std::string>& locale = {"LC_ALL=ko_KR.UTF-8"})
        : Env(PinnedEnvironment(locale)), WorkSteps(Steps(workFolder))
    {
        Args.push_back("glimpak-pack");
        Args.insert(Args.end(), arguments.begin(), arguments.end());
        // Only once Args is complete: a later push_back could move the strings and leave these
        // pointers dangling.
        Argv = Pointers(Args);
        Envp = Pointers(Env);
    }

    // In the child: only async-signal-safe calls from here to execve.
    [[noreturn]] void Exec()
    {
        // Each chdir starts from the folder entered before it, so no single path gets too long. A
        // failure here or in execve shows as status 127.
        for (const std::string& step : WorkSteps)
            if (chdir(step.c_str()) != 0)
                _exit(127);
        execve(Program.c_str(), Argv.data(), Envp.data());
        _exit(127);
    }
};

// In the child: standard input from /dev/null, the outputs into files.
void RedirectOutputs(const std::string& outPath, const std::string& errPath)
{
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
        _exit(127);
}

// Whether the program is blocked writing to its standard error, seen in what
// the kernel shows of the system call it is in.
bool WaitUntilWritingToStandardError(pid_t pid)
{
    const std::string syscallFile = "/proc/" + std::to_string(pid) + "/syscall";
    // The file starts with the call's number and its arguments in hex; on x86-64 this looks for "1
    // 0x2 ". The closing space keeps longer numbers that begin with 2 from matching.
    const std::string writingToFd2 = std::to_string(SYS_write) + " 0x2 ";
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(syscallFile);
        std::string state;
        std::getline(in, state);
        if (state.rfind(writingToFd2, 0) == 0)
            return true;
        usleep(1000);
    }
    return false;
}

// Whether the process has the signal pending, for the whole process or for
// one of its threads, as /proc shows it.
bool IsPending(int pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // Signal n is bit n - 1 of the mask: SIGTERM (15) is 0x4000. If the process is gone, there are
    // no lines to read and the answer is false.
    const unsigned long long bit = 1ULL << (signal - 1);
    std::string line;
    while (std::getline(status, line)) {
        if ((line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) &&
            (std::stoull(line.substr(7), nullptr, 16) & bit) != 0)
            return true;
    }
    return false;
}

// Reads the terminal until the program ends, answering the dialogue.
TProgramResult Converse(pid_t pid, int master, const std::vector<TTerminalStep>& dialogue)
{
    TProgramResult result;
    std::size_t step = 0;
    std::size_t seenUpTo = 0; // the screen before this was matched already
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    for (;;) {
        pollfd watch{master, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "glimpak-pack did not end; the terminal shows:\n" << result.Out;
            break;
        }
        // The short timeout brings the loop back to the deadline check even while the terminal
        // stays silent.
        if (poll(&watch, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        // On Linux, reading the master fails with EIO once the other side is closed everywhere, so
        // an error is the normal end here.
        if (got <= 0)
            break; // the program has ended and closed its side
        result.Out.append(buffer, static_cast<std::size_t>(got));
        // One read may bring several prompts, or only part of one; searching the whole text so far
        // handles both.
        while (step < dialogue.size()) {
            const std::size_t at = result.Out.find(dialogue[step].Prompt, seenUpTo);
            if (at == std::string::npos)
                break;
            // Moving past the match lets the same prompt be expected twice: three characters found
            // at 10 make the next search start at 13.
            seenUpTo = at + dialogue[step].Prompt.size();
            if (dialogue[step].Meanwhile)
                dialogue[step].Meanwhile();
            // A step that sends a signal types no answer, and Interrupt goes before Signal.
            if (dialogue[step].Interrupt || dialogue[step].Signal != 0) {
                kill(pid, dialogue[step].Interrupt ? SIGINT : dialogue[step].Signal);
            } else {
                const std::string line = dialogue[step].Answer + "\n";
                EXPECT_EQ(write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
            }
            ++step;
        }
    }
    close(master);
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    result.Status = StatusOf(waitStatus);
    EXPECT_EQ(step, dialogue.size()) << "the program did not ask everything expected:\n" << result.Out;
    return result;
}

TProgramResult RunPackLimited(TCommand& command, int resource, rlim_t most)
{
    // Made and removed by the parent alone: the child leaves through execve or _exit, which run no
    // destructors.
    TTempDir capture;
    const std::string outPath = capture / "out";
    const std::string errPath = capture / "err";
    const pid_t pid = fork();
    if (pid == 0) {
        // Before the limit is set, so that opening the capture files is not itself refused.
        RedirectOutputs(outPath, errPath);
        // Soft and hard limit are the same, so an unprivileged program cannot raise it again.
        const rlimit limit{most, most};
        if (most != RLIM_INFINITY && setrlimit(resource, &limit) != 0)
            _exit(127);
        command.Exec();
    }
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    return TProgramResult{StatusOf(waitStatus), ReadFile(outPath), ReadFile(errPath)};
}

} // namespace

TProgramResult RunPack(const std::vector<std::string>& arguments, const std::string& workFolder,
                       const std::vector<std::string>& locale)
{
    TCommand command(arguments, workFolder, locale);
    return RunPackLimited(command, RLIMIT_AS, RLIM_INFINITY);
}

TProgramResult RunPackWithMemoryLimit(const std::vector<std::string>& arguments,
                                      const std::string& workFolder, std::size_t bytes)
{
    // RLIMIT_AS counts address space, mapped libraries included, not just the memory in use.
    TCommand command(arguments, workFolder);
    return RunPackLimited(command, RLIMIT_AS, bytes);
}

TProgramResult RunPackWithDescriptorLimit(const std::vector<std::string>& arguments,
                                          const std::string& workFolder, std::size_t count)
{
    // The limit bounds descriptor numbers: with 10, the highest new one is 9. Those inherited open
    // take up numbers too.
    TCommand command(arguments, workFolder);
    return RunPackLimited(command, RLIMIT_NOFILE, count);
}

TProgramResult RunPackWithFileSizeLimit(const std::vector<std::string>& arguments,
                                        const std::string& workFolder, std::size_t bytes)
{
    // The limit holds for the capture files as well, since they are regular files.
    TCommand command(arguments, workFolder);
    return RunPackLimited(command, RLIMIT_FSIZE, bytes);
}

TProgramResult RunPackWithStreamsClosed(const std::vector<std::string>& arguments,
                                        const std::string& workFolder, const std::vector<int>& closed)
{
    TCommand command(arguments, workFolder);
    TTempDir capture;
    const std::string outPath = capture / "out";
    const std::string errPath = capture / "err";
    const pid_t pid = fork();
    if (pid == 0) {
        // Redirected first: had the streams been closed before, these opens would have filled the
        // freed numbers.
        RedirectOutputs(outPath, errPath);
        for (const int fd : closed)
            close(fd);
        command.Exec();
    }
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    return TProgramResult{StatusOf(waitStatus), ReadFile(outPath), ReadFile(errPath)};
}

TRunningPack::TRunningPack(const std::vector<std::string>& arguments, const std::string& workFolder)
{
    // May go out of scope while the program runs, since the child has its own copy of the memory
    // after the fork.
    TCommand command(arguments, workFolder);
    char capture[] = "/tmp/glimpak-capture-XXXXXX";
    if (mkdtemp(capture) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    FCapture = capture;
    FPid = fork();
    if (FPid == 0) {
        RedirectOutputs(FCapture + "/out", FCapture + "/err");
        command.Exec();
    }
}

TRunningPack::~TRunningPack()
{
    // Wait leaves -1 here. Without this check kill would take that as every process the user may
    // signal.
    if (FPid > 0) {
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
    }
    unlink((FCapture + "/out").c_str());
    unlink((FCapture + "/err").c_str());
    rmdir(FCapture.c_str());
}

void TRunningPack::Signal(int signal) const
{
    // Call this before Wait, while FPid still names the child.
    kill(FPid, signal);
}

void TRunningPack::SignalAndAwaitDelivery(int signal) const
{
    kill(FPid, signal);
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    // No longer pending means the signal was taken, not that a handler has finished its work.
    while (IsPending(FPid, signal)) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "glimpak-pack did not take signal " << signal;
            return;
        }
        usleep(100);
    }
}

TProgramResult TRunningPack::Wait()
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    int waitStatus = 0;
    // WNOHANG returns 0 while the child runs, which lets the deadline be checked between tries.
    while (waitpid(FPid, &waitStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "glimpak-pack did not end";
            kill(FPid, SIGKILL);
            waitpid(FPid, &waitStatus, 0);
            break;
        }
        usleep(1000);
    }
    FPid = -1;
    // The capture files stay until the destructor removes them.
    return TProgramResult{StatusOf(waitStatus), ReadFile(FCapture + "/out"), ReadFile(FCapture + "/err")};
}

TProgramResult RunPackOnTerminal(const std::vector<std::string>& arguments, const std::string& workFolder,
                                 const std::vector<TTerminalStep>& dialogue)
{
    TCommand command(arguments, workFolder);
    int master = -1;
    // The child gets the terminal as all three standard streams, so its output and error text
    // arrive mixed in Out.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0)
        command.Exec();
    return Converse(pid, master, dialogue);
}

TProgramResult RunPackWithSignalAtFirstProgress(const std::vector<std::string>& arguments,
                                                const std::string& workFolder, int signal)
{
    TCommand command(arguments, workFolder);
    int master = -1;
    int terminal = -1;
    if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // With output stopped, the program's first write to the terminal blocks, which holds it at a
    // known point for the signal.
    tcflow(terminal, TCOOFF);
    const pid_t pid = fork();
    if (pid == 0) {
        close(master);
        if (login_tty(terminal) != 0)
            _exit(127);
        command.Exec();
    }
    if (!WaitUntilWritingToStandardError(pid))
        ADD_FAILURE() << "glimpak-pack never tried to draw its progress";
    // Sent before output resumes, so that it reaches the program while the write is still blocked.
    kill(pid, signal);
    tcflow(terminal, TCOON);
    // While the parent held this side open, the master would never report the end, and Converse
    // would run into its deadline.
    close(terminal);
    return Converse(pid, master, {});
}
