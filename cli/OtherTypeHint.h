#pragma once

#include "core/ImageType.h"

#include <string>
#include <vector>

// When folders that gave no file of the type hold files of the other type:
// what to say after "no files to pack", such as ": no .lbm files in
// sprites, but 12 .png files: try -t png". Empty otherwise.
std::string OtherTypeHint(const std::vector<std::string>& givenFolders, TImageType type,
                          const std::string& currentFolder);
