#pragma once

// From CatchInterrupt on, SIGINT (Ctrl-C), SIGTERM and SIGHUP no longer kill
// the program half-way through a file: the first is only noted, a question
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

// From WatchTerminalSize on, SIGWINCH (the terminal's size changed) is
// noted; TerminalResized tells whether one came since it last answered.
void WatchTerminalSize();
bool TerminalResized();

// Waits until the file descriptor has something to read; false when a signal
// came first, also when it came just before the wait began.
bool WaitForInputUnlessInterrupted(int fd);
