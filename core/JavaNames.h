#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// How javac reads the names the loader text declares, one "Image img<base>;"
// per file. The text is compiled with "javac -encoding UTF-8", so names are
// read as UTF-8, and javac's first step turns every \uXXXX escape in them
// into its character (UnicodeEscapes.h) before anything else looks at them.

// Whether the bytes may follow the start of a Java identifier: valid UTF-8 in
// which every character is one that Java accepts inside an identifier
// (Character.isJavaIdentifierPart). An empty text may. No escapes are read.
bool IsJavaIdentifierTail(std::string_view utf8);

// Whether the bytes are one Java identifier: valid UTF-8, a first character
// Java takes at the start of one (Character.isJavaIdentifierStart) and the
// rest inside. No escapes are read; keywords are not looked at.
bool IsJavaIdentifier(std::string_view utf8);

// The first character javac leaves out of an identifier in the text, or
// nothing when there is none.
std::optional<char32_t> FirstIgnorable(std::string_view utf8);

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

// "'img<base>' is not a valid Java identifier", and what javac reads when
// the base name holds escapes: the one text of this finding.
std::string NotIdentifierText(std::string_view base);

bool IsAscii(std::string_view text);

// The class of --java-class spells its own identifiers, so that it compiles
// for any file names: "img" and the base name, with each character Java does
// not take inside an identifier, or that javac leaves out of one, and each
// byte that is not UTF-8, written "_" ("x-y.png" gives "imgx_y"). Files
// whose spellings meet keep them in list order: the first as it is, each
// later one with "_2", "_3", ... added, the first number that gives a
// spelling not taken yet.
class TClassIdentifiers {
public:
    // The next file's identifier, in list order.
    std::string Next(std::string_view fileName);

private:
    std::unordered_set<std::string> FTaken;
};

// The text in ASCII for a Java source: every other character as \uXXXX
// (two for one beyond U+FFFF), which javac reads back the same under any
// -encoding. Bytes that are not UTF-8 become \ufffd.
std::string AsciiJavaSource(std::string_view utf8);

// The text as the body of a Java string literal in plain ASCII: as
// AsciiJavaSource, with \", \\ and octal escapes for quotes, backslashes and
// control characters, which a \uXXXX would not hide from javac.
std::string JavaStringLiteralBody(std::string_view utf8);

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
