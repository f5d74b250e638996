#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// One line on standard error, redrawn in place: a bar of the run's percentage,
// files done of total and bytes packed. Redraws come at most a few times a
// second, so that a run of many small files is not slowed by its terminal.
// The line stays narrower than the terminal, whose width is read again after
// every change of its size, so that it never wraps.
class TProgressBar {
public:
    explicit TProgressBar(std::int64_t fileCount);

    void Show(int percent, std::int64_t filesDone, std::int64_t bytes);
    // Leaves the last state on screen and moves to the next line.
    void End();

private:
    void Draw();

    std::int64_t FFileCount;
    int FColumns = 0; // 0: unknown
    std::size_t FLastLength = 0;
    int FPercent = 0;
    std::int64_t FFilesDone = 0;
    std::int64_t FBytes = 0;
    bool FDrawn = false;
    bool FBehind = false; // the last state has not been drawn yet
    std::chrono::steady_clock::time_point FLastDraw;
};

// The line for a terminal of that many columns (0: unknown), at most one
// column narrower: the bar shrinks first, then the line is cut.
std::string ProgressLine(int percent, std::int64_t filesDone, std::int64_t fileCount, std::int64_t bytes,
                         int columns);
