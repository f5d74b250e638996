#pragma once

#include <string>

// Whether a person can be asked: standard input and standard error are both
// a terminal. A build script's run, with its input from a file or a pipe, has
// no one to answer.
bool HasTerminal();

// Asks on standard error and reads the answer from standard input until it is
// y or n (or yes, no, in any case). The end of input, an error and Ctrl-C
// count as no.
bool AskYesNo(const std::string& question);
