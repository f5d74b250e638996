#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How javac reads the names the loader text declares, one "Image img<base>;"
// per file. The text is compiled with "javac -encoding UTF-8", so names are
// read as UTF-8, and javac's first step turns every \uXXXX escape in them
// into its character (UnicodeEscapes.h) before anything else looks at them.

// Whether the bytes may follow the start of a Java identifier: valid UTF-8 in
// which every character is one that Java accepts inside an identifier
// (Character.isJavaIdentifierPart). An empty text may. No escapes are read.
bool IsJavaIdentifierTail(std::string_view utf8);

// Whether "img" + base name, as javac reads it, is one identifier: escapes
// translated, then identifier characters, then nothing but blanks and line
// ends (which javac skips before the ";" or "=" that follows).
bool DeclaresIdentifier(std::string_view base);

// The identifier as javac compares it: escapes translated, the blanks at the
// end and the characters javac ignores inside an identifier
// (Character.isIdentifierIgnorable, such as U+200B zero width space) left
// out. Bytes that are not valid UTF-8 are kept as they are.
std::string JavacSpelling(std::string_view base);

// The base name with its escapes translated, as javac sees it; the name
// itself when it has none.
std::string JavacReading(std::string_view base);

bool HasUnicodeEscape(std::string_view base);

bool IsAscii(std::string_view text);

// Why a file's declaration will not compile.
struct TDeclarationTrouble {
    bool NotIdentifier = false; // "img" + base name is no Java identifier
    // The first other file, in packing order, whose declaration javac reads
    // as the same variable ("variable ... is already defined").
    std::optional<std::size_t> SameAs;

    bool Any() const { return NotIdentifier || SameAs.has_value(); }
};

// One entry per file name, in the same order.
std::vector<TDeclarationTrouble> DeclarationTroubles(const std::vector<std::string_view>& fileNames);
