#include "cli/DeflatedChunks.h"

#include "core/Disk.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Enough to hide the reading; more would only crowd a build's other jobs.
constexpr unsigned MostWorkers = 8;
constexpr std::size_t BufferSize = std::size_t{256} << 10;

class TDeflation {
public:
    TDeflation(std::size_t count, const TChunkFeed& feed) : FFeed(feed), FSizes(count) {}

    // Takes chunks until none is left or one has failed.
    void Work()
    {
        std::vector<char> buffer;
        for (std::size_t k = FNext++; k < FSizes.size() && !FFailed; k = FNext++) {
            try {
                buffer.resize(BufferSize);
                TDeflatedSize deflated;
                FFeed(k, deflated, buffer);
                FSizes[k] = deflated.Finish();
            } catch (...) {
                const std::lock_guard<std::mutex> lock(FMutex);
                if (!FFailure)
                    FFailure = std::current_exception();
                FFailed = true;
            }
        }
    }

    std::vector<std::int64_t> Sizes()
    {
        if (FFailure)
            std::rethrow_exception(FFailure);
        return std::move(FSizes);
    }

private:
    const TChunkFeed& FFeed;
    std::vector<std::int64_t> FSizes;
    std::atomic<std::size_t> FNext{0};
    std::atomic<bool> FFailed{false};
    std::mutex FMutex;
    std::exception_ptr FFailure;
};

} // namespace

std::vector<std::int64_t> DeflatedChunks(std::size_t count, const TChunkFeed& feed, bool alone)
{
    TDeflation deflation(count, feed);
    const std::size_t cores = alone ? 1 : std::min(MostWorkers, Disk::CoresToRunOn());
    std::vector<std::thread> helpers;
    // This thread works too, so that a machine that gives no more threads
    // still gets the figures.
    for (std::size_t i = 1; i < std::min(cores, count); ++i) {
        try {
            helpers.emplace_back([&deflation] { deflation.Work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
    deflation.Work();
    for (std::thread& helper : helpers)
        helper.join();
    return deflation.Sizes();
}
