#include "ui/SourceScan.h"

#include "core/BackgroundScan.h"
#include "core/RowList.h"
#include "ui/DateColumn.h"
#include "ui/RowListModel.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdint>

namespace {

// Rows taken from the worker in one go: a few milliseconds of sorting keys.
constexpr std::size_t TakeRows = 8192;
// How long the window waits for the worker between two looks.
constexpr int WaitMs = 10;

// Handles the input given so far, against the rows on the screen: the round
// trip to the display brings in what it has sent, even while the program was
// held and its event reader had yet to read it.
void TakeInputGivenSoFar()
{
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

} // namespace

TSourceScan::TSourceScan(TRowList& list, TRowListModel& model)
    : FList(list), FModel(model), FSchedule([this] { return FClock.elapsed(); })
{
    FClock.start();
    FWake.setSingleShot(true);
}

TSourceScan::TOutcome TSourceScan::Run(const std::string& folder, TImageType type,
                                       const std::function<bool()>& wanted, TOtherTypeFiles& other)
{
    TBackgroundScan scan(folder, type, DateColumnText);
    FSchedule.Start();
    std::uint64_t steps = 0;
    QElapsedTimer still;
    still.start();
    bool listed = false;
    while (!listed) {
        const std::size_t before = FList.Count();
        const bool over = scan.TakeInto(FList, TakeRows);
        if (!Turn(wanted))
            return TOutcome::Overtaken;
        if (over) {
            other = scan.OtherType();
            listed = true;
            continue;
        }
        if (scan.Steps() != steps) {
            steps = scan.Steps();
            still.start();
        } else if (still.elapsed() >= NoAnswerMs) {
            break;
        }
        if (FList.Count() - before < TakeRows)
            WaitForRows();
        if (!wanted())
            return TOutcome::Overtaken;
    }
    // Input given while the last rows came in is taken against the rows on
    // the screen, before the list shows them all.
    TakeInputGivenSoFar();
    return listed ? TOutcome::Listed : TOutcome::NoAnswer;
}

bool TSourceScan::Turn(const std::function<bool()>& wanted)
{
    using TTurn = TShowingSchedule::TTurn;
    const TTurn turn = FSchedule.BeginTurn();
    switch (turn) {
    case TTurn::None:
        return true;
    case TTurn::Events:
        QCoreApplication::processEvents();
        break;
    case TTurn::CatchUp:
        TakeInputGivenSoFar();
        break;
    case TTurn::SortIn:
    case TTurn::Show:
        TakeInputGivenSoFar();
        if (turn == TTurn::SortIn)
            FList.Settle();
        else
            FModel.Flush();
        QCoreApplication::processEvents(); // after a catch-up, lays the view out and paints it
        break;
    }
    FSchedule.EndTurn();
    return wanted();
}

void TSourceScan::WaitForRows()
{
    FWake.start(WaitMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
