#pragma once

#include "core/Disk.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

// Size column text: whole kilobytes rounded up below 4 GiB ("2K"), the
// locale's general number format from there on ("4194304.5K").
std::string SizeText(std::uint64_t bytes);

// Date column text of a UTC time stamp, under the locale's LC_TIME.
std::string DateText(const Disk::TTime& stamp);

// The same rule with the date part made by the caller from the local time
// (a window's numeric short date); the time stays the locale's.
using TShortDate = std::function<std::string(const std::tm& local)>;
std::string DateText(const Disk::TTime& stamp, const TShortDate& shortDate);

// For a date column too narrow for the time: the date alone, or before day
// one (which shows no date) the time alone.
std::string DateOnlyText(const Disk::TTime& stamp, const TShortDate& shortDate);
