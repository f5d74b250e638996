/*
 * Turns text into a 32-bit integer in one pass from left to right: leading blanks, a hexadecimal
 * prefix or a sign, then digits gathered in a 64-bit value. Failures leave through one helper that
 * throws with the whole input quoted.
 */
#include "core/IntegerText.h"

#include "core/Error.h"

#include <limits>

namespace {

[[noreturn]] void NotAnInteger(const std::string& text)
{
    throw TGlimpakError("'" + text + "' is not a valid integer value");
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of a hexadecimal prefix at position i, or 0 when there is none.
std::size_t HexPrefixLength(const std::string& text, std::size_t i)
{
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X'))
        return 1;
    // The second character decides: "0x10" has a prefix, "0050" stays decimal.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return 2;
    return 0;
}

} // namespace

std::int32_t StrToInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;

    constexpr std::int64_t maxValue = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    bool negative = false;
    std::size_t digits = 0;

    // The prefix is tried before the sign, so "-$10" goes to the decimal branch and fails at "$".
    if (const std::size_t prefix = HexPrefixLength(text, i); prefix != 0) {
        for (i += prefix; i < text.size(); ++i, ++digits) {
            const int digit = HexDigit(text[i]);
            if (digit < 0)
                NotAnInteger(text);
            value = value * 16 + digit;
            // Checking after each digit keeps value within 31 bits before the next multiplication,
            // so input of any length cannot overflow the 64 bits.
            if (value > maxValue)
                NotAnInteger(text);
        }
    } else {
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        for (; i < text.size(); ++i, ++digits) {
            if (text[i] < '0' || text[i] > '9')
                NotAnInteger(text);
            value = value * 10 + (text[i] - '0');
            // A negative number may reach 2147483648, one more than a positive one.
            if (value > maxValue + (negative ? 1 : 0))
                NotAnInteger(text);
        }
    }
    // Catches a prefix or sign with nothing after it, and blank text.
    if (digits == 0)
        NotAnInteger(text);
    return static_cast<std::int32_t>(negative ? -value : value);
}
