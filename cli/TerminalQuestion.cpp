/*
 * Puts a question on standard error and repeats it until the answer is clear. ReadLine gathers a
 * line byte by byte, Trimmed strips and lowercases it, and AskYesNo compares the result, so " YES
 * " is a yes and an empty line asks again.
 */
#include "cli/TerminalQuestion.h"

#include "cli/Diagnostics.h"
#include "core/Disk.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>

namespace {

std::optional<std::string> ReadLine()
{
    std::string line;
    for (char c;;) {
        // Text cut off before its line feed is dropped, so a "y" followed by the end of input
        // counts as no.
        if (!Disk::ReadInputUnlessInterrupted(c))
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
}

std::string Trimmed(const std::string& text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    // For blank text first is the end and last the beginning, so the test below gives an empty
    // word.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    std::string word = first < last ? std::string(first, last) : std::string();
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

} // namespace

bool HasTerminal()
{
    return Disk::IsConsole(Disk::TStream::Input) && Disk::IsConsole(Disk::TStream::Error);
}

bool AskYesNo(const std::string& question)
{
    for (;;) {
        StandardError() << question << " (y/n) " << std::flush;
        const std::optional<std::string> line = ReadLine();
        if (!line) {
            StandardError() << '\n';
            return false;
        }
        const std::string answer = Trimmed(*line);
        if (answer == "y" || answer == "yes")
            return true;
        if (answer == "n" || answer == "no")
            return false;
    }
}
