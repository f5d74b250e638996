#include "core/SourceRow.h"

#include "core/ColumnText.h"

TFileRow SourceRow(const std::string& folder, const std::string& name, std::int64_t size,
                   const Disk::TTime& lastAccess, const TDateFormat& dateFormat)
{
    // The date column has always shown when the file was last read, not when
    // it was last written, and users read the column that way. Under Linux's
    // default relatime the stamp moves at most once a day, or when the file
    // is written.
    return TFileRow{name, SizeText(static_cast<std::uint64_t>(size)),
                    dateFormat ? dateFormat(lastAccess) : DateText(lastAccess), folder};
}
