#pragma once

#include "FileRow.h"

#include <string>
#include <vector>

// Notes for the Java developer about rows whose loader lines will not compile
// as they stand; the output is written as it is anyway. One message per
// finding, in packing order: a base name that makes "img" + base name no Java
// identifier, and a base name declared by an earlier file already.
std::vector<std::string> JavaWarnings(const std::vector<TFileRow>& rows);
