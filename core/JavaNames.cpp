#include "JavaNames.h"

#include "LoaderText.h"
#include "Utf8.h"

#include <algorithm>
#include <deque>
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

std::vector<TDeclarationTrouble> DeclarationTroubles(const std::vector<std::string_view>& fileNames)
{
    std::vector<TDeclarationTrouble> troubles(fileNames.size());
    // Looked up by views: most names are spelled as javac reads them, and
    // only those that are not have their spelling kept aside.
    std::deque<std::string> respelled;
    std::unordered_map<std::string_view, std::size_t> firstDeclarer;
    firstDeclarer.reserve(fileNames.size());
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        const std::string_view base = BaseNameView(fileNames[i]);
        const std::string text(base);
        // "img" starts an identifier and begins no keyword or literal, so the
        // base name's characters alone decide.
        troubles[i].NotIdentifier = !IsJavaIdentifierTail(text);
        std::string spelling = JavacSpelling(text);
        const std::string_view key = spelling == base ? base : respelled.emplace_back(std::move(spelling));
        const auto [first, isFirst] = firstDeclarer.emplace(key, i);
        if (isFirst)
            continue;
        troubles[i].SameAs = first->second;
        if (!troubles[first->second].SameAs)
            troubles[first->second].SameAs = i;
    }
    return troubles;
}
