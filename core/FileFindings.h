#pragma once

#include "core/FileRow.h"
#include "core/Finding.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The engine's checks on the files of a mix list, for both programs: per
// file, in list order, what it finds, each text following the file's name
// after a colon. Reads at most the first ImageHeadLength bytes of each file;
// a file that cannot be read gets a warning saying why.

// The image checks (ImageFindings.h), the chunk size check when chunkLimit
// is not negative, and the Java name checks (JavaNameFindings).
std::vector<std::vector<TFinding>> FileFindings(const std::vector<TFileRow>& rows, std::int64_t chunkLimit);

// The declaration checks of JavaNames.h in words: a name that makes no Java
// identifier, and one that declares the same variable as another file.
std::vector<std::vector<TFinding>> JavaNameFindings(const std::vector<std::string>& fileNames);

// "'img<base>' is not a valid Java identifier", and what javac reads when
// the base name holds escapes.
std::string NotIdentifierText(const std::string& base);

// A file's size and first bytes, as of now.
struct TImageHead {
    std::int64_t Size = 0;
    std::string Bytes; // at most ImageHeadLength
};
