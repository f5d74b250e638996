#pragma once

#include "core/ImageFindings.h"
#include "core/LoaderTemplate.h"
#include "core/OutputNames.h"
#include "core/PiecedText.h"
#include "core/SlottedText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "ByteImage_<n>"
std::string ArrayName(std::int32_t chunkNo);
// The part of a file name before its first "." ("title.bg.png" gives "title");
// empty when the name has no dot at all.
std::string BaseName(const std::string& fileName);
// The same part, as a view into the name.
std::string_view BaseNameView(std::string_view fileName);

// The fragment: Java lines to paste into an instance method, which load
// every chunk as a class-path resource and cut each image out of it. File
// names go in byte for byte, unescaped.
//
// Each chunk's array is sized to the chunk's exact length and filled with
// DataInputStream.readFully: one read() may return fewer bytes than asked
// for (a compressed JAR entry does, so do many phones), and a resource that
// is shorter than its array then fails loudly instead of leaving zeros.
class TLoaderText : public TLoaderTemplate {
public:
    // The JAR folder of the chunks, "/" or "/FOLDER". An image whose header
    // gives a decoded size above the heap budget gets a line of its own: a
    // try that turns the OutOfMemoryError of cutting it into an IOException
    // naming it and that size, which the fragment's catch prints.
    explicit TLoaderText(std::string resourceFolder = "/", std::int64_t heapBudgetKb = DefaultHeapBudgetKb);

    std::string FileName() const override { return TextFileName; }
    const TLoaderCodeSize& CodeSize() const override;
    bool WritesNamesAsGiven() const override { return true; }

    void Begin() override;
    void AppendChunkEnd(std::int32_t chunkNo, std::int64_t length) override;
    void AppendChunkStart(std::int32_t chunkNo) override;
    void AppendImage(const std::string& fileName, std::int32_t chunkNo, std::int64_t offset,
                     std::int64_t length) override;
    void NoteHeader(const std::optional<TImageHeader>& header) override { FNextHeader = header; }
    void Finish(std::int32_t lastChunkNo, std::int64_t lastLength) override;

    void WriteTo(const TSink& sink) const override;
    std::string Compose() const;

private:
    void AppendLoading(std::int32_t chunkNo);
    // A section whose one field is the chunk's array: its end, or the last.
    void AppendArrayEnd(std::string_view section, std::int32_t chunkNo);
    void AppendGuardedImage(std::string_view base, std::int32_t chunkNo, std::int64_t offset,
                            std::int64_t length, const TImageHeader& header);

    std::string FResourceFolder;
    std::int64_t FHeapBudgetKb;
    std::optional<TImageHeader> FNextHeader;
    TPiecedText FDeclarations;
    // A chunk's loading lines are written before its length is known.
    TSlottedText FCode;
};
