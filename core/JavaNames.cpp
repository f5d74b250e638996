#include "JavaNames.h"

#include "LoaderText.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace {

struct TCodeRange {
    char32_t First;
    char32_t Last;
};

constexpr TCodeRange IdentifierParts[] = {
#include "JavaIdentifierRanges.inc"
};

constexpr TCodeRange Ignorables[] = {
#include "JavaIgnorableRanges.inc"
};

template <std::size_t N>
bool InRanges(const TCodeRange (&ranges)[N], char32_t c)
{
    const auto after = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                        [](char32_t v, const TCodeRange& r) { return v < r.First; });
    return after != std::begin(ranges) && c <= std::prev(after)->Last;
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
    if (i + static_cast<std::size_t>(length) > text.size())
        return std::nullopt;
    for (int k = 1; k < length; ++k) {
        const std::uint8_t next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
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
        if (!c || !InRanges(IdentifierParts, *c))
            return false;
    }
    return true;
}

std::string JavacSpelling(const std::string& utf8)
{
    std::string spelling;
    spelling.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        if (!c)
            ++i; // a stray byte stays, so that different bytes stay different
        else if (InRanges(Ignorables, *c))
            continue;
        spelling.append(utf8, start, i - start);
    }
    return spelling;
}

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::vector<TDeclarationTrouble> DeclarationTroubles(const std::vector<std::string>& fileNames)
{
    std::vector<TDeclarationTrouble> troubles(fileNames.size());
    std::unordered_map<std::string, std::size_t> firstDeclarer;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        const std::string base = BaseName(fileNames[i]);
        // "img" starts an identifier and begins no keyword or literal, so the
        // base name's characters alone decide.
        troubles[i].NotIdentifier = !IsJavaIdentifierTail(base);
        const auto [first, isFirst] = firstDeclarer.emplace(JavacSpelling(base), i);
        if (isFirst)
            continue;
        troubles[i].SameAs = first->second;
        if (!troubles[first->second].SameAs)
            troubles[first->second].SameAs = i;
    }
    return troubles;
}
