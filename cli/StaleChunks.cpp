/*
 * Finds and deletes numbered chunk files beyond a run's last chunk. The search lists the folder,
 * turns each name into a number and keeps the high ones. The numbers are all that passes from the
 * search to the removal, which builds each name again with ChunkName.
 */
#include "StaleChunks.h"

#include "Disk.h"
#include "Error.h"
#include "OutputNames.h"
#include "Path.h"

#include <algorithm>
#include <charconv>

namespace {

// n when the name is ChunkName(n) for some n >= 1, else 0.
std::int32_t ChunkNumber(const std::string& name)
{
    const std::string prefix = "MixImage_";
    const std::string suffix = ".dat";
    // The <= leaves at least one character between prefix and suffix, so "MixImage_.dat" stops
    // here.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    std::int32_t number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - suffix.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // from_chars stops at the first character it cannot use: "MixImage_7a.dat" yields 7 but leaves
    // end short of last. A number too large for 32 bits sets error.
    if (error != std::errc() || end != last || number < 1)
        return 0;
    // "MixImage_07.dat" and "MixImage_+7.dat" are none of the run's names.
    return ChunkName(number) == name ? number : 0;
}

bool IsRegularFile(const Disk::THandle& folder, const std::string& name)
{
    Disk::TEntry entry;
    return Disk::StatAt(folder, name, false, entry).Ok() && entry.Kind == Disk::TKind::File;
}

} // namespace

std::vector<std::int32_t> StaleChunks(const std::string& folder, std::int32_t lastChunk)
{
    std::vector<std::int32_t> numbers;
    Disk::THandle opened;
    Disk::TListing listing;
    if (!Disk::OpenFolderForLookup(folder, opened).Ok() || !listing.Open(folder).Ok())
        return numbers;
    const char* name = nullptr;
    Disk::TKind kind = Disk::TKind::Unknown;
    while (listing.Next(name, kind)) {
        const std::int32_t number = ChunkNumber(name);
        // Other names come back as 0, so lastChunk must not be negative, or they would pass this
        // test.
        if (number > lastChunk && IsRegularFile(opened, name))
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void RemoveChunks(const std::string& folder, const std::vector<std::int32_t>& numbers)
{
    Disk::THandle opened;
    if (const Disk::TStatus status = Disk::OpenFolderForLookup(folder, opened); !status.Ok())
        throw TGlimpakError("Cannot open folder " + folder, status.Reason());
    for (const std::int32_t number : numbers) {
        const std::string name = ChunkName(number);
        if (!IsRegularFile(opened, name))
            continue;
        // A file that vanished after the check above counts as removed.
        if (const Disk::TStatus removed = Disk::RemoveAt(opened, name); !removed.Ok() && !removed.NotFound())
            throw TGlimpakError("Cannot remove file " + JoinPath(folder, name), removed.Reason());
    }
}
