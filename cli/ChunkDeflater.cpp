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
// every thread busy while the copy goes on, and more than a pack the figure
// is worked out for unasked, whose copy then never waits.
constexpr std::size_t MostWaiting = std::size_t{8} << 20;
// What a thread deflates between two looks at whether the figures are
// still wanted: a tenth of a millisecond of bytes that do not shrink.
constexpr std::size_t Slice = std::size_t{8} << 10;
// What waits before a thread is woken for it: a few wakings for a phone's
// pack, the first soon enough that little is left to deflate at the end.
constexpr std::size_t WakeBytes = std::size_t{256} << 10;
// Blocks done with, kept for the next bytes: the system need not hand over
// their memory again.
constexpr std::size_t MostSpareBlocks = 16;

} // namespace

TChunkDeflater::TChunkDeflater(std::int64_t mostBytes, std::size_t files)
    : FMostBytes(mostBytes), FFilesToCome(files)
{
    // The copy keeps one core; a run under a limit of address space keeps
    // it for itself, each thread's stack taking megabytes of it.
    const unsigned cores = Disk::CoresToRunOn();
    if (cores >= 2 && !Disk::AddressSpaceLimited())
        FMostThreads = std::min(MostThreads, cores - 1);
}

// One thread more, while fewer run than wanted: a run that gives up before
// its first bytes starts none, and a small one starts only what it keeps
// busy.
void TChunkDeflater::StartThread()
{
    // Once stopping, the list of threads is the one to join.
    if (FStopping || FThreads.size() >= FMostThreads)
        return;
    try {
        FThreads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        FMostThreads = static_cast<unsigned>(FThreads.size());
    }
}

TChunkDeflater::~TChunkDeflater()
{
    Stop();
}

// Asked before every file: the lock only to give up, which every failure
// tells through FGivenUp, so that the copy never waits for a thread here.
// The counts are the caller's alone.
bool TChunkDeflater::Wants(std::int64_t size)
{
    if (FGivenUp)
        return false;
    TMissing missing = TMissing::Nothing;
    if (size > FMostBytes - FBytes) {
        missing = TMissing::TooLarge;
    } else {
        FBytes += size;
        ++FFiles;
        // Twice the bound at the rate so far: most likely past it.
        if (FFilesToCome > 0 &&
            static_cast<double>(FBytes) / static_cast<double>(FFiles) * static_cast<double>(FFilesToCome) >
                2.0 * static_cast<double>(FMostBytes))
            missing = TMissing::ReadBack;
    }
    if (missing == TMissing::Nothing)
        return true;
    const std::lock_guard<std::mutex> lock(FMutex);
    Fail(missing);
    return false;
}

void TChunkDeflater::Add(std::int32_t chunk, const char* bytes, std::size_t length)
{
    const auto index = static_cast<std::size_t>(chunk - 1);
    std::unique_lock<std::mutex> lock(FMutex);
    if (FMissing != TMissing::Nothing || length == 0)
        return;
    try {
        CompleteBefore(index);
        if (FFirstOpen + FChunks.size() == index)
            FChunks.emplace_back();
        if (FMostThreads == 0) {
            // Deflated here and now: nothing is copied or waits.
            Drain(lock);
            TChunk& into = At(index);
            GiveStream(into);
            into.Stream->Add(bytes, length);
            return;
        }
        FProgress.wait(lock, [this] { return FWaitingBytes < MostWaiting || FMissing != TMissing::Nothing; });
        if (FMissing != TMissing::Nothing)
            return;
        At(index).Blocks.push_back(Block(bytes, length));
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
            FFinishing = true;
            CompleteBefore(std::max(chunks, FFirstOpen + FChunks.size()));
            for (std::size_t index = FFirstOpen; index < FFirstOpen + FChunks.size(); ++index)
                MakeReady(index);
            // What waited without waking a thread.
            for (std::size_t waiting = FWorking; waiting < FReady.size(); ++waiting)
                Wake();
            // The copy is done: this thread takes chunks too.
            while (FMissing == TMissing::Nothing && !FChunks.empty()) {
                if (FReady.empty())
                    FProgress.wait(lock);
                else
                    Step(lock);
            }
        }
    } catch (const std::bad_alloc&) {
        Fail(TMissing::OutOfMemory);
    }
    TResult result;
    result.Missing = FMissing;
    if (FMissing == TMissing::Nothing)
        result.Sizes.assign(FSizes.begin(), FSizes.begin() + static_cast<std::ptrdiff_t>(chunks));
    return result;
}

// The chunks before index get no more bytes: each is finished once its
// blocks are deflated.
void TChunkDeflater::CompleteBefore(std::size_t index)
{
    while (FFirstOpen + FChunks.size() < index)
        FChunks.emplace_back();
    for (; FCompleteBelow < index; ++FCompleteBelow) {
        At(FCompleteBelow).Complete = true;
        MakeReady(FCompleteBelow);
    }
}

void TChunkDeflater::MakeReady(std::size_t index)
{
    TChunk& chunk = At(index);
    if (FMissing != TMissing::Nothing || chunk.Queued || chunk.Done ||
        (chunk.Blocks.empty() && !chunk.Complete))
        return;
    chunk.Queued = true;
    FReady.push_back(index);
    // Threads are woken for a good amount of bytes at once, or once the
    // copy is done: each waking costs the copy a call, and a thread at
    // work takes the next chunk ready as it ends its block.
    if ((FWaitingBytes >= WakeBytes || FFinishing) && FReady.size() > FWorking)
        Wake();
}

// A thread more only for a backlog that the threads at work leave growing:
// bytes that deflate fast are kept up with by one or two, and each thread
// started costs the copy its start and the memory of a stream.
void TChunkDeflater::Wake()
{
    if (FIdle > 0)
        FWork.notify_one();
    else if (FWaitingBytes >= WakeBytes * (FThreads.size() + 1))
        StartThread();
}

// The sizes of the chunks deflated at the front, kept as numbers alone.
void TChunkDeflater::KeepDone()
{
    while (!FChunks.empty() && FChunks.front().Done) {
        FSizes.push_back(FChunks.front().Size);
        FChunks.pop_front();
        ++FFirstOpen;
    }
}

// A copy of the bytes, in a block done with where there is one.
std::vector<char> TChunkDeflater::Block(const char* bytes, std::size_t length)
{
    std::vector<char> block;
    if (!FSpareBlocks.empty()) {
        block = std::move(FSpareBlocks.back());
        FSpareBlocks.pop_back();
    }
    block.assign(bytes, bytes + length);
    return block;
}

// A stream for the chunk, where it has none: one done with, or a new one.
void TChunkDeflater::GiveStream(TChunk& chunk)
{
    if (chunk.Stream)
        return;
    if (FSpare.empty()) {
        chunk.Stream = std::make_unique<TDeflatedSize>();
        return;
    }
    chunk.Stream = std::move(FSpare.back());
    FSpare.pop_back();
}

// Without threads the caller does the work that is ready.
void TChunkDeflater::Drain(std::unique_lock<std::mutex>& lock)
{
    while (!FReady.empty() && FMissing == TMissing::Nothing)
        Step(lock);
}

void TChunkDeflater::Work()
{
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        ++FIdle;
        FWork.wait(lock, [this] { return FStopping || !FReady.empty(); });
        --FIdle;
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
    TChunk& chunk = At(index);
    const bool hasBlock = !chunk.Blocks.empty();
    std::vector<char> block;
    try {
        if (hasBlock) {
            block = std::move(chunk.Blocks.front());
            chunk.Blocks.pop_front();
            if (!FSpare.empty())
                GiveStream(chunk);
        }
        // The chunk's last block ends its stream in the same step: queued
        // apart, its end would come after the next chunk's start, which then
        // finds no stream done with and takes memory for a new one.
        const bool last = chunk.Complete && chunk.Blocks.empty();
        std::int64_t size = 0;
        ++FWorking;
        lock.unlock();
        // A new stream out of the lock: a thread's first memory costs system
        // calls, a millisecond the copy would wait at the lock.
        if (hasBlock && !chunk.Stream)
            chunk.Stream = std::make_unique<TDeflatedSize>();
        Deflate(chunk, block, last, size);
        lock.lock();
        --FWorking;
        FWaitingBytes -= std::min(FWaitingBytes, block.size());
        if (FSpareBlocks.size() < MostSpareBlocks && block.capacity() > 0)
            FSpareBlocks.push_back(std::move(block));
        chunk.Queued = false;
        if (FMissing != TMissing::Nothing) {
            // A failure meanwhile has let go of every block.
            chunk.Stream.reset();
        } else if (last) {
            if (chunk.Stream)
                FSpare.push_back(std::move(chunk.Stream));
            chunk.Size = size;
            chunk.Done = true;
            KeepDone();
        } else {
            MakeReady(index);
        }
    } catch (const std::bad_alloc&) {
        if (!lock.owns_lock()) {
            lock.lock();
            --FWorking;
        }
        chunk.Queued = false;
        Fail(TMissing::OutOfMemory);
    }
    FProgress.notify_all();
}

// The block into the chunk's stream, then for the last the stream's end
// (none for a chunk never given a byte), left ready for another chunk.
void TChunkDeflater::Deflate(TChunk& chunk, const std::vector<char>& block, bool last, std::int64_t& size)
{
    // A slice at a time, so that giving up stops the thread at once: the run
    // may be waiting for it to end.
    for (std::size_t at = 0; at < block.size() && !FGivenUp; at += Slice)
        chunk.Stream->Add(block.data() + at, std::min(Slice, block.size() - at));
    if (last && chunk.Stream && !FGivenUp) {
        size = chunk.Stream->Finish();
        chunk.Stream->Reset();
    }
}

// Gives up: nothing more is taken or deflated.
void TChunkDeflater::Fail(TMissing why)
{
    if (FMissing == TMissing::Nothing)
        FMissing = why;
    FGivenUp = true;
    for (const std::size_t index : FReady)
        At(index).Queued = false;
    FReady.clear();
    // Whatever no thread works on goes at once: the run may need the memory.
    for (TChunk& chunk : FChunks) {
        chunk.Blocks = {};
        if (!chunk.Queued)
            chunk.Stream.reset();
    }
    FSpare.clear();
    FSpareBlocks.clear();
    FWaitingBytes = 0;
    FProgress.notify_all();
}

void TChunkDeflater::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
        FGivenUp = true;
    }
    FWork.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
}
