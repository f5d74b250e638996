#include "core/FileCopy.h"

#include "core/Error.h"
#include "core/ImageHead.h"

#include <algorithm>
#include <new>

namespace {

// Large enough that a big file costs few calls, small enough that a second
// signal stops the run within a moment.
constexpr std::size_t KernelBlock = std::size_t{16} << 20;
constexpr std::size_t MemoryBlock = std::size_t{256} << 10;
// Smaller files are gathered, many to one write: their calls to the kernel,
// not their bytes, are the cost.
constexpr std::int64_t SmallFile = std::int64_t{64} << 10;
constexpr std::size_t GatherBlock = std::size_t{256} << 10;
// From this size on, reading ahead further pays for its call when the file
// comes from the disk.
constexpr std::int64_t LargeFile = std::int64_t{1} << 20;

[[noreturn]] void Grew(const std::string& path)
{
    throw TGlimpakError("File " + path + " grew while it was being packed");
}

[[noreturn]] void Shrank(const std::string& path)
{
    throw TGlimpakError("File " + path + " shrank while it was being packed");
}

void ReadSome(const Disk::THandle& source, char* into, std::size_t asked, std::size_t& got,
              const std::string& path)
{
    if (const Disk::TStatus read = Disk::Read(source, into, asked, got); !read.Ok())
        throw TGlimpakError("Cannot open file " + path, read.Reason());
}

// What to ask for next: the rest of the file and one byte more, so that a
// file that grew shows it without another call, or one block.
std::size_t NextRequest(std::int64_t left, std::size_t block)
{
    return static_cast<std::size_t>(std::min<std::int64_t>(left + 1, static_cast<std::int64_t>(block)));
}

// Counts a block in; true once the whole file is in. A block shorter than
// asked for with bytes still to come is a short transfer, not the end,
// unless nothing came at all.
bool Counted(std::size_t got, std::size_t asked, std::int64_t& left, const std::string& path)
{
    if (static_cast<std::int64_t>(got) > left)
        Grew(path);
    left -= static_cast<std::int64_t>(got);
    if (got == asked)
        return false;
    if (left > 0 && got == 0)
        Shrank(path);
    return left == 0;
}

} // namespace

std::string_view TFileCopier::Copy(const Disk::THandle& source, const Disk::TEntry& entry,
                                   const std::string& sourcePath, TOutputFile& chunk,
                                   const TBetweenBlocks& betweenBlocks)
{
    std::int64_t left = entry.Size;
    if (left < SmallFile) {
        Gather(source, left, sourcePath, chunk, betweenBlocks);
    } else {
        // Before the first read, which starts the reading ahead: one call
        // more for a large file, none for the many small ones.
        if (entry.Size >= LargeFile)
            Disk::WillReadWhole(source);
        ReadHead(source, left, sourcePath, chunk);
        Flush(chunk);
        CopyBytes(source, entry, left, sourcePath, chunk, betweenBlocks);
    }
    // A file rewritten in place at its size gives every byte it should, half
    // of them old: only its times tell. So this is a second look at the file,
    // after the one its open made: that one must come before the copy, since
    // its size places the file (the chunk it opens, its offset in the loader)
    // before any of its bytes go in, and times seen at one moment alone
    // cannot tell a change made while the bytes were being read.
    Disk::TEntry now;
    if (!Disk::StatOpen(source, now).Ok() || Disk::Differs(entry, now))
        throw TGlimpakError("File " + sourcePath + " changed while it was being packed");
    return FHead;
}

void TFileCopier::Flush(TOutputFile& chunk)
{
    const std::size_t held = FHeld;
    // Bytes a failed write leaves are not written again into the chunk.
    FHeld = 0;
    if (held == 0)
        return;
    chunk.Write(FGathered.get(), held);
    if (FWritten)
        (*FWritten)(FGathered.get(), held);
}

char* TFileCopier::Room(std::size_t length, TOutputFile& chunk, const std::string& sourcePath)
{
    if (!FGathered) {
        FGathered.reset(new (std::nothrow) char[GatherBlock]);
        if (!FGathered)
            throw TGlimpakError("Out of memory while packing " + sourcePath);
    }
    if (FHeld + length > GatherBlock)
        Flush(chunk);
    return FGathered.get() + FHeld;
}

// A small file whole, after the ones held: asked for with one byte more, so
// that one call tells that the file is all there.
void TFileCopier::Gather(const Disk::THandle& source, std::int64_t left, const std::string& sourcePath,
                         TOutputFile& chunk, const TBetweenBlocks& betweenBlocks)
{
    char* const into = Room(static_cast<std::size_t>(left) + 1, chunk, sourcePath);
    std::size_t filled = 0;
    for (;;) {
        betweenBlocks();
        const auto asked = static_cast<std::size_t>(left) + 1;
        std::size_t got = 0;
        ReadSome(source, into + filled, asked, got, sourcePath);
        const bool done = Counted(got, asked, left, sourcePath);
        filled += got;
        if (done)
            break;
    }
    FHead.assign(into, std::min(filled, ImageHeadLength));
    FHeld += filled;
}

// The first bytes of a large file, held for the chunk before the rest.
void TFileCopier::ReadHead(const Disk::THandle& source, std::int64_t& left, const std::string& sourcePath,
                           TOutputFile& chunk)
{
    char* const into = Room(ImageHeadLength, chunk, sourcePath);
    std::size_t filled = 0;
    while (filled < ImageHeadLength) {
        std::size_t got = 0;
        ReadSome(source, into + filled, ImageHeadLength - filled, got, sourcePath);
        if (got == 0)
            Shrank(sourcePath);
        filled += got;
    }
    FHead.assign(into, filled);
    FHeld += filled;
    left -= static_cast<std::int64_t>(filled);
}

void TFileCopier::CopyBytes(const Disk::THandle& source, const Disk::TEntry& entry, std::int64_t left,
                            const std::string& sourcePath, TOutputFile& chunk,
                            const TBetweenBlocks& betweenBlocks)
{
    if (!FWritten && (!FRefused || FRefusedDevice != entry.Id.Device)) {
        if (CopyInKernel(source, left, sourcePath, chunk, betweenBlocks))
            return;
        FRefused = true;
        FRefusedDevice = entry.Id.Device;
    }
    CopyThroughMemory(source, left, sourcePath, chunk, betweenBlocks);
}

bool TFileCopier::CopyInKernel(const Disk::THandle& source, std::int64_t& left, const std::string& sourcePath,
                               TOutputFile& chunk, const TBetweenBlocks& betweenBlocks)
{
    for (;;) {
        betweenBlocks();
        const std::size_t asked = NextRequest(left, KernelBlock);
        std::size_t got = 0;
        // Whatever the kernel refuses (another file system, no support, a
        // full disk, a read error), the copy through memory takes over from
        // here and names the failure precisely.
        if (!Disk::CopyInKernel(source, chunk.Handle(), asked, got).Ok())
            return false;
        if (Counted(got, asked, left, sourcePath))
            return true;
    }
}

void TFileCopier::CopyThroughMemory(const Disk::THandle& source, std::int64_t left,
                                    const std::string& sourcePath, TOutputFile& chunk,
                                    const TBetweenBlocks& betweenBlocks)
{
    char* const buffer = Buffer(sourcePath);
    for (;;) {
        betweenBlocks();
        const std::size_t asked = NextRequest(left, MemoryBlock);
        std::size_t got = 0;
        ReadSome(source, buffer, asked, got, sourcePath);
        const std::int64_t before = left;
        const bool done = Counted(got, asked, left, sourcePath);
        chunk.Write(buffer, static_cast<std::size_t>(before - left));
        if (FWritten)
            (*FWritten)(buffer, static_cast<std::size_t>(before - left));
        if (done)
            return;
    }
}

char* TFileCopier::Buffer(const std::string& sourcePath)
{
    if (!FBuffer) {
        FBuffer.reset(new (std::nothrow) char[MemoryBlock]);
        if (!FBuffer)
            throw TGlimpakError("Out of memory while packing " + sourcePath);
    }
    return FBuffer.get();
}
