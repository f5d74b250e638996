#pragma once

#include "core/ClassParts.h"
#include "core/JavaNames.h"
#include "core/LoaderTemplate.h"
#include "core/SlottedText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The type the class text names by that simple name ("Image" gives
// "javax.microedition.lcdui.Image"); nullptr for one it does not name. A
// class of that name would hide it.
const char* UsedTypeNamed(std::string_view simpleName);

// A complete Java class for a MIDP application, NAME.java: one public static
// Image field per image, spelled by TClassIdentifiers, null until load(owner)
// reads every chunk through owner's class and cuts the images out. A missing
// chunk, one shorter or longer than packed, an image that does not decode and
// one the heap cannot hold each stop the load with an IOException that names
// the chunk or the image; every stream is closed. The class uses no class
// literal, no string concatenation and nothing beyond CLDC 1.1 and MIDP 2.0,
// so that it still verifies on old phones once preverified for them. The
// source is ASCII: it compiles under any -encoding.
//
// load(owner) calls the parts load1, load2, ... in order, each one method of
// at most ClassPartCodeLimit bytes of code, so that any number of images
// compiles; per image the class spends one instruction of 9 bytes at most
// and three constant pool entries, its field's.
class TLoaderClass : public TLoaderTemplate {
public:
    // The class name, its package before it ("com.example.Sprites"), and the
    // JAR folder of the chunks ("/" or "/FOLDER").
    TLoaderClass(std::string className, std::string resourceFolder);

    std::string FileName() const override;
    const TLoaderCodeSize& CodeSize() const override;
    bool WritesNamesAsGiven() const override { return false; }

    void Begin() override;
    void AppendChunkEnd(std::int32_t chunkNo, std::int64_t length) override;
    void AppendChunkStart(std::int32_t chunkNo) override;
    void AppendImage(const std::string& fileName, std::int32_t chunkNo, std::int64_t offset,
                     std::int64_t length) override;
    void Finish(std::int32_t lastChunkNo, std::int64_t lastLength) override;

    void WriteTo(const TSink& sink) const override;

private:
    // One method of the load: the names of its images, in a string literal
    // for the messages, and its lines.
    struct TPart {
        std::string Names;
        TSlottedText Lines;
    };

    std::string SimpleName() const;
    void AppendRead(std::int32_t chunkNo);
    // The part the next lines go to, a new one when they would not fit.
    TPart& PartFor(std::int64_t code, std::int64_t namesLength);

    std::string FClassName;
    std::string FResourceFolder;
    TClassIdentifiers FIdentifiers;
    std::string FFields;
    std::vector<TPart> FParts;
    TClassParts FCut;
    std::size_t FReadPart = 0; // the part holding the open chunk's read, whose length comes later
    std::int64_t FImages = 0;
    std::int32_t FChunks = 0;
};
