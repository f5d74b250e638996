/*
 * Turns kilobytes into bytes, multiplying in 64 bits against overflow.
 */
#include "Packing.h"


std::int64_t ChunkLimit(std::int32_t chunkSize)
{
    return std::int64_t{chunkSize} * 1024;
}
