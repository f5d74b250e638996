/*
 * Judges, compares and spells the Java identifiers that come from file names. DeclaresIdentifier,
 * JavacSpelling and JavacReading pass the base name through TUnicodeEscapes first, while
 * TClassIdentifiers::Next and AsciiJavaSource take the bytes as they stand. Characters are looked
 * up in range tables, and two arrays worked out at compile time answer for ASCII in the tail check
 * and in JavacSpelling. The checks keep no state between calls, but TClassIdentifiers remembers
 * what it has handed out. DeclarationTroubles joins the identifier check with the search for names
 * that meet.
 */
#include "core/JavaNames.h"

#include "core/LoaderText.h"
#include "core/SameVariables.h"
#include "core/UnicodeEscapes.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <atomic>
#include <cstdio>

namespace {

// Both ends belong to the range.
struct TCodeRange {
    char32_t First;
    char32_t Last;
};

constexpr TCodeRange IdentifierParts[] = {
#include "core/JavaIdentifierRanges.inc"
};

constexpr TCodeRange IdentifierStarts[] = {
#include "core/JavaIdentifierStartRanges.inc"
};

constexpr TCodeRange Ignorables[] = {
#include "core/JavaIgnorableRanges.inc"
};

// The ranges must be in ascending order and must not overlap. The search finds the first range
// that starts after c, so the one before it is the only one that can hold c. With 0x30-0x39 and
// 0x41-0x5A, 0x40 lands on the second, and the first ends too early, so the answer is false.
template <std::size_t N> constexpr bool InRanges(const TCodeRange (&ranges)[N], char32_t c)
{
    const auto after = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                        [](char32_t v, const TCodeRange& r) { return v < r.First; });
    return after != std::begin(ranges) && c <= std::prev(after)->Last;
}

// The ranges' verdict on each ASCII character, worked out once: most names
// are ASCII, and the table spares them the decoding and the search.
template <std::size_t N> constexpr std::array<bool, 0x80> AsciiIn(const TCodeRange (&ranges)[N])
{
    std::array<bool, 0x80> in{};
    for (char32_t c = 0; c < 0x80; ++c)
        in[c] = InRanges(ranges, c);
    return in;
}

constexpr std::array<bool, 0x80> AsciiIdentifierParts = AsciiIn(IdentifierParts);
constexpr std::array<bool, 0x80> AsciiIgnorables = AsciiIn(Ignorables);

// The blanks and line ends javac skips between tokens.
bool IsJavaWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r';
}

// Blanks elsewhere stay, and so make the identifier check fail.
std::string_view WithoutTrailingBlanks(std::string_view text)
{
    while (!text.empty() && IsJavaWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool IsJavaIdentifierTail(std::string_view utf8)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (const auto byte = static_cast<unsigned char>(utf8[i]); byte < 0x80) {
            if (!AsciiIdentifierParts[byte])
                return false;
            ++i;
            continue;
        }
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        if (!c || !InRanges(IdentifierParts, *c))
            return false;
    }
    return true;
}

bool IsJavaIdentifier(std::string_view utf8)
{
    std::size_t at = 0;
    const std::optional<char32_t> first = NextCodePoint(utf8, at);
    // The tail check starts where the first character ended, as the rules for the start are
    // stricter: "1a" passes as a tail but not as an identifier.
    return first && InRanges(IdentifierStarts, *first) && IsJavaIdentifierTail(utf8.substr(at));
}

std::optional<char32_t> FirstIgnorable(std::string_view utf8)
{
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        // A byte that does not decode is stepped over singly, so the search goes on behind it.
        if (!c)
            ++at;
        else if (InRanges(Ignorables, *c))
            return c;
    }
    return std::nullopt;
}

bool DeclaresIdentifier(std::string_view base)
{
    const TUnicodeEscapes read(base);
    return IsJavaIdentifierTail(WithoutTrailingBlanks(read.Text()));
}

std::string JavacSpelling(std::string_view base)
{
    // The text below is a view, so this object has to live as long as it does.
    const TUnicodeEscapes read(base);
    // The blanks go before the ignorable characters do. A blank followed by U+200B at the end is
    // therefore not trailing and stays in the spelling.
    const std::string_view text = WithoutTrailingBlanks(read.Text());
    std::string spelling;
    spelling.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const auto byte = static_cast<unsigned char>(text[i]); byte < 0x80) {
            if (!AsciiIgnorables[byte])
                spelling += text[i];
            ++i;
            continue;
        }
        // The start is kept so that all the bytes of a character are copied together, unchanged.
        const std::size_t start = i;
        const std::optional<char32_t> c = NextCodePoint(text, i);
        if (!c)
            ++i; // a stray byte stays, so that different bytes stay different
        else if (InRanges(Ignorables, *c))
            continue;
        spelling.append(text, start, i - start);
    }
    return spelling;
}

std::string JavacReading(std::string_view base)
{
    return std::string(TUnicodeEscapes(base).Text());
}

bool HasUnicodeEscape(std::string_view base)
{
    return TUnicodeEscapes(base).Translated();
}

std::string NotIdentifierText(std::string_view base)
{
    std::string text = "'img" + std::string(base) + "' is not a valid Java identifier";
    if (HasUnicodeEscape(base))
        text += " (javac reads it as 'img" + JavacReading(base) + "')";
    return text;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A character that is not kept gives one "_" however many bytes it has, while bytes that do not
// decode give one each. The number is sought afresh for each name: "a-b.png" gives "imga_b",
// "a+b.png" then gives "imga_b_2", and "a_b_2.png" after these gives "imga_b_2_2".
std::string TClassIdentifiers::Next(std::string_view fileName)
{
    std::string spelling = "img";
    const std::string_view base = BaseNameView(fileName);
    for (std::size_t at = 0; at < base.size();) {
        const std::size_t start = at;
        const std::optional<char32_t> c = NextCodePoint(base, at);
        if (!c)
            ++at;
        // Java accepts ignorable characters inside an identifier but does not compare them.
        // Without the second test two fields could look different here and still be one variable
        // to javac.
        const bool kept = c && InRanges(IdentifierParts, *c) && !InRanges(Ignorables, *c);
        if (kept)
            spelling.append(base, start, at - start);
        else
            spelling += '_';
    }
    std::string chosen = spelling;
    for (int n = 2; FTaken.contains(chosen); ++n)
        chosen = spelling + "_" + std::to_string(n);
    // The numbered form is recorded too, so that a later file whose own name spells it cannot take
    // it again.
    FTaken.insert(chosen);
    return chosen;
}

// ASCII passes through untouched, backslashes included, so an escape already in the text stays one
// to javac. JavaStringLiteralBody doubles backslashes itself for that reason.
std::string AsciiJavaSource(std::string_view utf8)
{
    std::string ascii;
    ascii.reserve(utf8.size());
    const auto escape = [&ascii](unsigned unit) {
        char text[8];
        std::snprintf(text, sizeof text, "\\u%04x", unit & 0xFFFFu);
        ascii += text;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            ascii += utf8[at++];
            continue;
        }
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        if (!c) {
            escape(0xFFFD);
            ++at;
        } else if (*c >= 0x10000) {
            // A character beyond U+FFFF becomes a surrogate pair, ten bits in each half. U+1F600
            // less 0x10000 is 0xF600, whose upper bits 0x3D give d83d and whose lower bits 0x200
            // give de00.
            escape(0xD800 + ((*c - 0x10000) >> 10));
            escape(0xDC00 + ((*c - 0x10000) & 0x3FF));
        } else {
            escape(*c);
        }
    }
    return ascii;
}

std::string JavaStringLiteralBody(std::string_view utf8)
{
    std::string body;
    for (std::size_t at = 0; at < utf8.size();) {
        const char c = utf8[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::size_t start = at;
            at += std::max<std::size_t>(Utf8SequenceLength(utf8, at), 1);
            body += AsciiJavaSource(utf8.substr(start, at - start));
            continue;
        }
        ++at;
        // javac reads a \uXXXX before the literal, so that quotes, backslashes
        // and line ends need escapes of their own.
        if (c == '"' || c == '\\') {
            body += '\\';
            body += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char octal[6];
            // Three digits are always written, so that a digit after the escape is not read into
            // it. A line feed followed by "1" gives \0121, whereas \121 would be the letter Q.
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
            body += octal;
        } else {
            body += c;
        }
    }
    return body;
}

std::vector<TDeclarationTrouble> DeclarationTroubles(const std::vector<std::string_view>& fileNames)
{
    std::vector<TDeclarationTrouble> troubles(fileNames.size());
    for (std::size_t i = 0; i < fileNames.size(); ++i)
        // "img" starts an identifier and begins no keyword or literal, so the
        // base name's characters alone decide.
        troubles[i].NotIdentifier = !DeclaresIdentifier(BaseNameView(fileNames[i]));
    const std::atomic<bool> never{false};
    const std::optional<TSameVariables> same = SameVariables(
        fileNames.size(), [&](std::size_t i) { return fileNames[i]; }, never);
    // The result is read without a test, so SameVariables must give one as long as the flag stays
    // false. Positions it does not list keep an empty SameAs.
    for (const auto& [position, other] : *same)
        troubles[position].SameAs = other;
    return troubles;
}
