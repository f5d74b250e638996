/*
 * Checks bytes handed over in pieces against a file, refilling one buffer from disk whenever it is
 * used up. A mismatch, a failed read or an early end clears one flag, and later pieces are then
 * skipped until a restart. The final check reads on from the file, so it comes after the last
 * piece.
 */
#include "core/FileComparison.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr std::size_t Block = std::size_t{256} << 10;

} // namespace

TFileComparison::TFileComparison(Disk::THandle file) : FFile(std::move(file)), FMatching(FFile.IsOpen()) {}

void TFileComparison::Restart(TFileComparison&& other)
{
    FFile = std::move(other.FFile);
    // Equal counts make the next Put read afresh, so bytes the kept buffer holds from the former
    // file are not compared.
    FHeld = 0;
    FUsed = 0;
    FMatching = FFile.IsOpen();
}

void TFileComparison::Put(const char* data, std::size_t length)
{
    while (FMatching && length > 0) {
        if (!FBuffer)
            FBuffer.reset(new (std::nothrow) char[Block]);
        if (!FBuffer) {
            FMatching = false;
            return;
        }
        if (FUsed == FHeld) {
            FUsed = 0;
            FHeld = 0;
            if (!Disk::Read(FFile, FBuffer.get(), Block, FHeld).Ok() || FHeld == 0) {
                FMatching = false;
                return;
            }
        }
        const std::size_t step = std::min(length, FHeld - FUsed);
        FMatching = std::memcmp(FBuffer.get() + FUsed, data, step) == 0;
        FUsed += step;
        data += step;
        length -= step;
    }
}

bool TFileComparison::Same()
{
    // Bytes read but not compared mean a longer file: 11 held and 5 used give false without
    // another read.
    if (!FMatching || FUsed < FHeld)
        return false;
    std::size_t more = 0;
    char probe = 0;
    return Disk::Read(FFile, &probe, 1, more).Ok() && more == 0;
}

TFileComparison CompareWithFileAt(const Disk::THandle& folder, const std::string& name)
{
    Disk::THandle file;
    Disk::TEntry entry;
    if (!Disk::OpenForReadingAt(folder, name, file, entry).Ok() || entry.Kind != Disk::TKind::File)
        file = Disk::THandle();
    return TFileComparison(std::move(file));
}
