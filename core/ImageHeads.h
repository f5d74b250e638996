#pragma once

#include "core/SourceFile.h"

#include <cstdint>
#include <string>

// A file's size and first bytes, as of now.
struct TImageHead {
    std::int64_t Size = 0;
    std::string Bytes; // at most ImageHeadLength
};

// Reads the size and first bytes of source files, the folder of consecutive
// rows of one folder opened once.
class TImageHeads {
public:
    // Throws TGlimpakError "Cannot open file PATH" or "Cannot read file PATH"
    // with the system's reason.
    TImageHead Read(const std::string& folder, const std::string& name);

private:
    TSourceFolders FFolders;
};
