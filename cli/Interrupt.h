#pragma once

// From CatchInterrupt on, Ctrl-C no longer kills the program half-way through
// a file: it is only noted, a question waiting on the terminal is answered no,
// and the run stops after the file in hand like a cancelled window run.
void CatchInterrupt();
bool Interrupted();

// Waits until the file descriptor has something to read; false when Ctrl-C
// came first, also when it came just before the wait began.
bool WaitForInputUnlessInterrupted(int fd);
