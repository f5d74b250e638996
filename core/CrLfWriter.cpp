/*
 * Cuts text at its line feeds and copies the pieces, with a CR LF pair in place of each feed, into
 * a buffer that goes to the file when full. Nothing is flushed on destruction, so the caller must
 * end with Flush or the last bytes stay behind.
 */
#include "core/CrLfWriter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

} // namespace

TCrLfWriter::TCrLfWriter(TOutputFile& file) : FFile(file), FBuffer(new char[BufferSize]) {}

void TCrLfWriter::Put(const char* data, std::size_t length)
{
    const char* const end = data + length;
    while (data < end) {
        const auto* const feed = static_cast<const char*>(
            std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
        if (feed == nullptr) {
            PutRun(data, static_cast<std::size_t>(end - data));
            return;
        }
        PutRun(data, static_cast<std::size_t>(feed - data));
        PutRun("\r\n", 2);
        data = feed + 1;
    }
}

// Bytes without a line feed, as they are.
void TCrLfWriter::PutRun(const char* data, std::size_t length)
{
    while (length > 0) {
        // A full buffer is written only when more bytes come, and a CR LF pair may be split
        // between two writes.
        if (FUsed == BufferSize)
            Flush();
        const std::size_t part = std::min(length, BufferSize - FUsed);
        std::memcpy(FBuffer.get() + FUsed, data, part);
        FUsed += part;
        data += part;
        length -= part;
    }
}

void TCrLfWriter::Flush()
{
    FFile.Write(FBuffer.get(), FUsed);
    FUsed = 0;
}
