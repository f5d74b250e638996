#pragma once

#include "FileRow.h"

#include <cstdint>
#include <vector>

// The size in bytes of each row's file, in order, as the file system tells
// it now: what PlanChunks needs to foresee a run. Throws TGlimpakError
// "Cannot open file PATH", with the system's reason, for a file that cannot
// be reached, as the run itself would.
std::vector<std::int64_t> SourceSizes(const std::vector<TFileRow>& rows);
