#pragma once

#include "FileFindings.h"
#include "FileRow.h"
#include "SourceFile.h"

// Reads the size and first bytes of source files, the folder of consecutive
// rows of one folder opened once.
class TImageHeads {
public:
    // Throws TGlimpakError "Cannot open file PATH" or "Cannot read file PATH"
    // with the system's reason.
    TImageHead Read(const TFileRow& row);

private:
    TSourceFolders FFolders;
};
