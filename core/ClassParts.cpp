/*
 * Cuts generated lines into parts, filling each before opening the next, and measures text in
 * class file bytes.
 */
#include "core/ClassParts.h"

#include "core/Utf8.h"

#include <optional>

std::size_t TClassParts::Add(std::int64_t code, std::int64_t namesLength)
{
    // After the overhead of 11, 7221 images of 9 bytes reach exactly 65000 and still fit; the next
    // one opens a part.
    if (FCount == 0 || FCode + code > ClassPartCodeLimit || FNamesLength + namesLength > ClassStringLimit) {
        ++FCount;
        FCode = ClassPartOverhead;
        FNamesLength = 0;
    }
    FCode += code;
    FNamesLength += namesLength;
    return FCount - 1;
}

std::int64_t ModifiedUtf8Length(const std::string& utf8)
{
    std::int64_t length = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        if (!c) {
            length += 3; // as U+FFFD
            ++at;
        } else {
            length += *c == 0 ? 2 : *c < 0x80 ? 1 : *c < 0x800 ? 2 : *c < 0x10000 ? 3 : 6;
        }
    }
    return length;
}
