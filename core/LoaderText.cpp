#include "LoaderText.h"

std::string ArrayName(std::int32_t chunkNo)
{
    return "ByteImage_" + std::to_string(chunkNo);
}

std::string BaseName(const std::string& fileName)
{
    const std::size_t dot = fileName.find('.');
    return dot == std::string::npos ? std::string() : fileName.substr(0, dot);
}

void TLoaderText::Begin()
{
    FDeclarations.clear();
    FCode = "InputStream is = null;\n"
            "try\n"
            "{";
    FLengthSlots.clear();
    AppendLoading(1);
}

void TLoaderText::AppendChunkEnd(std::int32_t chunkNo, std::int64_t length)
{
    SetChunkLength(chunkNo, length);
    FCode += "\t" + ArrayName(chunkNo) + " = null;\n";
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
    FCode += "\n\tis = getClass().getResourceAsStream(\"/" + ChunkName(chunkNo) + "\");\n"
             "\tbyte[] " + array + " = new byte[";
    FLengthSlots.push_back({chunkNo, FCode.size(), 0});
    FCode += "];\n"
             "\tnew java.io.DataInputStream(is).readFully(" + array + ");\n"
             "\tis.close();\n"
             "\n";
}

void TLoaderText::SetChunkLength(std::int32_t chunkNo, std::int64_t length)
{
    // The chunk being closed is nearly always the last one opened.
    for (auto slot = FLengthSlots.rbegin(); slot != FLengthSlots.rend(); ++slot)
        if (slot->ChunkNo == chunkNo) {
            slot->Length = length;
            return;
        }
}

void TLoaderText::AppendImage(const std::string& fileName, std::int32_t chunkNo,
                              std::int64_t offset, std::int64_t length)
{
    const std::string base = BaseName(fileName);
    FDeclarations += "Image img" + base + ";\n";
    FCode += "\timg" + base + " = Image.createImage(" + ArrayName(chunkNo) + ", " +
             std::to_string(offset) + ", " + std::to_string(length) + ");\n";
}

void TLoaderText::Finish(std::int32_t lastChunkNo, std::int64_t lastLength)
{
    SetChunkLength(lastChunkNo, lastLength);
    FCode += "\n\t" + ArrayName(lastChunkNo) + " = null;\n"
             "}catch(Exception e) { System.out.println(e); }\n"
             "finally\n"
             "{\n"
             "\ttry\n"
             "\t{\n"
             "\t\tif(is != null)\n"
             "\t\t\tis.close();\n"
             "\t}catch(Exception e){}\n"
             "}";
}

void TLoaderText::WriteTo(const TSink& sink) const
{
    sink(FDeclarations.data(), FDeclarations.size());
    sink("\n", 1);
    std::size_t written = 0;
    for (const TLengthSlot& slot : FLengthSlots) {
        sink(FCode.data() + written, slot.At - written);
        const std::string length = std::to_string(slot.Length);
        sink(length.data(), length.size());
        written = slot.At;
    }
    sink(FCode.data() + written, FCode.size() - written);
    sink("\n", 1);
}

std::string TLoaderText::Compose() const
{
    std::string text;
    text.reserve(FDeclarations.size() + FCode.size() + 2 + FLengthSlots.size() * 8);
    WriteTo([&text](const char* bytes, std::size_t size) { text.append(bytes, size); });
    return text;
}
