#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The files a run writes, as the command line spells them, in the order
// --list-outputs prints them: each chunk, the loader source, then the
// manifest and the depfile (empty: not asked for) where each is a file of
// its own, not standard output, a descriptor, a pipe or a device.
std::vector<std::string> RunOutputs(const std::function<std::string(const std::string& name)>& givenPath,
                                    std::size_t chunks, const std::string& loaderPath,
                                    const std::string& manifest, const std::string& depfile);
