#pragma once

// From CatchInterrupt on, SIGINT (Ctrl-C), SIGTERM and SIGHUP (on Windows
// Ctrl+C, Ctrl+Break and the closing of the console) no longer kill the
// program half-way through a file: the first is only noted, a question
// waiting on the terminal is answered no, and the run stops after the file in
// hand like a cancelled window run. A second one asks the run to abort at
// once, in the middle of a file.
void CatchInterrupt();
bool Interrupted();
bool AbortWanted();
// The first signal caught, 0 before any.
int InterruptSignal();
// "SIGINT", "SIGTERM" or "SIGHUP".
const char* SignalName(int signal);
