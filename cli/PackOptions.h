#pragma once

#include "ImageType.h"

#include <string>
#include <vector>

// The command line, read. Defaults are those the window starts with.
struct TPackOptions {
    enum class TAction { Pack, ShowHelp, ShowVersion };

    TAction Action = TAction::Pack;
    TImageType Type = itLbm;
    std::string Size = "50";
    std::string OutputFolder; // empty: the current folder
    bool Yes = false;
    bool Quiet = false;
    std::vector<std::string> Sources;
};

// Throws TUsageError for an option it does not know, a missing or bad value,
// or no SOURCE.
TPackOptions ParseArguments(int argc, char* const argv[]);

std::string HelpText();
std::string VersionText();
