/*
 * Reads a source file's size and first bytes for the checks, looping because one read may deliver
 * less than asked for.
 */
#include "core/ImageHeads.h"

#include "core/Error.h"
#include "core/ImageHead.h"
#include "core/Path.h"

TImageHead TImageHeads::Read(const std::string& folder, const std::string& name)
{
    const std::string path = JoinPath(folder, name);
    Disk::TEntry entry;
    const Disk::THandle file = FFolders.Open(folder, name, path, entry);
    TImageHead head;
    head.Size = entry.Size;
    head.Bytes.resize(ImageHeadLength);
    std::size_t filled = 0;
    while (filled < ImageHeadLength) {
        std::size_t got = 0;
        const Disk::TStatus status = Disk::Read(file, head.Bytes.data() + filled, ImageHeadLength - filled,
                                                got);
        if (!status.Ok())
            throw TGlimpakError("Cannot read file " + path, status.Reason());
        // End of file: a file of 20 bytes leaves filled at 20, and the resize below drops the 13
        // unused bytes.
        if (got == 0)
            break;
        filled += got;
    }
    head.Bytes.resize(filled);
    return head;
}
