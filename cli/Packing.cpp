#include "Packing.h"

#include "Error.h"
#include "Path.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

std::int64_t ChunkLimit(std::int32_t chunkSize)
{
    return std::int64_t{chunkSize} * 1024;
}

std::vector<std::int64_t> SourceSizes(const std::vector<TFileRow>& rows)
{
    std::vector<std::int64_t> sizes;
    sizes.reserve(rows.size());
    for (const TFileRow& row : rows) {
        const std::string path = JoinPath(row.Folder, row.Name);
        struct stat info {};
        if (stat(path.c_str(), &info) != 0)
            throw TGlimpakError("Cannot open file " + path, std::strerror(errno));
        sizes.push_back(static_cast<std::int64_t>(info.st_size));
    }
    return sizes;
}
