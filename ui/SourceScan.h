#pragma once

#include "core/ImageType.h"
#include "core/OtherTypeFiles.h"
#include "ui/ShowingSchedule.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <string>

class TRowList;
class TRowListModel;

// The source list filled from a scan of its folder, the window answering
// all the while. The folder is listed and its files looked up on a worker
// thread (TBackgroundScan); the rows come in on the window's thread and are
// shown as a TShowingSchedule has it, input given meanwhile taken first,
// against the rows on the screen. A scan that makes no step for NoAnswerMs
// is given up on, its worker left to itself: a mount that stops answering
// holds up the worker, not the window.
//
// The window's events are handled inside Run, so a handler may start a new
// scan there; the older one then stops without touching the list again.
class TSourceScan {
public:
    static constexpr int NoAnswerMs = 2000;
    enum class TOutcome { Listed, Overtaken, NoAnswer };

    TSourceScan(TRowList& list, TRowListModel& model);

    // Lists the folder's files of the type into the list, which starts
    // empty. Wanted says whether the scan is still wanted: false once a
    // newer scan took over or the program is quitting. Once listed, other
    // holds what OtherTypeFiles tells of the folder where no row was found.
    TOutcome Run(const std::string& folder, TImageType type, const std::function<bool()>& wanted,
                 TOtherTypeFiles& other);

private:
    // The turn the schedule gives the window now; whether the scan is still wanted.
    bool Turn(const std::function<bool()>& wanted);
    // Waits a moment for the worker, handling the window's events.
    void WaitForRows();

    TRowList& FList;
    TRowListModel& FModel;
    QElapsedTimer FClock;
    TShowingSchedule FSchedule;
    QTimer FWake;
};
