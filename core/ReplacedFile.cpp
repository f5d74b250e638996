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
    FFile.Close();
    Disk::TStatus renamed = Disk::RenameAt(FFolder, FTemporaryName, FFinalName);
    if (!renamed.Ok() && !Disk::FreeAt(FFolder, FFinalName).Ok() && RenamedAfterMovingOldAway())
        renamed = Disk::TStatus();
    if (!renamed.Ok())
        throw TGlimpakError("Cannot write file " + FShownPath, renamed.Reason());
    FInPlace = true;
}

bool TReplacedFile::RenamedAfterMovingOldAway()
{
    // Some file systems (sshfs without posix-rename) rename only onto a free
    // name: the old file steps aside first and comes back when the new one
    // cannot take its place. A moment passes with neither under the name.
    const std::string old = FTemporaryName + ".old";
    if (!Disk::MoveToFreeAt(FFolder, FFinalName, FFolder, old).Ok())
        return false;
    if (!Disk::RenameAt(FFolder, FTemporaryName, FFinalName).Ok()) {
        Disk::MoveToFreeAt(FFolder, old, FFolder, FFinalName);
        return false;
    }
    Disk::RemoveAt(FFolder, old);
    return true;
}
