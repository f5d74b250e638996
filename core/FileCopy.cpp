#include "core/FileCopy.h"

#include "core/Error.h"

#include <algorithm>
#include <new>

namespace {

// Large enough that a big file costs few calls, small enough that a second
// signal stops the run within a moment.
constexpr std::size_t KernelBlock = std::size_t{16} << 20;
constexpr std::size_t MemoryBlock = std::size_t{256} << 10;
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

void TFileCopier::Copy(const Disk::THandle& source, const Disk::TEntry& entry, const std::string& sourcePath,
                       TOutputFile& chunk, const TBetweenBlocks& betweenBlocks)
{
    CopyBytes(source, entry, sourcePath, chunk, betweenBlocks);
    // A file rewritten in place at its size gives every byte it should, half
    // of them old: only its times tell.
    Disk::TEntry now;
    if (!Disk::StatOpen(source, now).Ok() || Disk::Differs(entry, now))
        throw TGlimpakError("File " + sourcePath + " changed while it was being packed");
}

void TFileCopier::CopyBytes(const Disk::THandle& source, const Disk::TEntry& entry,
                            const std::string& sourcePath, TOutputFile& chunk,
                            const TBetweenBlocks& betweenBlocks)
{
    std::int64_t left = entry.Size;
    // One call more for a large file, none for the many small ones.
    if (left >= LargeFile)
        Disk::WillReadWhole(source);
    if (!FRefused || FRefusedDevice != entry.Id.Device) {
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
        if (const Disk::TStatus read = Disk::Read(source, buffer, asked, got); !read.Ok())
            throw TGlimpakError("Cannot open file " + sourcePath, read.Reason());
        const std::int64_t before = left;
        const bool done = Counted(got, asked, left, sourcePath);
        chunk.Write(buffer, static_cast<std::size_t>(before - left));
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
