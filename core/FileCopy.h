#pragma once

#include "core/Disk.h"
#include "core/OutputFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Copies one source into the chunk in hand: exactly the size the source had
// when it was opened. Small files are read into one buffer of fixed size,
// after the small files before them, and go into the chunk together with one
// write; larger ones are copied inside the kernel where it can, else through
// a buffer of fixed size, so that memory never follows the files.
class TFileCopier {
public:
    // Called before every block; throws to stop the copy.
    using TBetweenBlocks = std::function<void()>;
    // Given every byte as it goes into the chunk.
    using TWritten = std::function<void(const char* bytes, std::size_t length)>;

    // A source that turns out shorter or longer than its size fails the
    // copy with a message naming it; so does a source that cannot be read,
    // and one whose size or times differ from the entry once it is copied.
    // Returns the source's first ImageHeadLength bytes (fewer when it is
    // shorter), valid until the next copy.
    std::string_view Copy(const Disk::THandle& source, const Disk::TEntry& entry,
                          const std::string& sourcePath, TOutputFile& chunk,
                          const TBetweenBlocks& betweenBlocks);
    // Writes the small files held for the chunk: before it closes, and
    // before anything else writes to it.
    void Flush(TOutputFile& chunk);
    // From now on the bytes written go to written as well (none when null),
    // and the large files are copied through memory, where they are in hand.
    void Watch(const TWritten* written) { FWritten = written; }

private:
    void Gather(const Disk::THandle& source, std::int64_t left, const std::string& sourcePath,
                TOutputFile& chunk, const TBetweenBlocks& betweenBlocks);
    void ReadHead(const Disk::THandle& source, std::int64_t& left, const std::string& sourcePath,
                  TOutputFile& chunk);
    char* Room(std::size_t length, TOutputFile& chunk, const std::string& sourcePath);
    void CopyBytes(const Disk::THandle& source, const Disk::TEntry& entry, std::int64_t left,
                   const std::string& sourcePath, TOutputFile& chunk, const TBetweenBlocks& betweenBlocks);
    bool CopyInKernel(const Disk::THandle& source, std::int64_t& left, const std::string& sourcePath,
                      TOutputFile& chunk, const TBetweenBlocks& betweenBlocks);
    void CopyThroughMemory(const Disk::THandle& source, std::int64_t left, const std::string& sourcePath,
                           TOutputFile& chunk, const TBetweenBlocks& betweenBlocks);
    char* Buffer(const std::string& sourcePath);

    const TWritten* FWritten = nullptr;
    std::unique_ptr<char[]> FBuffer;
    // The small files read since the last write into the chunk.
    std::unique_ptr<char[]> FGathered;
    std::size_t FHeld = 0;
    std::string FHead;
    // The device of sources the kernel would not copy from: the rest of the
    // run copies them through memory at once.
    std::uint64_t FRefusedDevice = 0;
    bool FRefused = false;
};
