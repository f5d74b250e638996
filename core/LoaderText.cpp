#include "core/LoaderText.h"

#include "core/JavaNames.h"
#include "core/LoaderOptions.h"

#include <charconv>
#include <utility>

namespace {

void AppendNumber(TSlottedText& text, std::int64_t number)
{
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

std::string_view BaseNameView(std::string_view fileName)
{
    const std::size_t dot = fileName.find('.');
    return dot == std::string_view::npos ? std::string_view() : fileName.substr(0, dot);
}

TLoaderText::TLoaderText(std::string resourceFolder, std::int64_t heapBudgetKb)
    : FResourceFolder(std::move(resourceFolder)), FHeapBudgetKb(heapBudgetKb)
{
}

void TLoaderText::Begin()
{
    FDeclarations.Clear();
    FCode.Clear();
    FCode.Append("InputStream is = null;\n"
                 "try\n"
                 "{");
    AppendLoading(1);
}

void TLoaderText::AppendChunkEnd(std::int32_t chunkNo, std::int64_t length)
{
    FCode.Fill(chunkNo, length);
    FCode.Append("\t" + ArrayName(chunkNo) + " = null;\n");
}

void TLoaderText::AppendChunkStart(std::int32_t chunkNo)
{
    AppendLoading(chunkNo);
}

// The lines that open a chunk's resource and read it whole; the header's
// for chunk 1, a chunk start's for the others. Both begin with a line feed:
// the one closing the header's brace line, the empty line before a chunk.
void TLoaderText::AppendLoading(std::int32_t chunkNo)
{
    const std::string array = ArrayName(chunkNo);
    FCode.Append("\n\tis = getClass().getResourceAsStream(\"" + ChunkResource(FResourceFolder, chunkNo) +
                 "\");\n"
                 "\tbyte[] " +
                 array + " = new byte[");
    FCode.AppendSlot(chunkNo);
    FCode.Append("];\n"
                 "\tnew java.io.DataInputStream(is).readFully(" +
                 array +
                 ");\n"
                 "\tis.close();\n"
                 "\n");
}

void TLoaderText::AppendImage(const std::string& fileName, std::int32_t chunkNo, std::int64_t offset,
                              std::int64_t length)
{
    // Piece by piece: a run of many files makes these lines by the million.
    const std::string_view base = BaseNameView(fileName);
    FDeclarations.Append("Image img");
    FDeclarations.Append(base);
    FDeclarations.Append(";\n");
    const std::optional<TImageHeader> header = std::exchange(FNextHeader, std::nullopt);
    if (header && header->DecodedBytes(32) > FHeapBudgetKb * 1024) {
        AppendGuardedImage(base, chunkNo, offset, length, *header);
        return;
    }
    FCode.Append("\timg");
    FCode.Append(base);
    FCode.Append(" = Image.createImage(ByteImage_");
    AppendNumber(FCode, chunkNo);
    FCode.Append(", ");
    AppendNumber(FCode, offset);
    FCode.Append(", ");
    AppendNumber(FCode, length);
    FCode.Append(");\n");
}

void TLoaderText::AppendGuardedImage(std::string_view base, std::int32_t chunkNo, std::int64_t offset,
                                     std::int64_t length, const TImageHeader& header)
{
    const std::string image = "img" + std::string(base);
    FCode.Append("\ttry { " + image + " = Image.createImage(" + ArrayName(chunkNo) + ", " +
                 std::to_string(offset) + ", " + std::to_string(length) +
                 "); }\n"
                 "\tcatch(OutOfMemoryError e) { throw new java.io.IOException(\"" +
                 JavaStringLiteralBody(image + " in " + ChunkName(chunkNo) +
                                       " does not fit in the heap: " + std::to_string(header.Width) + "x" +
                                       std::to_string(header.Height) + " pixels take " +
                                       std::to_string(header.DecodedBytes(32)) + " bytes decoded") +
                 "\"); }\n");
}

void TLoaderText::Finish(std::int32_t lastChunkNo, std::int64_t lastLength)
{
    FCode.Fill(lastChunkNo, lastLength);
    FCode.Append("\n\t" + ArrayName(lastChunkNo) +
                 " = null;\n"
                 "}catch(Exception e) { System.out.println(e); }\n"
                 "finally\n"
                 "{\n"
                 "\ttry\n"
                 "\t{\n"
                 "\t\tif(is != null)\n"
                 "\t\t\tis.close();\n"
                 "\t}catch(Exception e){}\n"
                 "}");
}

void TLoaderText::WriteTo(const TSink& sink) const
{
    FDeclarations.WriteRange(0, FDeclarations.Size(), sink);
    sink("\n", 1);
    FCode.WriteTo(sink);
    sink("\n", 1);
}

std::string TLoaderText::Compose() const
{
    std::string text;
    text.reserve(FDeclarations.Size() + FCode.Size() + 2);
    WriteTo([&text](const char* bytes, std::size_t size) { text.append(bytes, size); });
    return text;
}
