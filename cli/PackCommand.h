#pragma once

// The whole program: reads the command line, gathers the rows, packs them and
// returns the exit status (ExitStatus.h).
int RunPackCommand(int argc, char* const argv[]);
