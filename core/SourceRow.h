#pragma once

#include "core/Disk.h"
#include "core/FileRow.h"

#include <cstdint>
#include <functional>
#include <string>

// Makes the date column text; DateText when not given.
using TDateFormat = std::function<std::string(const Disk::TTime& stamp)>;

// The row a source list shows for a file of the folder, from the file's size
// and last access: its name, the size and date column texts, and the folder.
TFileRow SourceRow(const std::string& folder, const std::string& name, std::int64_t size,
                   const Disk::TTime& lastAccess, const TDateFormat& dateFormat = {});
