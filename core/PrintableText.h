#pragma once

#include <string>

// The text with every control character written as \xHH, one escape per
// byte, so that a file name cannot drive the terminal it is shown on: the C0
// controls and DEL, the C1 controls U+0080 to U+009F (two escapes, for the
// two bytes of their UTF-8 form) and bytes 0x80 to 0x9F that belong to no
// UTF-8 character. Everything else, a backslash included, stands as it is.
std::string PrintableText(const std::string& text);
// The same, appended to out: for a line made of several pieces.
void AppendPrintable(std::string& out, const std::string& text);
