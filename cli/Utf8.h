#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence that starts at text[at] (1 to
// 4), or 0 when the bytes there are not one: a stray continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF, a cut-off end.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

bool IsValidUtf8(std::string_view text);
