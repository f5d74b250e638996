#pragma once

#include "OutputNames.h"

#include <cstdint>
#include <string>

// "ByteImage_<n>"
std::string ArrayName(std::int32_t chunkNo);
// The part of a file name before its first "." ("title.bg.png" gives "title");
// empty when the name has no dot at all.
std::string BaseName(const std::string& fileName);

// Builds the Java fragment that loads every chunk as a class-path resource and
// cuts each image out of it. Lines end in "\n"; the caller writes them as
// "\r\n". File names go in byte for byte, unescaped.
class TLoaderText {
public:
    void Begin();
    // The chunk being closed and its final length in bytes.
    void AppendChunkEnd(std::int32_t chunkNo, std::int64_t length);
    void AppendChunkStart(std::int32_t chunkNo);
    void AppendImage(const std::string& fileName, std::int32_t chunkNo, std::int64_t offset,
                     std::int64_t length);
    void Finish(std::int32_t lastChunkNo, std::int64_t lastLength);
    std::string Compose() const;

private:
    std::string FDeclarations;
    std::string FCode;
};
