#pragma once

#include "core/Disk.h"

#include <cstddef>
#include <memory>
#include <string>

// Compares bytes given piece by piece with a file's, read from its start
// through a buffer of fixed size, made at the first bytes: whether a file
// about to be written would come out as it is.
class TFileComparison {
public:
    explicit TFileComparison(Disk::THandle file);

    // Takes the other's file and starts again, keeping the buffer.
    void Restart(TFileComparison&& other);
    void Put(const char* data, std::size_t length);
    // Counts as differing from here on.
    void Differ() { FMatching = false; }
    // Every byte put matched so far.
    bool Matching() const { return FMatching; }
    // Every byte matched and the file has none more.
    bool Same();

private:
    Disk::THandle FFile;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FHeld = 0;
    std::size_t FUsed = 0;
    bool FMatching = true;
};

// The comparison with the regular file of the name; nothing matches where
// there is none.
TFileComparison CompareWithFileAt(const Disk::THandle& folder, const std::string& name);
