/*
 * Opens and looks up files relative to one kept folder handle: Open and Look both go through
 * Folder, which reopens only when the folder's name changes and leaves the outcome in FOpened, to
 * be checked before the handle is used.
 */
#include "core/SourceFile.h"

#include "core/Error.h"

Disk::THandle TSourceFolders::Open(const std::string& folder, const std::string& name,
                                   const std::string& path, Disk::TEntry& entry)
{
    const auto fail = [&path](const std::string& reason) -> void {
        throw TGlimpakError("Cannot open file " + path, reason);
    };
    const Disk::THandle& folderHandle = Folder(folder);
    if (!FOpened.Ok())
        fail(FOpened.Reason());
    Disk::THandle file;
    if (const Disk::TStatus opened = Disk::OpenForReadingAt(folderHandle, name, file, entry); !opened.Ok())
        fail(opened.Reason());
    if (entry.Kind != Disk::TKind::File)
        fail(Disk::WhyNotAFile(entry.Kind));
    return file;
}

bool TSourceFolders::Look(const std::string& folder, const std::string& name, Disk::TEntry& entry)
{
    const Disk::THandle& opened = Folder(folder);
    return FOpened.Ok() && Disk::StatAt(opened, name, true, entry).Ok();
}

const Disk::THandle& TSourceFolders::Folder(const std::string& folder)
{
    // FName starts out empty, so FAny makes the first call open even for an empty folder name. A
    // failed opening is kept too and not tried again for the same name.
    if (!FAny || folder != FName) {
        FOpened = Disk::OpenFolderForLookup(folder, FFolder);
        FName = folder;
        FAny = true;
    }
    return FFolder;
}
