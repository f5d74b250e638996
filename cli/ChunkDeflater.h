#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TDeflatedSize;

// Each chunk's deflated size, worked out from the bytes a run writes into
// its chunks while it writes them: the bytes are copied into blocks that
// threads of their own deflate on the cores the copy leaves free, one chunk
// each at a time (a chunk is one stream, deflated in order). Past a number
// of bytes, or when memory runs out, it gives up and tells why. With one
// core, under a limit of address space, or where no thread can be had, the
// caller deflates the bytes as it hands them over, copying none.
class TChunkDeflater {
public:
    // Gives up once the chunks hold more than mostBytes. With the number of
    // files to come, a pack whose files so far make it look far larger than
    // that lets the bytes go at once (ReadBack): should it turn out small
    // enough after all, the chunks as written give the figure. A large pack
    // wastes neither a core nor a copy of its bytes on it.
    explicit TChunkDeflater(std::int64_t mostBytes, std::size_t files = 0);
    ~TChunkDeflater();
    TChunkDeflater(const TChunkDeflater&) = delete;
    TChunkDeflater& operator=(const TChunkDeflater&) = delete;

    // Whether it still wants the bytes, with a file of size bytes to come;
    // false from the first time the file would take the chunks past the
    // bound or the pack looks far larger, and after a failure.
    bool Wants(std::int64_t size);
    // The next bytes of chunk number chunk (from 1); every chunk before it
    // is complete. Waits while too many bytes are waiting for a thread.
    void Add(std::int32_t chunk, const char* bytes, std::size_t length);

    // ReadBack: the bytes were let go, as the pack looked too large; the
    // caller deflates the chunks as written if it was within the bound.
    enum class TMissing { Nothing, TooLarge, OutOfMemory, ReadBack };
    struct TResult {
        std::vector<std::int64_t> Sizes; // per chunk; empty when missing
        TMissing Missing = TMissing::Nothing;
    };
    // The sizes of chunks 1 to chunks (a chunk never given a byte is
    // stored, 0 bytes, as jar stores an empty entry), once all are deflated.
    TResult Finish(std::size_t chunks);

private:
    struct TChunk {
        std::deque<std::vector<char>> Blocks;
        std::unique_ptr<TDeflatedSize> Stream;
        std::int64_t Size = 0;
        bool Queued = false; // in FReady or being worked on
        bool Complete = false;
        bool Done = false;
    };

    void StartThread();
    void Wake();
    TChunk& At(std::size_t index) { return FChunks[index - FFirstOpen]; }
    void CompleteBefore(std::size_t index);
    void KeepDone();
    void MakeReady(std::size_t index);
    std::vector<char> Block(const char* bytes, std::size_t length);
    void GiveStream(TChunk& chunk);
    void Drain(std::unique_lock<std::mutex>& lock);
    void Work();
    void Step(std::unique_lock<std::mutex>& lock);
    void Deflate(TChunk& chunk, const std::vector<char>& block, bool last, std::int64_t& size);
    void Fail(TMissing why);
    void Stop();

    const std::int64_t FMostBytes;
    std::int64_t FBytes = 0;
    const std::size_t FFilesToCome;
    std::size_t FFiles = 0;
    bool FFinishing = false; // the copy is done
    std::mutex FMutex;
    std::condition_variable FWork;     // for the threads: work, or the end
    std::condition_variable FProgress; // for the caller: room, or all done
    // The chunks from the first not yet deflated on, by index from 0: a
    // thread holds on to its chunk while more are added.
    std::deque<TChunk> FChunks;
    std::size_t FFirstOpen = 0;
    std::vector<std::int64_t> FSizes;                   // of the chunks before FFirstOpen
    std::vector<std::unique_ptr<TDeflatedSize>> FSpare; // streams done with, reset
    std::vector<std::vector<char>> FSpareBlocks;
    std::size_t FWorking = 0; // threads deflating now
    std::size_t FCompleteBelow = 0;
    std::deque<std::size_t> FReady;
    std::size_t FWaitingBytes = 0;
    TMissing FMissing = TMissing::Nothing;
    bool FStopping = false;
    std::atomic<bool> FGivenUp{false}; // read by the threads while they deflate
    unsigned FMostThreads = 0;         // none: the caller deflates
    std::size_t FIdle = 0;             // threads waiting for work
    std::vector<std::thread> FThreads;
};
