#pragma once

#include "core/ColumnText.h"
#include "core/Disk.h"
#include "core/ImageType.h"
#include "core/RowList.h"
#include "core/SourceRow.h"

#include <cstdint>
#include <functional>
#include <string>

// Lets the caller's window handle its pending events. Returning false stops
// the scan at once (a newer scan has taken over the list).
using TPumpEvents = std::function<bool()>;

// Hears each entry whose name the type accepts but that cannot be packed: a
// dangling link, a link loop, a pipe, a device, a socket. The kind is what
// the entry is as far as the scan found (a link whose target could not be
// looked up stays a link); the status is that lookup's failure, or success
// when the entry was reached and is of a kind that cannot be packed.
using TUnreachable =
    std::function<void(const std::string& name, Disk::TKind kind, const Disk::TStatus& status)>;

struct TScanHooks {
    TPumpEvents PumpEvents = {};
    // Hears each name the type refuses, which is passed over without a turn
    // of PumpEvents: for a caller that tells a listing still under way from
    // one that stopped answering.
    std::function<void()> Passed = {};
    TUnreachable Unreachable = {};
    TDateFormat DateFormat = {};
    // A file the listing itself calls a plain file is told without a lookup,
    // with the size UnlistedSize and no date: for a caller that learns them
    // when it opens the file. Links, and entries of a kind the listing does
    // not tell, are looked up all the same.
    bool KindsOnly = false;
    // Up to this many threads look the names up while the listing goes on,
    // where the system needs a lookup for each name and there are enough of
    // them; the files are told in the listing's order all the same. For a
    // caller that does not pump events.
    unsigned LookUpThreads = 1;
};

inline constexpr std::int64_t UnlistedSize = -1;

// Hears each plain file the scan lists, with its size and last access.
using TFileFound = std::function<void(const char* name, std::int64_t size, const Disk::TTime& accessed)>;

// Tells of every file of the folder whose extension the type accepts, in
// the order the folder lists them, as ScanFolder would add them.
void ListFolder(const std::string& folder, TImageType type, const TFileFound& found,
                const TScanHooks& hooks = {});

// Appends a row for every file of the folder whose extension the type accepts
// (subfolders, and entries that point at folders or at nothing, are passed
// over). A folder that cannot be listed adds nothing.
void ScanFolder(const std::string& folder, TImageType type, TRowList& target, const TScanHooks& hooks = {});
