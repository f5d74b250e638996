#include "core/UnicodeEscapes.h"

#include <optional>

namespace {

std::optional<unsigned> HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

// The UTF-16 unit of the escape whose backslash is at source[at], with at
// moved past it; nothing, at left alone, when there is no well-formed escape.
std::optional<char16_t> Escape(std::string_view source, std::size_t& at)
{
    std::size_t i = at + 1;
    if (i >= source.size() || source[i] != 'u')
        return std::nullopt;
    while (i < source.size() && source[i] == 'u')
        ++i;
    if (source.size() - i < 4)
        return std::nullopt;
    unsigned unit = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::optional<unsigned> digit = HexDigit(source[i + k]);
        if (!digit)
            return std::nullopt;
        unit = unit * 16 + *digit;
    }
    at = i + 4;
    return static_cast<char16_t>(unit);
}

bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

void AppendUtf8(std::string& text, char32_t c)
{
    const auto put = [&text](char32_t bits) { text += static_cast<char>(bits); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

// The character of the escape at source[at], a surrogate pair taking the
// escape after it along; nothing, at left alone, when javac refuses it.
std::optional<char32_t> EscapedCharacter(std::string_view source, std::size_t& at)
{
    std::size_t next = at;
    const std::optional<char16_t> unit = Escape(source, next);
    if (!unit)
        return std::nullopt;
    if (IsLowSurrogate(*unit))
        return std::nullopt;
    if (!IsHighSurrogate(*unit)) {
        at = next;
        return *unit;
    }
    std::size_t after = next;
    const std::optional<char16_t> low = next < source.size() && source[next] == '\\' ? Escape(source, after)
                                                                                     : std::nullopt;
    if (!low || !IsLowSurrogate(*low))
        return std::nullopt;
    at = after;
    return 0x10000 + ((char32_t{*unit} - 0xD800) << 10) + (char32_t{*low} - 0xDC00);
}

} // namespace

TUnicodeEscapes::TUnicodeEscapes(std::string_view source) : FSource(source)
{
    if (source.find('\\') == std::string_view::npos)
        return;
    FText.reserve(source.size());
    // A backslash begins an escape only after an even number of backslashes.
    std::size_t backslashesBefore = 0;
    for (std::size_t at = 0; at < source.size();) {
        if (source[at] == '\\' && backslashesBefore % 2 == 0) {
            if (const std::optional<char32_t> c = EscapedCharacter(source, at)) {
                AppendUtf8(FText, *c);
                FTranslated = true;
                backslashesBefore = 0;
                continue;
            }
        }
        backslashesBefore = source[at] == '\\' ? backslashesBefore + 1 : 0;
        FText += source[at++];
    }
    if (!FTranslated)
        FText.clear();
}
