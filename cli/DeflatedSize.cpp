/*
 * Counts the bytes raw deflate makes of its input and throws the output itself away. Add hands the
 * input to zlib in pieces, Run lets zlib write over one scratch buffer again and again while
 * summing what landed there, and Finish ends the stream and gives the sum. After Finish, Reset
 * must come before other bytes are added.
 */
#include "cli/DeflatedSize.h"

#include <algorithm>
#include <new>
#include <zlib.h>

struct TDeflatedSize::TStream {
    z_stream Z{};
    unsigned char Out[64 * 1024];
};

// The output buffer is left as the system hands it over: only its count matters.
TDeflatedSize::TDeflatedSize() : FStream(std::make_unique_for_overwrite<TStream>())
{
    if (deflateInit2(&FStream->Z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::bad_alloc();
}

TDeflatedSize::~TDeflatedSize()
{
    deflateEnd(&FStream->Z);
}

void TDeflatedSize::Run(bool finish)
{
    z_stream& z = FStream->Z;
    for (;;) {
        z.next_out = FStream->Out;
        z.avail_out = sizeof FStream->Out;
        const int result = deflate(&z, finish ? Z_FINISH : Z_NO_FLUSH);
        FDeflated += static_cast<std::int64_t>(sizeof FStream->Out - z.avail_out);
        // A full buffer may mean that zlib holds more output, so without finish the loop ends only
        // once the input is used up and room is left.
        if (finish ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0)
            return;
    }
}

void TDeflatedSize::Add(const char* bytes, std::size_t size)
{
    z_stream& z = FStream->Z;
    FAdded = FAdded || size > 0;
    while (size > 0) {
        // zlib counts its input in a uInt, narrower than size_t on 64-bit systems: 2.5 GiB goes in
        // as 1, 1 and 0.5 GiB.
        const auto part = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        z.avail_in = part;
        Run(false);
        bytes += part;
        size -= part;
    }
}

std::int64_t TDeflatedSize::Finish()
{
    // jar stores an empty entry, 0 bytes, where deflate would give 2.
    if (!FAdded)
        return 0;
    FStream->Z.avail_in = 0;
    Run(true);
    return FDeflated;
}

void TDeflatedSize::Reset()
{
    deflateReset(&FStream->Z);
    FDeflated = 0;
    FAdded = false;
}
