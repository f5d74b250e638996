#include "LoaderCodeSize.h"

std::int64_t LoaderCodeBound(std::int64_t images, std::int64_t chunks)
{
    return TLoaderCodeSize::Frame + images * TLoaderCodeSize::PerImage +
           (chunks - 1) * TLoaderCodeSize::PerChunk;
}

std::int64_t MaxLoaderImages(std::int64_t chunks)
{
    return (TLoaderCodeSize::MethodLimit - LoaderCodeBound(0, chunks)) / TLoaderCodeSize::PerImage;
}
