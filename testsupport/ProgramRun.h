#pragma once

#include <string>
#include <vector>

// The build tree's glimpak-pack, or the copy that GLIMPAK_PACK in the
// environment names (a test run as another user may not reach the build tree).
std::string PackProgram();

// glimpak-pack run as a build script runs it, or on a terminal.
struct TProgramResult {
    int Status = -1; // exit status, or 128 + signal
    std::string Out; // standard output (on a terminal: everything it showed)
    std::string Err;
};

// Standard input from /dev/null, the outputs captured apart, the locale
// pinned to ko_KR.UTF-8 from the test locales.
TProgramResult RunPack(const std::vector<std::string>& arguments, const std::string& workFolder);

// One step of a dialogue on the terminal: once the screen shows Prompt for the
// next time, type Answer and a line end, or press Ctrl-C when Interrupt is set.
struct TTerminalStep {
    std::string Prompt;
    std::string Answer;
    bool Interrupt = false;
};

// Standard input, output and error all on one pseudo-terminal. Fails the
// calling test when the program does not end within half a minute.
TProgramResult RunPackOnTerminal(const std::vector<std::string>& arguments,
                                 const std::string& workFolder,
                                 const std::vector<TTerminalStep>& dialogue);

// On a terminal whose output is held (as by Ctrl-S) from the start: once the
// program waits to draw its first progress, Ctrl-C is pressed and the output
// let go again.
TProgramResult RunPackWithCtrlCAtFirstProgress(const std::vector<std::string>& arguments,
                                               const std::string& workFolder);
