#include "JavaNames.h"

#include "LoaderText.h"
#include "Utf8.h"

#include <algorithm>
#include <iterator>
#include <optional>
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
