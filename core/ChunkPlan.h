#pragma once

#include <cstdint>
#include <vector>

// The limit in bytes of a chunk size in kilobytes, as the size field gives it.
std::int64_t ChunkLimit(std::int32_t kilobytes);

// Where one file lands: its chunk (from 1), its offset in that chunk and its
// length.
struct TPlacement {
    std::int32_t Chunk = 1;
    std::int64_t Offset = 0;
    std::int64_t Length = 0;

    friend bool operator==(const TPlacement&, const TPlacement&) = default;
};

// The chunk rule, one file at a time: a file whose addition would take the
// current chunk strictly past the limit opens the next chunk. The run feeds it
// each file's size as the file is opened, so the rule and a dry run agree.
class TChunker {
public:
    TPlacement Place(std::int64_t length, std::int64_t limit);
    // True when the file just placed opened a new chunk.
    bool OpenedChunk() const { return FOpened; }
    std::int32_t ChunkNo() const { return FChunkNo; }
    // Bytes in the current chunk.
    std::int64_t ChunkLength() const { return FRunningTotal; }
    // When the file just placed opened a new chunk: the final length of the
    // chunk before it.
    std::int64_t ClosedLength() const { return FClosedLength; }

private:
    std::int32_t FChunkNo = 1;
    std::int64_t FRunningTotal = 0;
    std::int64_t FClosedLength = 0;
    bool FOpened = false;
};

// A whole run planned in advance from the files' sizes.
struct TChunkPlan {
    std::vector<TPlacement> Files;
    std::vector<std::int64_t> ChunkLengths; // [0] is chunk 1, which always exists
};

TChunkPlan PlanChunks(const std::vector<std::int64_t>& lengths, std::int64_t limit);
