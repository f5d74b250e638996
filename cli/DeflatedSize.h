#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The size of bytes once deflated as the jar tool stores a JAR entry: raw
// deflate (no zlib header), zlib's default level, window and memory level,
// which are what java.util.zip's Deflater gives ZipOutputStream. Debian's JDK
// deflates with the same zlib, so the sizes are those of the entries. An
// empty entry is stored: 0 bytes.
class TDeflatedSize {
public:
    TDeflatedSize();
    ~TDeflatedSize();
    TDeflatedSize(const TDeflatedSize&) = delete;
    TDeflatedSize& operator=(const TDeflatedSize&) = delete;

    void Add(const char* bytes, std::size_t size);
    // The deflated size of everything added; Add may not follow.
    std::int64_t Finish();
    // Ready for other bytes, as if new: cheaper than a new one, whose
    // memory the system must first hand over.
    void Reset();

private:
    struct TStream;
    void Run(bool finish);

    std::unique_ptr<TStream> FStream;
    std::int64_t FDeflated = 0;
    bool FAdded = false;
};
