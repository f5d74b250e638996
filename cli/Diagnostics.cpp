#include "cli/Diagnostics.h"

#include "core/Disk.h"
#include "core/Error.h"
#include "core/PrintableText.h"

#include <chrono>
#include <iostream>
#include <streambuf>

namespace {

// Warnings and notes bound for a file or a pipe go out a block at a time: a
// run may warn of every file, and a write each costs as much as that file's
// copy. On a terminal every line goes at once. The block goes out when it is
// full, when its first line is a moment old, before anything else is written
// to standard error or output (standard output is tied to it), and at the end.
class THeldLines final : public std::streambuf {
public:
    static constexpr std::size_t Most = 64 * 1024;
    static constexpr std::chrono::milliseconds Longest{200};

    // At the program's end, before the streams' own.
    ~THeldLines() override
    {
        Release();
        if (std::cout.tie() == &FFlusher)
            std::cout.tie(nullptr);
    }

    void Add(const char* lead, const std::string& message)
    {
        if (!FChecked) {
            FChecked = true;
            FHolds = !Disk::IsConsole(Disk::TStream::Error);
            if (FHolds)
                std::cout.tie(&FFlusher);
        }
        const auto now = std::chrono::steady_clock::now();
        if (FText.empty())
            FFirst = now;
        FText += lead;
        AppendPrintable(FText, message);
        FText += '\n';
        if (!FHolds) {
            Release();
            return;
        }
        if (FText.size() >= Most || now - FFirst >= Longest)
            Release();
    }
    void Release()
    {
        if (FText.empty())
            return;
        // Standard error flushes standard output first, which comes back
        // here: the lines go from a buffer of their own, both kept for reuse.
        FGoing.swap(FText);
        FText.clear();
        std::cerr.clear();
        std::cerr << FGoing;
        FGoing.clear();
    }

protected:
    int sync() override
    {
        Release();
        return 0;
    }

private:
    bool FChecked = false;
    bool FHolds = false;
    std::string FText;
    std::string FGoing;
    std::chrono::steady_clock::time_point FFirst;
    std::ostream FFlusher{this}; // flushed before each write to standard output
};

THeldLines& HeldLines()
{
    static THeldLines held;
    return held;
}

void PrintLine(const char* lead, const std::string& message)
{
    HeldLines().Add(lead, message);
}

} // namespace

void PrintError(const std::string& message)
{
    PrintLine("glimpak-pack: ", message);
    ReleaseHeldLines();
}

void PrintWarning(const std::string& message)
{
    PrintLine("glimpak-pack: warning: ", message);
}

void PrintNote(const std::string& message)
{
    PrintLine("glimpak-pack: note: ", message);
}

void PrintFailure(const std::exception& failure)
{
    // An error of another type, or one with an empty reason, prints without a trailing colon.
    const auto* error = dynamic_cast<const TGlimpakError*>(&failure);
    if (error != nullptr && !error->Reason().empty())
        PrintError(std::string(error->what()) + ": " + error->Reason());
    else
        PrintError(failure.what());
}

void ReleaseHeldLines()
{
    HeldLines().Release();
}

std::ostream& StandardError()
{
    ReleaseHeldLines();
    std::cerr.clear();
    return std::cerr;
}
