#pragma once

#include "core/LoaderTemplate.h"
#include "core/SlottedText.h"

#include <cstdint>
#include <string>

// A complete Java class for a MIDP application, NAME.java: one public static
// Image field per image, null until load(owner) reads every chunk through
// owner's class and cuts the images out. A missing chunk, one shorter or
// longer than packed, and an image that does not decode each stop the load
// with an IOException that names the chunk or the image; every stream is
// closed. The class uses no class literal, no string concatenation and
// nothing beyond CLDC 1.1 and MIDP 2.0, so that it still verifies on old
// phones once preverified for them.
class TLoaderClass : public TLoaderTemplate {
public:
    // The class name, its package before it ("com.example.Sprites"), and the
    // JAR folder of the chunks ("/" or "/FOLDER").
    TLoaderClass(std::string className, std::string resourceFolder);

    std::string FileName() const override;
    TLoaderLayout Layout() const override { return TLoaderLayout::Class; }

    void Begin() override;
    void AppendChunkEnd(std::int32_t chunkNo, std::int64_t length) override;
    void AppendChunkStart(std::int32_t chunkNo) override;
    void AppendImage(const std::string& fileName, std::int32_t chunkNo, std::int64_t offset,
                     std::int64_t length) override;
    void Finish(std::int32_t lastChunkNo, std::int64_t lastLength) override;

    void WriteTo(const TSink& sink) const override;

private:
    std::string SimpleName() const;
    void AppendRead(std::int32_t chunkNo);

    std::string FClassName;
    std::string FResourceFolder;
    std::string FFields;
    TSlottedText FLoad; // a chunk's read names its length before it is known
    std::int64_t FImages = 0;
    std::int32_t FChunks = 0;
};
