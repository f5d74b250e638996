#include "ProgressBar.h"

#include "Diagnostics.h"

#include <iostream>
#include <string>

namespace {

constexpr int BarWidth = 30;
constexpr auto RedrawInterval = std::chrono::milliseconds(100);

} // namespace

void TProgressBar::Show(int percent, std::int64_t filesDone, std::int64_t bytes)
{
    FPercent = percent;
    FFilesDone = filesDone;
    FBytes = bytes;
    const auto now = std::chrono::steady_clock::now();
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
    FDrawn = false;
}

void TProgressBar::Draw()
{
    const int filled = FPercent * BarWidth / 100;
    StandardError() << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                    << std::string(static_cast<std::size_t>(BarWidth - filled), ' ') << "] "
                    << FPercent << "%  " << FFilesDone << "/" << FFileCount << " files  " << FBytes
                    << " bytes" << std::flush;
    FDrawn = true;
}
