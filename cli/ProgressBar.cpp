/*
 * Draws a progress line over itself on standard error. Show stores the state and draws it unless
 * the last drawing is under 100 ms old; End draws a state held back that way and closes the line.
 * ProgressLine makes the text from its arguments alone, and Draw adds the blanks that wipe a
 * longer line before it.
 */
#include "cli/ProgressBar.h"

#include "cli/Diagnostics.h"
#include "core/Disk.h"

#include <algorithm>
#include <iostream>

namespace {

constexpr int BarWidth = 30;
constexpr int NarrowestBar = 10;
constexpr auto RedrawInterval = std::chrono::milliseconds(100);

} // namespace

std::string ProgressLine(int percent, std::int64_t filesDone, std::int64_t fileCount, std::int64_t bytes,
                         int columns)
{
    const std::string figures = std::to_string(percent) + "%  " + std::to_string(filesDone) + "/" +
                                std::to_string(fileCount) + " files  " + std::to_string(bytes) + " bytes";
    // The last column stays free: a terminal that wraps at it would scroll.
    const int room = columns > 0 ? columns - 1 : BarWidth + 3 + static_cast<int>(figures.size());
    // With 31 characters of figures in 64 columns, room is 63 and the bar 63 - 3 - 31 = 29 wide,
    // the 3 being the brackets and a blank. Under 10 the bar is left out.
    const int bar = std::min(BarWidth, room - 3 - static_cast<int>(figures.size()));
    if (bar < NarrowestBar)
        return figures.substr(0, static_cast<std::size_t>(std::max(room, 0)));
    const int filled = percent * bar / 100;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(bar - filled), ' ') + "] " + figures;
}

TProgressBar::TProgressBar(std::int64_t fileCount)
    : FFileCount(fileCount), FColumns(Disk::StandardErrorColumns())
{
    Disk::WatchTerminalSize();
}

void TProgressBar::Show(int percent, std::int64_t filesDone, std::int64_t bytes)
{
    FPercent = percent;
    FFilesDone = filesDone;
    FBytes = bytes;
    const auto now = std::chrono::steady_clock::now();
    // The first state and the one with all files done are drawn at once, whatever the time.
    FBehind = FDrawn && filesDone < FFileCount && now - FLastDraw < RedrawInterval;
    if (FBehind)
        return;
    FLastDraw = now;
    Draw();
}

void TProgressBar::End()
{
    if (!FDrawn)
        return;
    if (FBehind)
        Draw();
    StandardError() << '\n' << std::flush;
    // A second End then does nothing, and a later Show draws at once.
    FDrawn = false;
}

void TProgressBar::Draw()
{
    if (Disk::TerminalResized())
        FColumns = Disk::StandardErrorColumns();
    std::string line = ProgressLine(FPercent, FFilesDone, FFileCount, FBytes, FColumns);
    // Blanks over what a longer line before it left, as far as it still fits.
    const std::size_t cleared = FColumns > 0 ? std::min(FLastLength, static_cast<std::size_t>(FColumns - 1))
                                             : FLastLength;
    // Taken before the padding, so that blanks do not count as text to wipe next time.
    FLastLength = line.size();
    if (line.size() < cleared)
        line.append(cleared - line.size(), ' ');
    StandardError() << '\r' << line << std::flush;
    FDrawn = true;
}
