#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The most bytecode of one part, within javac's 65535, and what each part
// takes besides its reads and images: it sets names and image (ldc_w,
// putstatic, iconst_0, putstatic) and ends with a return.
inline constexpr std::int64_t ClassPartCodeLimit = 65000;
inline constexpr std::int64_t ClassPartOverhead = 11;
// The longest string constant a class file holds, in modified UTF-8 bytes.
inline constexpr std::int64_t ClassStringLimit = 65535;
// The most code of a chunk's read (aload_0, ldc_w, a push of 3 bytes at
// most, invokestatic) and of an image's line (a push, invokestatic,
// putstatic).
inline constexpr std::int64_t ClassReadCode = 10;
inline constexpr std::int64_t ClassImageCode = 9;

// How the class of --java-class cuts its loading into the methods load1,
// load2, ...: lines go to the last part until its code would pass
// ClassPartCodeLimit or its string of image names ClassStringLimit.
class TClassParts {
public:
    // The part, from 0, of the next line, of CODE bytes at most, whose image
    // adds NAMES_LENGTH bytes to the names (0 for a read).
    std::size_t Add(std::int64_t code, std::int64_t namesLength);
    std::size_t Count() const { return FCount; }

private:
    std::size_t FCount = 0;
    std::int64_t FCode = 0;
    std::int64_t FNamesLength = 0;
};

// The length of the text in a class file's constant pool, whose modified
// UTF-8 writes a character beyond U+FFFF as two of 3 bytes each.
std::int64_t ModifiedUtf8Length(const std::string& utf8);
