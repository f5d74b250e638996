#pragma once

// From CatchInterrupt on, Ctrl-C no longer kills the program half-way through
// a file: it is only noted, a question waiting on the terminal is answered no,
// and the run stops after the file in hand like a cancelled window run.
void CatchInterrupt();
bool Interrupted();
