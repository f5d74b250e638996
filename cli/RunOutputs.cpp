/*
 * Builds the list of a run's outputs: chunk names numbered from 1 go through givenPath, the loader
 * path follows as given, and a companion path joins only where it leads to a file.
 */
#include "cli/RunOutputs.h"

#include "cli/CompanionFile.h"
#include "core/OutputNames.h"

std::vector<std::string> RunOutputs(const std::function<std::string(const std::string& name)>& givenPath,
                                    std::size_t chunks, const std::string& loaderPath,
                                    const std::string& manifest, const std::string& depfile)
{
    std::vector<std::string> outputs;
    for (std::size_t n = 1; n <= chunks; ++n)
        outputs.push_back(givenPath(ChunkName(static_cast<std::int32_t>(n))));
    outputs.push_back(loaderPath);
    // An empty path is dropped before LeadsToAFile is asked.
    for (const std::string* path : {&manifest, &depfile})
        if (!path->empty() && TCompanionFile::LeadsToAFile(*path))
            outputs.push_back(*path);
    return outputs;
}
