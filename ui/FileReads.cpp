/*
 * Runs keyed reads on detached threads and hands their values to the window thread. Get files a
 * read under its key, starts it while fewer than four are running, waits a moment and answers with
 * its state. What is not back by then is found by a timer, which looks for finished or overdue
 * reads, starts queued ones in the freed places and emits Landed, so that callers can ask Get
 * again.
 */
#include "ui/FileReads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A few at once: a list paints some twenty rows.
constexpr int MostRunning = 4;
constexpr int PollMs = 10;

} // namespace

// Shared by the map, the queue and the worker, so Forget can drop a read while its worker is still
// writing to it.
struct TFileReads::TRead {
    TWork Work;
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
    QVariant Value;
    // Window thread only.
    bool Started = false;
    bool GivenUp = false;
    bool Told = false;
    QElapsedTimer Since;
};

TFileReads::TFileReads(QObject* parent) : QObject(parent)
{
    FPoll.setInterval(PollMs);
    connect(&FPoll, &QTimer::timeout, this, &TFileReads::Check);
}

TFileReads::TResult TFileReads::Get(const std::string& key, TWork work)
{
    auto found = FReads.find(key);
    if (found == FReads.end()) {
        auto read = std::make_shared<TRead>();
        read->Work = std::move(work);
        found = FReads.emplace(key, read).first;
        FQueued.push_back(read);
    }
    TRead& read = *found->second;
    if (!read.Started) {
        // Reads done free their places, also before the event loop sees them.
        if (Reap())
            FLandedUntold = true;
        StartWaiting();
    }
    if (read.Started && !read.GivenUp)
        WaitFor(read);
    TResult result = ResultOf(read);
    // Its caller has it: nothing to tell.
    read.Told = read.Told || result.State != TResult::Reading;
    return result;
}

void TFileReads::Forget()
{
    FReads.clear();
    FQueued.clear();
}

void TFileReads::StartWaiting()
{
    while (FRunning < MostRunning && !FQueued.empty()) {
        const std::shared_ptr<TRead> read = FQueued.front();
        FQueued.pop_front();
        read->Started = true;
        read->Since.start();
        ++FRunning;
        // Detached: a read that never returns must not keep the program
        // from ending. The thread holds the read, never the window.
        std::thread([read] {
            QVariant value = read->Work();
            const std::lock_guard<std::mutex> held(read->Lock);
            read->Value = std::move(value);
            read->Done = true;
            read->Finished.notify_all();
        }).detach();
    }
    if (FRunning > 0 && !FPoll.isActive())
        FPoll.start();
}

bool TFileReads::WaitFor(TRead& read)
{
    if (!FTurnResetPosted) {
        FTurnResetPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FTurnResetPosted = false;
                FMissedThisTurn = false;
            },
            Qt::QueuedConnection);
    }
    // One miss ends the waiting until the event loop runs the reset: four stuck reads hold up this
    // turn for 40 ms, not 160.
    if (FMissedThisTurn)
        return false;
    std::unique_lock<std::mutex> held(read.Lock);
    const bool done = read.Finished.wait_for(held, std::chrono::milliseconds(WaitMs),
                                             [&read] { return read.Done; });
    FMissedThisTurn = !done;
    return done;
}

TFileReads::TResult TFileReads::ResultOf(TRead& read)
{
    const std::lock_guard<std::mutex> held(read.Lock);
    // Done is asked before GivenUp, so a value that comes after the limit still reaches the next
    // caller.
    if (read.Done)
        return {TResult::Done, read.Value};
    return {read.GivenUp ? TResult::NoAnswer : TResult::Reading, {}};
}

bool TFileReads::Reap()
{
    bool landed = false;
    int running = 0;
    for (auto& [key, read] : FReads) {
        // Reads told of are skipped, so each is reported once; those given up on free their
        // places, or four stuck workers would block the queue for good.
        if (!read->Started || read->GivenUp || read->Told)
            continue;
        bool done = false;
        {
            const std::lock_guard<std::mutex> held(read->Lock);
            done = read->Done;
        }
        if (done || read->Since.elapsed() >= LimitMs) {
            read->GivenUp = !done;
            read->Told = true;
            landed = true;
            continue;
        }
        ++running;
    }
    FRunning = running;
    return landed;
}

void TFileReads::Check()
{
    // Reap stands first: behind a raised flag it would be short-circuited and FRunning left stale.
    const bool landed = Reap() || FLandedUntold;
    FLandedUntold = false;
    StartWaiting();
    if (FRunning == 0)
        FPoll.stop();
    if (landed)
        emit Landed();
}
