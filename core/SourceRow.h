#pragma once

#include "FileRow.h"

#include <ctime>
#include <functional>
#include <string>
#include <sys/stat.h>

// Makes the date column text; DateText when not given.
using TDateFormat = std::function<std::string(const std::timespec& stamp)>;

// The row a source list shows for a file of the folder, from the file's
// status: its name, the size and date column texts, and the folder.
TFileRow SourceRow(const std::string& folder, const std::string& name, const struct stat& info,
                   const TDateFormat& dateFormat = {});
