#pragma once

#include <exception>
#include <ostream>
#include <string>

// One line on standard error, after the program's name, as GNU programs write
// them; control characters are escaped (PrintableText.h). Warnings and notes
// to a file or a pipe may be held a moment, to go out several in one write;
// an error goes at once, with any held before it.
void PrintError(const std::string& message);
void PrintWarning(const std::string& message);
void PrintNote(const std::string& message);
// A failure's message, and after a colon the system's reason when it has one:
// "Cannot write file PATH: No space left on device".
void PrintFailure(const std::exception& failure);

// Standard error, ready to write: a write that Ctrl-C cut short (on a held
// terminal, say) leaves the stream failed, and what follows must still get out.
std::ostream& StandardError();
// Writes out the warnings and notes held so far: before the program ends.
void ReleaseHeldLines();
