#pragma once

#include "core/Disk.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What one look through a folder finds of the run's own names: the entries
// named exactly as the run names its chunks, and the files earlier runs set
// aside and did not live to remove.
struct TChunkListing {
    // By number, with the kind the listing tells (links not followed).
    std::map<std::int32_t, Disk::TKind> Chunks;
    std::vector<std::string> Aside;

    // The numbers above lastChunk that are regular files, in ascending order.
    std::vector<std::int32_t> StaleAbove(std::int32_t lastChunk) const;
};

// Nothing is found in a folder that cannot be listed.
TChunkListing ListChunks(const Disk::THandle& folder);
// A folder that does not exist holds none.
TChunkListing ListChunks(const std::string& folderPath);
