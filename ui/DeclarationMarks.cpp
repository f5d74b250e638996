/*
 * Keeps a census of colliding rows in step with a list that changes under it. The list's callback
 * ends the worker and makes the census stale; the next Collides or SameAs call starts a new one.
 * Results are stored on the object's own thread, straight from WorkOutNow or through a queued call
 * from the worker.
 */
#include "ui/DeclarationMarks.h"

#include <memory>
#include <utility>

TDeclarationMarks::TDeclarationMarks(TRowList& list, QObject* parent) : QObject(parent), FList(list)
{
    FList.SetBeforeRowsChange([this] { RowsWillChange(); });
}

TDeclarationMarks::~TDeclarationMarks()
{
    // The worker uses this object and its list, so it must end before either goes.
    StopWorker();
    FList.SetBeforeRowsChange({});
}

bool TDeclarationMarks::Collides(std::size_t position)
{
    if (!FCurrent) {
        // 19,999 rows are counted here and now, 20,000 go to the worker.
        if (FList.SettledCount() < WorkerFrom)
            WorkOutNow();
        else if (!FWorker.joinable() && !FList.Adding()) // the adding's end changes the rows again
            StartWorker();
    }
    if (FCurrent)
        return FSame.count(position) != 0;
    // Old positions no longer fit the changed rows, but names still do.
    return FCollidingNames.count(NameAt(position)) != 0;
}

std::optional<std::size_t> TDeclarationMarks::SameAs(std::size_t position)
{
    if (!FCurrent)
        WorkOutNow();
    const auto found = FSame.find(position);
    if (found == FSame.end())
        return std::nullopt;
    return found->second;
}

void TDeclarationMarks::RowsWillChange()
{
    StopWorker();
    FCurrent = false;
    ++FRevision;
}

void TDeclarationMarks::StopWorker()
{
    if (!FWorker.joinable())
        return;
    FStop = true;
    FWorker.join();
    // Lowered only after the join, so the old worker cannot miss it and the next one starts
    // unstopped.
    FStop = false;
}

void TDeclarationMarks::StartWorker()
{
    const std::size_t count = FList.SettledCount();
    const std::uint64_t revision = FRevision;
    FWorker = std::thread([this, count, revision] {
        const TRowList& list = FList;
        std::optional<TSameVariables> same = SameVariables(
            count, [&list](std::size_t i) { return list.SettledRow(i).Name(); }, FStop);
        if (!same)
            return;
        auto landing = std::make_shared<TSameVariables>(std::move(*same));
        QMetaObject::invokeMethod(
            this,
            [this, revision, landing] {
                // Joining the worker does not withdraw a call it has already queued.
                if (revision != FRevision)
                    return;
                StopWorker(); // done already: only joined
                Land(std::move(*landing));
                emit Landed();
            },
            Qt::QueuedConnection);
    });
}

void TDeclarationMarks::WorkOutNow()
{
    StopWorker();
    const std::atomic<bool> never{false};
    Land(*SameVariables(
        FList.SettledCount(), [this](std::size_t i) { return FList.SettledRow(i).Name(); }, never));
}

void TDeclarationMarks::Land(TSameVariables same)
{
    FSame = std::move(same);
    FCurrent = true;
    FCollidingNames.clear();
    for (const auto& [position, other] : FSame)
        FCollidingNames.insert(NameAt(position));
}

std::string TDeclarationMarks::NameAt(std::size_t position) const
{
    return std::string(FList.SettledRow(position).Name());
}
