#pragma once

// What the program tells the build script that ran it.
enum TExitStatus : int {
    esDone = 0,
    esRunFailed = 1,   // the run failed, or there was nothing to pack
    esBadUsage = 2,
    esRefused = 3,     // an existing output file was not to be replaced
    esInterrupted = 130 // stopped by Ctrl-C after the file in hand, as shells count SIGINT
};
