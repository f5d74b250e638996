#pragma once

#include <string>
#include <vector>

// A Make-style dependency file, as "gcc -MD -MP" writes one and make and
// ninja read it: the targets, a colon and the prerequisites, then an empty
// rule for each prerequisite, so that one that is removed makes the targets
// out of date instead of stopping make. In names, a blank or '#' is escaped
// with a backslash (backslashes before it doubled) and '$' is written "$$".
std::string DepfileText(const std::vector<std::string>& targets,
                        const std::vector<std::string>& prerequisites);

// Throws TUsageError for a path no depfile can hold: one with a line end.
void CheckDepfilePath(const std::string& path);
