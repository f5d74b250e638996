/*
 * Looks up the size of each row's file in turn and throws at the first one it cannot reach, so a
 * returned list matches the rows position by position.
 */
#include "SourceSizes.h"

#include "Disk.h"
#include "Error.h"
#include "Path.h"

std::vector<std::int64_t> SourceSizes(const std::vector<TFileRow>& rows)
{
    std::vector<std::int64_t> sizes;
    sizes.reserve(rows.size());
    for (const TFileRow& row : rows) {
        const std::string path = JoinPath(row.Folder, row.Name);
        Disk::TEntry entry;
        if (const Disk::TStatus found = Disk::Stat(path, true, entry); !found.Ok())
            throw TGlimpakError("Cannot open file " + path, found.Reason());
        sizes.push_back(entry.Size);
    }
    return sizes;
}
