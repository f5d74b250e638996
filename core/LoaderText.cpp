/*
 * Writes the Java fragment to paste, by filling the sections of one template. Two texts grow side
 * by side, the image declarations and the loading code, and WriteTo puts the first before the
 * second. A chunk's length stands in the code before its images do but is known only when the
 * chunk closes, so AppendLoading leaves a slot under the chunk's number and AppendChunkEnd, or
 * Finish for the last chunk, fills it. Begin must come first: it empties both texts and opens
 * chunk 1.
 */
#include "core/LoaderText.h"

#include "core/FragmentCodeSize.h"
#include "core/JavaNames.h"
#include "core/JavaTemplate.h"
#include "core/LoaderOptions.h"
#include "core/templates/Fragment.java.in.h"

#include <charconv>
#include <utility>

namespace {

const TJavaTemplate& Fragment()
{
    // Built on first use and then shared by all loaders, which only read it.
    static const TJavaTemplate fragment(FragmentTemplate);
    return fragment;
}

// Writes a section into the text, each field's value from value(name).
template <typename TValue> void Put(TSlottedText& text, std::string_view section, const TValue& value)
{
    // Render passes the fixed text to the first callback and asks value for each field. Value gets
    // only the field's name and appends the text itself, which is why the callers write to the
    // same text they pass here.
    Fragment().Section(section).Render([&text](std::string_view literal) { text.Append(literal); }, value);
}

void AppendNumber(TSlottedText& text, std::int64_t number)
{
    // The longest 64-bit number takes 20 characters with its sign, so the conversion cannot run
    // out of room and its error code is not looked at.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

} // namespace

std::string ArrayName(std::int32_t chunkNo)
{
    return "ByteImage_" + std::to_string(chunkNo);
}

std::string BaseName(const std::string& fileName)
{
    return std::string(BaseNameView(fileName));
}

// Cuts at the first dot, not the last: "a.b.png" gives "a". Without a dot, or with one in front,
// the result is empty. The view points into the argument and must not outlive it.
std::string_view BaseNameView(std::string_view fileName)
{
    const std::size_t dot = fileName.find('.');
    return dot == std::string_view::npos ? std::string_view() : fileName.substr(0, dot);
}

TLoaderText::TLoaderText(std::string resourceFolder, std::int64_t heapBudgetKb)
    : FResourceFolder(std::move(resourceFolder)), FHeapBudgetKb(heapBudgetKb)
{
}

// Returns a reference to one object shared by every fragment loader, so it stays valid after the
// loader is gone.
const TLoaderCodeSize& TLoaderText::CodeSize() const
{
    // Pasted into a method, its images are that method's locals.
    static const TFragmentCodeSize inPlace(false);
    return inPlace;
}

void TLoaderText::Begin()
{
    FDeclarations.Clear();
    FCode.Clear();
    // This section has no fields to fill, so any name that turns up in it goes straight to
    // UnknownTemplateField.
    Put(FCode, "begin", UnknownTemplateField);
    AppendLoading(1);
}

void TLoaderText::AppendChunkEnd(std::int32_t chunkNo, std::int64_t length)
{
    // Fills the slot that AppendLoading left under the same number, then writes the lines that end
    // this chunk's array. The next chunk is opened separately, by AppendChunkStart.
    FCode.Fill(chunkNo, length);
    AppendArrayEnd("chunk end", chunkNo);
}

void TLoaderText::AppendChunkStart(std::int32_t chunkNo)
{
    AppendLoading(chunkNo);
}

// The lines that open a chunk's resource and read it whole; its length is
// filled in once the chunk is closed.
void TLoaderText::AppendLoading(std::int32_t chunkNo)
{
    // The array name is made from the chunk number alone, so the lines that read, cut and end a
    // chunk agree on it without any stored state.
    const std::string array = ArrayName(chunkNo);
    const std::string resource = ChunkResource(FResourceFolder, chunkNo);
    Put(FCode, "loading", [&](std::string_view field) {
        if (field == "resource")
            FCode.Append(resource);
        else if (field == "array")
            FCode.Append(array);
        else if (field == "length")
            FCode.AppendSlot(chunkNo);
        else
            UnknownTemplateField(field);
    });
}

void TLoaderText::AppendArrayEnd(std::string_view section, std::int32_t chunkNo)
{
    const std::string array = ArrayName(chunkNo);
    Put(FCode, section, [&](std::string_view field) {
        if (field != "array")
            UnknownTemplateField(field);
        FCode.Append(array);
    });
}

// Adds to both texts: a declaration for every image, and either the plain or the guarded cutting
// lines to the code.
void TLoaderText::AppendImage(const std::string& fileName, std::int32_t chunkNo, std::int64_t offset,
                              std::int64_t length)
{
    // Piece by piece: a run of many files makes these lines by the million.
    const std::string_view base = BaseNameView(fileName);
    Fragment()
        .Section("declaration")
        .Render([this](std::string_view literal) { FDeclarations.Append(literal); },
                [this, base](std::string_view field) {
                    if (field != "base")
                        UnknownTemplateField(field);
                    FDeclarations.Append(base);
                });
    // Taking the header also clears it, so it counts for this image only; the next one has none
    // unless NoteHeader is called again.
    const std::optional<TImageHeader> header = std::exchange(FNextHeader, std::nullopt);
    // Exactly the budget still counts as fitting: at 100 KB, 102,400 decoded bytes get the plain
    // lines and 102,401 the guarded ones. An image without a known header gets the plain lines.
    if (header && header->DecodedBytes(32) > FHeapBudgetKb * 1024) {
        AppendGuardedImage(base, chunkNo, offset, length, *header);
        return;
    }
    Put(FCode, "image", [&](std::string_view field) {
        if (field == "base")
            FCode.Append(base);
        else if (field == "chunk")
            AppendNumber(FCode, chunkNo);
        else if (field == "offset")
            AppendNumber(FCode, offset);
        else if (field == "length")
            AppendNumber(FCode, length);
        else
            UnknownTemplateField(field);
    });
}

void TLoaderText::AppendGuardedImage(std::string_view base, std::int32_t chunkNo, std::int64_t offset,
                                     std::int64_t length, const TImageHeader& header)
{
    const std::string image = "img" + std::string(base);
    // The whole message is put together now, size and byte count included, so the Java code has
    // nothing to compute when it reports the failure. It goes through JavaStringLiteralBody
    // because it will stand inside a Java string, while the image field takes the name as it is.
    const std::string message = JavaStringLiteralBody(
        image + " in " + ChunkName(chunkNo) + " does not fit in the heap: " + std::to_string(header.Width) +
        "x" + std::to_string(header.Height) + " pixels take " + std::to_string(header.DecodedBytes(32)) +
        " bytes decoded");
    Put(FCode, "guarded image", [&](std::string_view field) {
        if (field == "image")
            FCode.Append(image);
        else if (field == "array")
            FCode.Append(ArrayName(chunkNo));
        else if (field == "offset")
            AppendNumber(FCode, offset);
        else if (field == "length")
            AppendNumber(FCode, length);
        else if (field == "message")
            FCode.Append(message);
        else
            UnknownTemplateField(field);
    });
}

void TLoaderText::Finish(std::int32_t lastChunkNo, std::int64_t lastLength)
{
    // The last chunk gets no AppendChunkEnd, so its length has to be filled in here; the "finish"
    // section then takes the place of "chunk end".
    FCode.Fill(lastChunkNo, lastLength);
    AppendArrayEnd("finish", lastChunkNo);
}

void TLoaderText::WriteTo(const TSink& sink) const
{
    // The declarations, a blank line, the code.
    FDeclarations.WriteRange(0, FDeclarations.Size(), sink);
    // This single line end makes the blank line, as the declarations already end their own lines.
    sink("\n", 1);
    FCode.WriteTo(sink);
}

std::string TLoaderText::Compose() const
{
    std::string text;
    // The extra byte is for the line end that WriteTo puts between the two texts.
    text.reserve(FDeclarations.Size() + FCode.Size() + 1);
    WriteTo([&text](const char* bytes, std::size_t size) { text.append(bytes, size); });
    return text;
}
