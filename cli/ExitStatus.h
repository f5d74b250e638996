#pragma once

// What the program tells the build script that ran it.
enum TExitStatus : int {
    esDone = 0,
    esRunFailed = 1, // the run failed, or there was nothing to pack
    esBadUsage = 2,
    esRefused = 3,     // an existing output file was not to be replaced
    esStrict = 4,      // --strict: a warning, so nothing was written
    esSignalBase = 128 // plus the signal that stopped the run, as shells count it
};
