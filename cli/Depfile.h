#pragma once

#include <string>
#include <vector>

// A Make-style dependency file, as "gcc -MD -MP -MT" writes one and make,
// ninja and CMake read it: one target, a colon and the prerequisites, then an
// empty rule for each prerequisite, so that one that is removed makes the
// target out of date instead of stopping make.
//
// Names are written so that GNU make and ninja both read back exactly the
// bytes given: a blank becomes "\ " (the backslashes before it doubled, plus
// one), '#' becomes "\#", ':' becomes "\:" and '$' becomes "$$". Every other
// byte CheckDepfilePath lets through stands for itself.
std::string DepfileText(const std::string& target, const std::vector<std::string>& prerequisites);

// Throws TUsageError naming the path and the reason when make or ninja would
// read the path in a depfile as something else: as syntax (a recipe, a
// pattern, a variable, a home folder, a wildcard, an archive member, a
// special target) or as another name, or not at all.
void CheckDepfilePath(const std::string& path);
