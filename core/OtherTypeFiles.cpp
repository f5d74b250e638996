/*
 * Counts a folder's files of the image type that was not asked for, through a listing whose
 * callback only increments.
 */
#include "core/OtherTypeFiles.h"

#include "core/FolderScan.h"

TOtherTypeFiles OtherTypeFiles(const std::string& folder, TImageType type, TScanHooks hooks)
{
    TOtherTypeFiles other;
    if (type == itLbmPng)
        return other;
    other.Type = type == itLbm ? itPng : itLbm;
    // Named entries only: no file is looked up or opened.
    hooks.KindsOnly = true;
    ListFolder(
        folder, other.Type, [&other](const char*, std::int64_t, const Disk::TTime&) { ++other.Count; },
        hooks);
    return other;
}

// Anything but itPng gives "lbm", itLbmPng included.
std::string TypeName(TImageType type)
{
    return type == itPng ? "png" : "lbm";
}
