#pragma once

#include "core/ImageHead.h"
#include "core/LoaderCodeSize.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One form of the loader source a run writes beside its chunk files: the
// fragment to paste (LoaderText.h) or a class of its own (LoaderClass.h).
// The run calls Begin; for every file NoteHeader and AppendImage, preceded by
// AppendChunkEnd and AppendChunkStart whenever that file opens a new chunk;
// then Finish; then WriteTo. Lines end in "\n"; the run writes them as
// "\r\n". Each form's Java is a template, core/templates/*.java.in, that
// it fills (JavaTemplate.h). Another form (another language, another
// platform) is one more class behind this one and its template.
class TLoaderTemplate {
public:
    using TSink = std::function<void(const char* bytes, std::size_t size)>;

    virtual ~TLoaderTemplate() = default;

    // The name of the file in the output folder.
    virtual std::string FileName() const = 0;
    // How much of what javac allows its code takes, for the warning of too
    // many images.
    virtual const TLoaderCodeSize& CodeSize() const = 0;
    // Whether file names and the resource folder go into the text as they
    // are: then javac may refuse a name, and one that is not ASCII needs
    // "javac -encoding UTF-8". A form that spells its own has nothing to warn of.
    virtual bool WritesNamesAsGiven() const = 0;

    virtual void Begin() = 0;
    // The chunk being closed and its final length in bytes.
    virtual void AppendChunkEnd(std::int32_t chunkNo, std::int64_t length) = 0;
    virtual void AppendChunkStart(std::int32_t chunkNo) = 0;
    virtual void AppendImage(const std::string& fileName, std::int32_t chunkNo, std::int64_t offset,
                             std::int64_t length) = 0;
    // What the next image's head tells, before its AppendImage; nothing
    // when it tells no size or is not known.
    virtual void NoteHeader(const std::optional<TImageHeader>& /*header*/) {}
    virtual void Finish(std::int32_t lastChunkNo, std::int64_t lastLength) = 0;

    // The whole text, handed to the sink piece by piece in order.
    virtual void WriteTo(const TSink& sink) const = 0;
};
