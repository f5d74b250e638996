#include "cli/OtherTypeHint.h"

#include "core/FolderScan.h"
#include "core/PrintableText.h"
#include "cli/SourceRows.h"

#include <cstdint>

std::string OtherTypeHint(const std::vector<std::string>& givenFolders, TImageType type,
                          const std::string& currentFolder)
{
    if (type == itLbmPng || givenFolders.empty())
        return {};
    const TImageType other = type == itLbm ? itPng : itLbm;
    std::int64_t count = 0;
    const TScanHooks hooks{.KindsOnly = true};
    for (const std::string& folder : givenFolders)
        ListFolder(
            AbsolutePath(folder, currentFolder), other,
            [&count](const char*, std::int64_t, const Disk::TTime&) { ++count; }, hooks);
    if (count == 0)
        return {};
    const std::string chosen = type == itLbm ? "lbm" : "png";
    const std::string otherName = other == itLbm ? "lbm" : "png";
    const std::string where = givenFolders.size() == 1 ? PrintableText(givenFolders[0]) : "the folders given";
    return ": no ." + chosen + " files in " + where + ", but " + std::to_string(count) + " ." + otherName +
           (count == 1 ? " file" : " files") + ": try -t " + otherName;
}
