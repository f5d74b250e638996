/*
 * Decodes and checks strict UTF-8. NextCodePoint holds all the rules; the other two functions call
 * it and look at whether it succeeded and how far it moved.
 */
#include "core/Utf8.h"

#include <cstdint>
#include <tuple>

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The caller must make sure that at is less than text.size(), as this byte is read unchecked.
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // Sequence length, the lead byte's payload bits, and the least code point
    // that needs this many bytes.
    const auto [length, c0,
                least] = (lead & 0xE0) == 0xC0   ? std::tuple{2, char32_t{lead & 0x1Fu}, char32_t{0x80}}
                         : (lead & 0xF0) == 0xE0 ? std::tuple{3, char32_t{lead & 0x0Fu}, char32_t{0x800}}
                         : (lead & 0xF8) == 0xF0 ? std::tuple{4, char32_t{lead & 0x07u}, char32_t{0x10000}}
                                                 : std::tuple{0, char32_t{0}, char32_t{0}};
    // Subtracting from the size, with at inside the text, cannot overflow as adding the length to
    // at could.
    if (length == 0 || text.size() - at < static_cast<std::size_t>(length))
        return std::nullopt;
    char32_t c = c0;
    for (int k = 1; k < length; ++k) {
        const std::uint8_t next = byte(at + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // ED A0 80 passes the bit checks but gives 0xD800, a surrogate, and is refused here.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    at += static_cast<std::size_t>(length);
    return c;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    const std::size_t start = at;
    // Here at is the function's own copy, so the caller's position stays put.
    return NextCodePoint(text, at) ? at - start : 0;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
        if (!NextCodePoint(text, at))
            return false;
    return true;
}
