#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Decodes the well-formed UTF-8 sequence that starts at text[at] and moves at
// past it; nothing, with at left alone, when the bytes there are not one: a
// stray continuation byte, an overlong form, a surrogate, a code point above
// U+10FFFF, a cut-off end.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at);

// The length of that sequence (1 to 4), or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

bool IsValidUtf8(std::string_view text);
