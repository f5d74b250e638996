#include "OutputNames.h"

std::string ChunkName(std::int32_t chunkNo)
{
    return "MixImage_" + std::to_string(chunkNo) + ".dat";
}
