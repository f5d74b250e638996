#pragma once

#include "core/FileFindings.h"
#include "core/SourceFile.h"

#include <string>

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
