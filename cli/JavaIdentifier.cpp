/*
 * Decodes UTF-8 one code point at a time and looks each up in a table of ranges, giving up at the
 * first malformed sequence or character outside them.
 */
#include "JavaIdentifier.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <tuple>

namespace {

struct TCodeRange {
    char32_t First;
    char32_t Last;
};

// Must be sorted by First and free of overlaps, or the binary search below misses characters.
constexpr TCodeRange IdentifierParts[] = {
#include "JavaIdentifierRanges.inc"
};

bool IsIdentifierPart(char32_t c)
{
    // Finds the first range starting after c, so the one before it is the sole candidate. With
    // ranges 10-20 and 30-40, 25 lands on 30-40, steps back to 10-20 and fails, being above 20.
    const auto after = std::upper_bound(std::begin(IdentifierParts), std::end(IdentifierParts), c,
                                        [](char32_t v, const TCodeRange& r) { return v < r.First; });
    return after != std::begin(IdentifierParts) && c <= std::prev(after)->Last;
}

// Decodes one strict UTF-8 sequence at i (no overlong forms, no surrogates),
// advancing i past it.
std::optional<char32_t> NextCodePoint(const std::string& text, std::size_t& i)
{
    const auto byte = [&text](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // Sequence length, the lead byte's payload bits, and the least code point
    // that needs this many bytes.
    const auto [length, c0, least] =
        (lead & 0xE0) == 0xC0   ? std::tuple{2, char32_t{lead & 0x1Fu}, char32_t{0x80}}
        : (lead & 0xF0) == 0xE0 ? std::tuple{3, char32_t{lead & 0x0Fu}, char32_t{0x800}}
        : (lead & 0xF8) == 0xF0 ? std::tuple{4, char32_t{lead & 0x07u}, char32_t{0x10000}}
                                : std::tuple{0, char32_t{0}, char32_t{0}};
    if (length == 0)
        return std::nullopt;
    char32_t c = c0;
    // Checked before the following bytes are read; i stays put on failure.
    if (i + static_cast<std::size_t>(length) > text.size())
        return std::nullopt;
    for (int k = 1; k < length; ++k) {
        const std::uint8_t next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // For C3 A9 the lead byte leaves 3, and (3 << 6) | 0x29 is 0xE9.
        c = (c << 6) | (next & 0x3F);
    }
    // C1 81 decodes to 0x41, below the 0x80 that two bytes need, so it is refused.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    i += static_cast<std::size_t>(length);
    return c;
}

} // namespace

bool IsJavaIdentifierTail(const std::string& utf8)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        if (!c || !IsIdentifierPart(*c))
            return false;
    }
    return true;
}
