/*
 * The destructor removes the temporary by name unless PutInPlace succeeded; the folder handle is
 * held by reference and must outlive the object.
 */
#include "core/ReplacedFile.h"

#include "core/Error.h"

TReplacedFile::TReplacedFile(const Disk::THandle& folder, TOutputFile temporary, std::string temporaryName,
                             std::string finalName, std::string shownPath)
    : FFolder(folder), FFile(std::move(temporary)), FTemporaryName(std::move(temporaryName)),
      FFinalName(std::move(finalName)), FShownPath(std::move(shownPath))
{
}

TReplacedFile::~TReplacedFile()
{
    if (!FInPlace)
        Disk::RemoveAt(FFolder, FTemporaryName);
}

void TReplacedFile::PutInPlace()
{
    // Closed before the rename; if either step throws, FInPlace stays false and the destructor
    // removes the temporary.
    FFile.Close();
    if (const Disk::TStatus renamed = Disk::RenameAt(FFolder, FTemporaryName, FFinalName); !renamed.Ok())
        throw TGlimpakError("Cannot write file " + FShownPath, renamed.Reason());
    FInPlace = true;
}
