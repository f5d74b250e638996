// The size field's conversion against a plain reading of its rules.
#include "core/Error.h"
#include "core/IntegerText.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace {

// Parses a size independently with two regular expressions and a range test; the fuzz entry point
// then demands that StrToInt return the same number or throw TGlimpakError with the exact message.
// Leading spaces are allowed, trailing ones are not, and a sign goes with decimal only.
std::optional<std::int64_t> Reference(const std::string& text)
{
    static const std::regex decimal("^ *([+-]?)([0-9]+)$");
    static const std::regex hexadecimal("^ *(\\$|x|X|0x|0X)([0-9a-fA-F]+)$");
    std::smatch m;
    int base = 10;
    bool negative = false;
    if (std::regex_match(text, m, decimal)) {
        negative = m[1] == "-";
    } else if (std::regex_match(text, m, hexadecimal)) {
        base = 16;
    } else {
        return std::nullopt;
    }
    std::string digits = m[2];
    // For '000' no other digit is found, so npos erases the whole string and the magnitude becomes
    // 0.
    digits.erase(0, digits.find_first_not_of('0'));
    // Counted after the leading zeros are gone, so padding costs nothing. Ten hex digits need at
    // most 40 bits, so strtoll cannot overflow before the range test, which rejects '$FFFFFFFF'
    // (4294967295).
    if (digits.size() > 10)
        return std::nullopt;
    const std::int64_t magnitude = digits.empty() ? 0 : std::strtoll(digits.c_str(), nullptr, base);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos || text.find('\n') != std::string::npos)
        return 0; // neither can be typed into the one-line field, and regex '$' treats '\n' specially
    const std::optional<std::int64_t> expected = Reference(text);
    try {
        const std::int32_t value = StrToInt(text);
        if (!expected || *expected != value)
            std::abort();
    } catch (const TGlimpakError& e) {
        if (expected || std::string(e.what()) != "'" + text + "' is not a valid integer value")
            std::abort();
    }
    return 0;
}
