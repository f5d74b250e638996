#include "cli/ChunkDeflater.h"

#include "cli/DeflatedSize.h"
#include "core/Disk.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace {

// More would only crowd a build's other jobs: a chunk deflates at 60 MB/s
// and more, and the copy gives a few hundred MB/s at most to share out.
constexpr unsigned MostThreads = 8;
// What may wait for a thread before the copy waits for one: enough to keep
// every thread busy while the copy goes on.
constexpr std::size_t MostWaiting = std::size_t{4} << 20;

} // namespace

TChunkDeflater::TChunkDeflater(std::int64_t mostBytes) : FMostBytes(mostBytes)
{
    // The copy keeps one core; a run under a limit of address space keeps
    // it for itself, each thread's stack taking megabytes of it.
    const unsigned cores = Disk::CoresToRunOn();
    if (cores < 2 || Disk::AddressSpaceLimited())
        return;
    const unsigned threads = std::min(MostThreads, cores - 1);
    for (unsigned i = 0; i < threads; ++i) {
        try {
            FThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

TChunkDeflater::~TChunkDeflater()
{
    Stop();
}

bool TChunkDeflater::Wants(std::int64_t size)
{
    const std::lock_guard<std::mutex> lock(FMutex);
    if (FMissing != TMissing::Nothing)
        return false;
    if (size > FMostBytes - FBytes) {
        Fail(TMissing::TooLarge);
        return false;
    }
    FBytes += size;
    return true;
}

void TChunkDeflater::Add(std::int32_t chunk, const char* bytes, std::size_t length)
{
    const auto index = static_cast<std::size_t>(chunk - 1);
    std::unique_lock<std::mutex> lock(FMutex);
    if (FMissing != TMissing::Nothing || length == 0)
        return;
    try {
        CompleteBefore(index);
        if (FThreads.empty()) {
            // Deflated here and now: nothing is copied or waits.
            Drain(lock);
            TChunk& into = ChunkOf(chunk);
            if (!into.Stream)
                into.Stream = std::make_unique<TDeflatedSize>();
            into.Stream->Add(bytes, length);
            return;
        }
        FProgress.wait(lock, [this] { return FWaitingBytes < MostWaiting || FMissing != TMissing::Nothing; });
        if (FMissing != TMissing::Nothing)
            return;
        TChunk& into = ChunkOf(chunk);
        into.Blocks.emplace_back(bytes, bytes + length);
        FWaitingBytes += length;
        MakeReady(index);
    } catch (const std::bad_alloc&) {
        Fail(TMissing::OutOfMemory);
    }
}

TChunkDeflater::TResult TChunkDeflater::Finish(std::size_t chunks)
{
    std::unique_lock<std::mutex> lock(FMutex);
    try {
        if (FMissing == TMissing::Nothing) {
            CompleteBefore(std::max(chunks, FChunks.size()));
            Drain(lock);
            FProgress.wait(lock, [this] {
                return FMissing != TMissing::Nothing ||
                       std::all_of(FChunks.begin(), FChunks.end(), [](const TChunk& c) { return c.Done; });
            });
        }
    } catch (const std::bad_alloc&) {
        Fail(TMissing::OutOfMemory);
    }
    TResult result;
    result.Missing = FMissing;
    if (FMissing == TMissing::Nothing)
        for (std::size_t k = 0; k < chunks; ++k)
            result.Sizes.push_back(FChunks[k].Size);
    return result;
}

TChunkDeflater::TChunk& TChunkDeflater::ChunkOf(std::int32_t chunk)
{
    const auto index = static_cast<std::size_t>(chunk - 1);
    if (FChunks.size() <= index)
        FChunks.resize(index + 1);
    return FChunks[index];
}

// The chunks before index get no more bytes: each is finished once its
// blocks are deflated.
void TChunkDeflater::CompleteBefore(std::size_t index)
{
    if (FChunks.size() < index)
        FChunks.resize(index);
    for (; FCompleteBelow < index; ++FCompleteBelow) {
        FChunks[FCompleteBelow].Complete = true;
        MakeReady(FCompleteBelow);
    }
}

void TChunkDeflater::MakeReady(std::size_t index)
{
    TChunk& chunk = FChunks[index];
    if (FMissing != TMissing::Nothing || chunk.Queued || chunk.Done ||
        (chunk.Blocks.empty() && !chunk.Complete))
        return;
    chunk.Queued = true;
    FReady.push_back(index);
    FWork.notify_one();
}

// Without threads the caller does the work that is ready.
void TChunkDeflater::Drain(std::unique_lock<std::mutex>& lock)
{
    if (FThreads.empty())
        while (!FReady.empty() && FMissing == TMissing::Nothing)
            Step(lock);
}

void TChunkDeflater::Work()
{
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FWork.wait(lock, [this] { return FStopping || !FReady.empty(); });
        if (FStopping)
            return;
        Step(lock);
    }
}

// One block of the first chunk ready, or its end; the lock is let go while
// it deflates.
void TChunkDeflater::Step(std::unique_lock<std::mutex>& lock)
{
    const std::size_t index = FReady.front();
    FReady.pop_front();
    TChunk& chunk = FChunks[index];
    std::vector<char> block;
    const bool last = chunk.Blocks.empty();
    if (!last) {
        block = std::move(chunk.Blocks.front());
        chunk.Blocks.pop_front();
    }
    const std::size_t taken = block.size();
    lock.unlock();
    std::int64_t size = 0;
    bool failed = false;
    try {
        if (!last && !chunk.Stream)
            chunk.Stream = std::make_unique<TDeflatedSize>();
        if (!last)
            chunk.Stream->Add(block.data(), block.size());
        else if (chunk.Stream)
            size = chunk.Stream->Finish();
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (last)
        chunk.Stream.reset();
    block = std::vector<char>();
    lock.lock();
    // A failure meanwhile has let go of every block.
    FWaitingBytes -= std::min(FWaitingBytes, taken);
    chunk.Queued = false;
    if (failed) {
        Fail(TMissing::OutOfMemory);
    } else if (last) {
        chunk.Size = size;
        chunk.Done = true;
    } else {
        MakeReady(index);
    }
    FProgress.notify_all();
}

// Gives up: nothing more is taken or deflated.
void TChunkDeflater::Fail(TMissing why)
{
    if (FMissing == TMissing::Nothing)
        FMissing = why;
    FReady.clear();
    for (TChunk& chunk : FChunks)
        chunk.Blocks.clear();
    FWaitingBytes = 0;
    FProgress.notify_all();
}

void TChunkDeflater::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
    }
    FWork.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
}
