#pragma once

#include <ostream>
#include <string>

// One line on standard error, after the program's name, as GNU programs write them.
void PrintError(const std::string& message);
void PrintWarning(const std::string& message);

// Standard error, ready to write: a write that Ctrl-C cut short (on a held
// terminal, say) leaves the stream failed, and what follows must still get out.
std::ostream& StandardError();
