/*
 * Converts names between UTF-8 and UTF-16 one code point at a time, and adds or removes the
 * long-path prefix of Windows paths. Utf16Name passes what Decode reads to AppendUtf16; Utf8Name
 * joins surrogate pairs itself before it calls AppendUtf8. The path functions go by the characters
 * of the path alone and ask nothing of the file system.
 */
#include "core/Utf16.h"

#include <cstdint>

namespace {

void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::wstring& out, std::uint32_t c)
{
    if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
        return;
    }
    // What is left has 20 bits, ten for each surrogate: U+1F600 leaves 0xF600, which gives 0xD83D
    // and 0xDE00.
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 | (c >> 10));
    out += static_cast<wchar_t>(0xDC00 | (c & 0x3FF));
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point at text[i], surrogates included, and its length; 0 bytes
// for a sequence that is not one.
std::size_t Decode(const std::string& text, std::size_t i, std::uint32_t& c)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // A length of 0 means a stray continuation byte or a lead no sequence has. The size check
    // comes before the loop reads on.
    if (length == 0 || i + length > text.size())
        return 0;
    c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(next))
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length: the least code point that needs so many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Least[length] || c > 0x10FFFF)
        return 0;
    return length;
}

bool IsHigh(std::uint32_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

bool IsLow(std::uint32_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

} // namespace

std::wstring Utf16Name(const std::string& utf8)
{
    std::wstring out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t c = 0;
        const std::size_t length = Decode(utf8, i, c);
        if (length == 0) {
            out += static_cast<wchar_t>(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the very next one and each
            // undecodable byte gets its own U+FFFD.
            ++i;
            continue;
        }
        AppendUtf16(out, c);
        i += length;
    }
    return out;
}

std::string Utf8Name(const std::wstring& utf16)
{
    std::string out;
    // Three bytes a unit is the most needed: a surrogate pair takes four for its two units.
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        // Cut to 16 bits first, because wchar_t is wider on some platforms and may be signed.
        const auto c = static_cast<std::uint32_t>(static_cast<std::uint16_t>(utf16[i]));
        const bool paired = IsHigh(c) && i + 1 < utf16.size() &&
                            IsLow(static_cast<std::uint16_t>(utf16[i + 1]));
        if (paired) {
            // Moves i onto the low surrogate, so that the loop does not convert it a second time.
            const auto low = static_cast<std::uint32_t>(static_cast<std::uint16_t>(utf16[++i]));
            AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

namespace {

const std::wstring LongPrefix = L"\\\\?\\";
const std::wstring LongUncPrefix = L"\\\\?\\UNC\\";

// Windows's own folder functions stop 12 characters short of MAX_PATH.
constexpr std::size_t ShortLimit = 260 - 12;

} // namespace

std::wstring LongPathForm(const std::wstring& path)
{
    // A path that has the prefix already also begins with two backslashes, so it must leave here,
    // before the test for a share.
    if (path.size() < ShortLimit || path.starts_with(LongPrefix))
        return path;
    // The prefix ends in a backslash of its own, so the share's two leading ones are dropped.
    if (path.starts_with(L"\\\\"))
        return LongUncPrefix + path.substr(2);
    const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
    return drive ? LongPrefix + path : path;
}

std::wstring WithoutLongPrefix(const std::wstring& path)
{
    // The longer prefix is tested first because it begins with the shorter one, which would leave
    // "UNC\server" behind.
    if (path.starts_with(LongUncPrefix))
        return L"\\\\" + path.substr(LongUncPrefix.size());
    if (path.starts_with(LongPrefix))
        return path.substr(LongPrefix.size());
    return path;
}
