/*
 * Turns sizes and time stamps into column text. The date functions convert to local time first,
 * give an empty string if that fails, and before the first dated day show the time alone.
 */
#include "core/ColumnText.h"

#include <cstdio>

namespace {

constexpr std::uint64_t FourGiB = std::uint64_t{1} << 32;

// Before 31 December 1899 the date-time value is below 1 and shows no date.
bool IsBeforeDayOne(const std::tm& t)
{
    // tm_year counts from 1900 and tm_mon from 0, so -1 and 11 mean December 1899.
    if (t.tm_year != -1)
        return t.tm_year < -1;
    return t.tm_mon < 11 || t.tm_mday < 31;
}

std::string FormatTime(const char* format, const std::tm& t)
{
    char text[256];
    const std::size_t length = std::strftime(text, sizeof text, format, &t);
    return std::string(text, length);
}

} // namespace

std::string SizeText(std::uint64_t bytes)
{
    // Rounds up: 1025 bytes give 2K, and 0 bytes give 0K.
    if (bytes < FourGiB)
        return std::to_string((bytes + 1023) / 1024) + "K";
    char text[64];
    // 4294967808 bytes give 4194304.5K; the decimal sign follows LC_NUMERIC.
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(bytes) / 1024.0);
    return std::string(text) + "K";
}

std::string DateText(const Disk::TTime& stamp)
{
    return DateText(stamp, [](const std::tm& local) { return FormatTime("%x", local); });
}

std::string DateText(const Disk::TTime& stamp, const TShortDate& shortDate)
{
    std::tm local{};
    if (!Disk::LocalTime(stamp, local))
        return std::string();
    if (IsBeforeDayOne(local))
        return FormatTime("%X", local);
    // Less than a millisecond past midnight still counts as midnight, and the time is left out.
    const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0 &&
                          stamp.Nanoseconds < 1000000;
    if (midnight)
        return shortDate(local);
    return shortDate(local) + " " + FormatTime("%X", local);
}

std::string DateOnlyText(const Disk::TTime& stamp, const TShortDate& shortDate)
{
    std::tm local{};
    if (!Disk::LocalTime(stamp, local))
        return std::string();
    return IsBeforeDayOne(local) ? FormatTime("%X", local) : shortDate(local);
}
