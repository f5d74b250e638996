#pragma once

#include "core/FolderScan.h"
#include "core/ImageType.h"

#include <cstdint>
#include <string>

// Where a folder gives no file of the type, the files of the other type tell
// the user which type would have found something.
struct TOtherTypeFiles {
    TImageType Type = itLbm; // the other type
    std::int64_t Count = 0;  // its files in the folder; 0 for the type "both"
};

// The files of the folder the type does not take and the other type would:
// png for lbm, lbm for png. A folder that cannot be listed has none. The
// hooks' PumpEvents and Passed are heard as in ListFolder.
TOtherTypeFiles OtherTypeFiles(const std::string& folder, TImageType type, TScanHooks hooks = {});

// "lbm" or "png".
std::string TypeName(TImageType type);
