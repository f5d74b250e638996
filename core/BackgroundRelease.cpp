/*
 * Queues callbacks for one worker thread, which starts with the first callback and runs them in
 * order outside the lock; the destructor of the single static queue lets the worker drain it and
 * then joins.
 */
#include "core/BackgroundRelease.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

class TReleaser {
public:
    ~TReleaser()
    {
        {
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FWake.notify_one();
        if (FThread.joinable())
            FThread.join();
    }

    void Hand(std::function<void()> release)
    {
        {
            const std::lock_guard lock(FMutex);
            FQueue.push_back(std::move(release));
            // Checked under the lock, so two first callers cannot both start a thread.
            if (!FThread.joinable())
                FThread = std::thread([this] { Run(); });
        }
        FWake.notify_one();
    }

private:
    // Ends only once nothing is left to do and the program is ending.
    void Run()
    {
        std::unique_lock lock(FMutex);
        for (;;) {
            FWake.wait(lock, [this] { return FStopping || !FQueue.empty(); });
            if (FQueue.empty())
                return;
            std::function<void()> release = std::move(FQueue.front());
            FQueue.pop_front();
            lock.unlock();
            release();
            // Destroys the callback and what it captured while the lock is still free; left to the
            // end of the loop body, that would happen under the lock and hold up Hand.
            release = nullptr;
            lock.lock();
        }
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<std::function<void()>> FQueue;
    bool FStopping = false;
    std::thread FThread;
};

} // namespace

void ReleaseInBackground(std::function<void()> release)
{
    static TReleaser releaser;
    releaser.Hand(std::move(release));
}
