#pragma once

#include "core/ImageType.h"
#include "core/OtherTypeFiles.h"
#include "core/RowList.h"
#include "core/SourceRow.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A folder scanned on a thread of its own, as ScanFolder would scan it, so
// that a folder whose listing or lookups never return (a network mount whose
// server stopped answering) holds up that thread and not its caller. The
// caller takes the rows as they come. Let go, the scan asks its thread to
// stop and leaves it to itself: the thread holds only what it shares with the
// scan, so one that never returns keeps nothing else alive and does not keep
// the program from ending.
class TBackgroundScan {
public:
    TBackgroundScan(const std::string& folder, TImageType type, TDateFormat dateFormat);
    ~TBackgroundScan();
    TBackgroundScan(const TBackgroundScan&) = delete;
    TBackgroundScan& operator=(const TBackgroundScan&) = delete;

    // Appends to the list at most so many of the rows found since the last
    // call, in the order the folder lists them; whether the scan is over and
    // every row taken.
    bool TakeInto(TRowList& target, std::size_t most);
    // Counts the entries the scan has gone through, the folder's opening
    // first: a count that stays the same while the scan is not over tells a
    // folder that does not answer.
    std::uint64_t Steps() const;
    // Once the scan is over: where it found no row, the files of the other
    // type, as OtherTypeFiles tells them.
    TOtherTypeFiles OtherType() const;

private:
    struct TShared;
    // The thread's work.
    static void Scan(TShared& shared, const std::string& folder, TImageType type,
                     const TDateFormat& dateFormat);

    std::shared_ptr<TShared> FShared;
    // Rows handed over by the thread and not yet taken, from FNext on.
    std::vector<TFileRow> FTaken;
    std::size_t FNext = 0;
};
