#include "core/Subfolders.h"

#include "core/Collation.h"
#include "core/Disk.h"

#include <algorithm>
#include <utility>

namespace {

// Read with the plain directory listing: a source folder may hold a hundred
// thousand files, and the kind the listing tells sets most of them apart
// from folders without a lookup.
bool IsFolder(const Disk::TListing& listing, const char* name, Disk::TKind listed)
{
    if (listed != Disk::TKind::Link && listed != Disk::TKind::Unknown)
        return listed == Disk::TKind::Folder;
    Disk::TEntry entry;
    return listing.Stat(name, entry).Ok() && entry.Kind == Disk::TKind::Folder;
}

} // namespace

std::vector<std::string> SubfolderNames(const std::string& folder)
{
    Disk::TListing listing;
    if (!listing.Open(folder).Ok())
        return {};
    std::vector<std::pair<std::string, std::string>> keyed;
    const char* name = nullptr;
    Disk::TKind listed = Disk::TKind::Unknown;
    while (listing.Next(name, listed))
        if (name[0] != '.' && IsFolder(listing, name, listed))
            keyed.emplace_back(CollationKey(name), name);
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& [key, entryName] : keyed)
        names.push_back(std::move(entryName));
    return names;
}
