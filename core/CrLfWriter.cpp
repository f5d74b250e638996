#include "core/CrLfWriter.h"

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

} // namespace

TCrLfWriter::TCrLfWriter(TOutputFile& file) : FFile(file), FBuffer(new char[BufferSize]) {}

void TCrLfWriter::Put(const char* data, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        // Room for a line end's two bytes.
        if (FUsed + 2 > BufferSize)
            Flush();
        if (data[i] == '\n')
            FBuffer[FUsed++] = '\r';
        FBuffer[FUsed++] = data[i];
    }
}

void TCrLfWriter::Flush()
{
    FFile.Write(FBuffer.get(), FUsed);
    FUsed = 0;
}
