/*
 * Copies text while turning control characters into visible escapes. AppendPrintable does the work
 * in one pass, taking plain ASCII in runs and deciding the rest one UTF-8 sequence or stray byte
 * at a time; PrintableText wraps it for a fresh string.
 */
#include "core/PrintableText.h"

#include "core/Utf8.h"

namespace {

void AppendEscaped(std::string& out, unsigned char c)
{
    constexpr char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[c >> 4];
    out += Digits[c & 0x0F];
}

bool IsC1InUtf8(const std::string& text, std::size_t at, std::size_t length)
{
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8. The length is tested first, so the second byte
    // is read only in a two-byte sequence.
    return length == 2 && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

bool IsPlainAscii(unsigned char c)
{
    return c >= 0x20 && c < 0x7F;
}

} // namespace

std::string PrintableText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    AppendPrintable(out, text);
    return out;
}

void AppendPrintable(std::string& out, const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        // Printable ASCII, most of any message, goes in a run at a time.
        std::size_t plain = at;
        while (plain < text.size() && IsPlainAscii(static_cast<unsigned char>(text[plain])))
            ++plain;
        out.append(text, at, plain - at);
        at = plain;
        if (at == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8SequenceLength(text, at);
        if (c < 0x20 || c == 0x7F || (length == 0 && c >= 0x80 && c <= 0x9F)) {
            AppendEscaped(out, c);
            ++at;
        } else if (IsC1InUtf8(text, at, length)) {
            AppendEscaped(out, 0xC2);
            AppendEscaped(out, static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else {
            // A length of 0 still takes one byte, so the loop moves on. In "cut\xe2\x80" the E2 is
            // kept here, then 80 is met alone and escaped.
            const std::size_t taken = length == 0 ? 1 : length;
            out.append(text, at, taken);
            at += taken;
        }
    }
}
