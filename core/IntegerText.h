#pragma once

#include <cstdint>
#include <string>

// Reads a whole number the way the chunk size field is read: leading blanks,
// then an optional sign and decimal digits, or hexadecimal digits after "$",
// "x" or "0x". Anything else, an empty text or a value outside the 32-bit
// range throws TGlimpakError "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);
