#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The chunks an earlier, longer run left in the folder: the numbers n above
// lastChunk of the regular files (not links, not folders) named exactly as
// the run names chunk n ("MixImage_" + n in plain decimal + ".dat"), in
// ascending order. A folder that does not exist holds none.
std::vector<std::int32_t> StaleChunks(const std::string& folder, std::int32_t lastChunk);

// Removes those files, checking again just before each that it is still a
// regular file. Throws TGlimpakError "Cannot remove file PATH" with the
// system's reason.
void RemoveChunks(const std::string& folder, const std::vector<std::int32_t>& numbers);
