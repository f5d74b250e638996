#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How javac reads the names the loader text declares, one "Image img<base>;"
// per file. The text is compiled with "javac -encoding UTF-8", so names are
// read as UTF-8.

// Whether the bytes may follow the start of a Java identifier: valid UTF-8 in
// which every character is one that Java accepts inside an identifier
// (Character.isJavaIdentifierPart). An empty text may.
bool IsJavaIdentifierTail(const std::string& utf8);

// The identifier as javac compares it: the characters it ignores inside an
// identifier (Character.isIdentifierIgnorable, such as U+200B zero width
// space) left out. Bytes that are not valid UTF-8 are kept as they are.
std::string JavacSpelling(const std::string& utf8);

bool IsAscii(const std::string& text);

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
