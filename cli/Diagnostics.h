#pragma once

#include <exception>
#include <ostream>
#include <string>

// One line on standard error, after the program's name, as GNU programs write
// them; control characters are escaped (PrintableText.h).
void PrintError(const std::string& message);
void PrintWarning(const std::string& message);
void PrintNote(const std::string& message);
// A failure's message, and after a colon the system's reason when it has one:
// "Cannot write file PATH: No space left on device".
void PrintFailure(const std::exception& failure);

// Standard error, ready to write: a write that Ctrl-C cut short (on a held
// terminal, say) leaves the stream failed, and what follows must still get out.
std::ostream& StandardError();
