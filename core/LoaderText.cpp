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
            "{\n"
            "\tis = getClass().getResourceAsStream(\"/MixImage_1.dat\");\n"
            "\tbyte[] ByteImage_1 = new byte[is.available()];\n"
            "\tis.read(ByteImage_1);\n"
            "\tis.close();\n"
            "\n";
}

void TLoaderText::AppendChunkEnd(std::int32_t chunkNo, std::int64_t /*length*/)
{
    FCode += "\t" + ArrayName(chunkNo) + " = null;\n";
}

void TLoaderText::AppendChunkStart(std::int32_t chunkNo)
{
    const std::string array = ArrayName(chunkNo);
    FCode += "\n\tis = getClass().getResourceAsStream(\"/" + ChunkName(chunkNo) + "\");\n"
             "\tbyte[] " + array + " = new byte[is.available()];\n"
             "\tis.read(" + array + ");\n"
             "\tis.close();\n"
             "\n";
}

void TLoaderText::AppendImage(const std::string& fileName, std::int32_t chunkNo,
                              std::int64_t offset, std::int64_t length)
{
    const std::string base = BaseName(fileName);
    FDeclarations += "Image img" + base + ";\n";
    FCode += "\timg" + base + " = Image.createImage(" + ArrayName(chunkNo) + ", " +
             std::to_string(offset) + ", " + std::to_string(length) + ");\n";
}

void TLoaderText::Finish(std::int32_t lastChunkNo, std::int64_t /*lastLength*/)
{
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

std::string TLoaderText::Compose() const
{
    return FDeclarations + "\n" + FCode + "\n";
}
