#pragma once

#include "RowList.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

// The type filter; equal to the index of the type selector.
enum TImageType : std::int32_t { itLbm = 0, itPng = 1, itLbmPng = 2 };

// Lets the caller's window handle its pending events. Returning false stops
// the scan at once (a newer scan has taken over the list).
using TPumpEvents = std::function<bool()>;

// The three characters after the last ".", lower-cased; the first three of
// the name when it has no dot; fewer when the name ends sooner.
std::string ExtensionKey(const std::string& fileName);
bool TypeAccepts(TImageType type, const std::string& fileName);

// Size column text: whole kilobytes rounded up below 4 GiB ("2K"), the
// locale's general number format from there on ("4194304.5K").
std::string SizeText(std::uint64_t bytes);

// Date column text of a UTC time stamp, under the locale's LC_TIME.
std::string DateText(const std::timespec& stamp);

// Hears each entry whose name the type accepts but that cannot be packed: a
// dangling link, a link loop, a pipe, a device, a socket.
using TUnreachable = std::function<void(const std::string& name)>;
// Makes the date column text; DateText when not given.
using TDateFormat = std::function<std::string(const std::timespec& stamp)>;

struct TScanHooks {
    TPumpEvents PumpEvents = {};
    TUnreachable Unreachable = {};
    TDateFormat DateFormat = {};
};

// Appends a row for every file of the folder whose extension the type accepts
// (subfolders, and entries that point at folders or at nothing, are passed
// over). A folder that cannot be listed adds nothing.
void ScanFolder(const std::string& folder, TImageType type, TRowList& target,
                const TScanHooks& hooks = {});
