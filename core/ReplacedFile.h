#pragma once

#include "core/Disk.h"
#include "core/OutputFile.h"

#include <string>

// A file written whole under a temporary name in its folder and then renamed
// over its final name in one step: a reader never finds it half written, and
// a write that fails leaves the old file standing. The temporary is removed
// unless the file was put in place.
class TReplacedFile {
public:
    // The temporary, a new file, is made by the caller.
    TReplacedFile(const Disk::THandle& folder, TOutputFile temporary, std::string temporaryName,
                  std::string finalName, std::string shownPath);
    ~TReplacedFile();
    TReplacedFile(const TReplacedFile&) = delete;
    TReplacedFile& operator=(const TReplacedFile&) = delete;

    TOutputFile& File() { return FFile; }
    // Closes the file and puts it under its final name. Throws
    // TGlimpakError "Cannot write file PATH" with the system's reason.
    void PutInPlace();

private:
    bool RenamedAfterMovingOldAway();

    const Disk::THandle& FFolder;
    TOutputFile FFile;
    std::string FTemporaryName;
    std::string FFinalName;
    std::string FShownPath;
    bool FInPlace = false;
};
