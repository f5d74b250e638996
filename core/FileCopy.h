#pragma once

#include "core/Disk.h"
#include "core/OutputFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Copies one source into the chunk in hand: exactly the size the source had
// when it was opened, inside the kernel where it can, else through one
// buffer of fixed size, so that memory never follows the files.
class TFileCopier {
public:
    // Called before every block; throws to stop the copy.
    using TBetweenBlocks = std::function<void()>;

    // A source that turns out shorter or longer than its size fails the
    // copy with a message naming it; so does a source that cannot be read,
    // and one whose size or times differ from the entry once it is copied.
    void Copy(const Disk::THandle& source, const Disk::TEntry& entry, const std::string& sourcePath,
              TOutputFile& chunk, const TBetweenBlocks& betweenBlocks);

private:
    void CopyBytes(const Disk::THandle& source, const Disk::TEntry& entry, const std::string& sourcePath,
                   TOutputFile& chunk, const TBetweenBlocks& betweenBlocks);
    bool CopyInKernel(const Disk::THandle& source, std::int64_t& left, const std::string& sourcePath,
                      TOutputFile& chunk, const TBetweenBlocks& betweenBlocks);
    void CopyThroughMemory(const Disk::THandle& source, std::int64_t left, const std::string& sourcePath,
                           TOutputFile& chunk, const TBetweenBlocks& betweenBlocks);
    char* Buffer(const std::string& sourcePath);

    std::unique_ptr<char[]> FBuffer;
    // The device of sources the kernel would not copy from: the rest of the
    // run copies them through memory at once.
    std::uint64_t FRefusedDevice = 0;
    bool FRefused = false;
};
