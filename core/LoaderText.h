#pragma once

#include "OutputNames.h"
#include "PiecedText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// "ByteImage_<n>"
std::string ArrayName(std::int32_t chunkNo);
// The part of a file name before its first "." ("title.bg.png" gives "title");
// empty when the name has no dot at all.
std::string BaseName(const std::string& fileName);
// The same part, as a view into the name.
std::string_view BaseNameView(std::string_view fileName);

// Builds the Java fragment that loads every chunk as a class-path resource and
// cuts each image out of it. Lines end in "\n"; the caller writes them as
// "\r\n". File names go in byte for byte, unescaped.
//
// Each chunk's array is sized to the chunk's exact length and filled with
// DataInputStream.readFully: one read() may return fewer bytes than asked
// for (a compressed JAR entry does, so do many phones), and a resource that
// is shorter than its array then fails loudly instead of leaving zeros.
class TLoaderText {
public:
    using TSink = std::function<void(const char* bytes, std::size_t size)>;

    void Begin();
    // The chunk being closed and its final length in bytes.
    void AppendChunkEnd(std::int32_t chunkNo, std::int64_t length);
    void AppendChunkStart(std::int32_t chunkNo);
    void AppendImage(const std::string& fileName, std::int32_t chunkNo, std::int64_t offset,
                     std::int64_t length);
    void Finish(std::int32_t lastChunkNo, std::int64_t lastLength);

    // The whole text, handed to the sink piece by piece in order.
    void WriteTo(const TSink& sink) const;
    std::string Compose() const;

private:
    // A chunk's loading lines are written before its length is known; the
    // length goes in at FCode[At] when the text is written out.
    struct TLengthSlot {
        std::int32_t ChunkNo;
        std::size_t At;
        std::int64_t Length;
    };

    void AppendLoading(std::int32_t chunkNo);
    void SetChunkLength(std::int32_t chunkNo, std::int64_t length);

    TPiecedText FDeclarations;
    TPiecedText FCode;
    std::vector<TLengthSlot> FLengthSlots; // in the order of At
};
