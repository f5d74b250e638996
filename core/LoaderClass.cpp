/*
 * Builds the source of a Java class that reads the packed chunks and cuts the images out of them.
 * Begin clears the state and opens the read of chunk 1; AppendImage then adds a field to one
 * buffer and a cut line to another. AppendChunkEnd fills in the length that the chunk's read left
 * open, and AppendChunkStart opens the next read. Finish closes the last chunk, after which
 * WriteTo can put the pieces together. Calls must come in packing order, since lines are kept in
 * the order they arrive.
 */
#include "core/LoaderClass.h"

#include "core/JavaNames.h"
#include "core/LoaderOptions.h"
#include "core/LoaderText.h"
#include "core/OutputNames.h"
#include "core/Utf8.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace {

// The text as the body of a Java string literal in plain ASCII: every other
// character, and every quote, backslash or control character, as \uXXXX.
std::string StringLiteralBody(const std::string& utf8)
{
    std::string body;
    const auto escape = [&body](unsigned unit) {
        // An escape is six characters and a terminator; the mask below holds the number to four
        // hexadecimal digits.
        char text[8];
        std::snprintf(text, sizeof text, "\\u%04x", unit & 0xFFFFu);
        body += text;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        // A byte that does not decode becomes U+FFFD, and stepping over just that byte lets the
        // loop go on with the next.
        if (!c) {
            escape(0xFFFD);
            ++at;
        } else if (*c >= 0x10000) {
            escape(0xD800 + ((*c - 0x10000) >> 10));
            escape(0xDC00 + ((*c - 0x10000) & 0x3FF));
        } else if (*c < 0x20 || *c >= 0x7F || *c == '"' || *c == '\\') {
            escape(*c);
        } else {
            body += static_cast<char>(*c);
        }
    }
    return body;
}

std::string PackageOf(const std::string& className)
{
    // "com.example.Sprites" gives "com.example"; a name without a dot gives an empty package, for
    // which WriteTo leaves out the package line.
    const std::size_t dot = className.rfind('.');
    return dot == std::string::npos ? std::string() : className.substr(0, dot);
}

} // namespace

TLoaderClass::TLoaderClass(std::string className, std::string resourceFolder)
    : FClassName(std::move(className)), FResourceFolder(std::move(resourceFolder))
{
}

std::string TLoaderClass::SimpleName() const
{
    const std::size_t dot = FClassName.rfind('.');
    return dot == std::string::npos ? FClassName : FClassName.substr(dot + 1);
}

std::string TLoaderClass::FileName() const
{
    return SimpleName() + ".java";
}

void TLoaderClass::Begin()
{
    FFields.clear();
    FLoad.Clear();
    FImages = 0;
    // Chunk 1 is opened before any image is known, so even an empty run reads one chunk.
    FChunks = 1;
    AppendRead(1);
}

void TLoaderClass::AppendRead(std::int32_t chunkNo)
{
    // Only the first read declares the variable. Later ones set it to null first, so that the old
    // array can be collected before the next is allocated; otherwise both would have to fit in
    // memory at once.
    FLoad.Append(chunkNo == 1 ? "\t\tbyte[] chunk = read(owner, \""
                              : "\t\tchunk = null;\n\t\tchunk = read(owner, \"");
    FLoad.Append(ChunkResource(FResourceFolder, chunkNo) + "\", ");
    // The length is known only once the chunk is complete, so a slot under the chunk's number
    // holds its place until Fill.
    FLoad.AppendSlot(chunkNo);
    FLoad.Append(");\n");
}

void TLoaderClass::AppendChunkEnd(std::int32_t chunkNo, std::int64_t length)
{
    FLoad.Fill(chunkNo, length);
}

void TLoaderClass::AppendChunkStart(std::int32_t chunkNo)
{
    // Chunks are numbered from 1 upwards, so the latest number is also the count for the header
    // comment.
    FChunks = chunkNo;
    AppendRead(chunkNo);
}

void TLoaderClass::AppendImage(const std::string& fileName, std::int32_t chunkNo, std::int64_t offset,
                               std::int64_t length)
{
    const std::string base = BaseName(fileName);
    FFields += "\tpublic static Image img" + base + " = null;\n";
    // The field and the assignment use the base name as it stands, but the label uses javac's
    // spelling, so that an error message names the variable javac sees.
    const std::string label = StringLiteralBody("img" + JavacSpelling(base) + " in " + ChunkName(chunkNo));
    FLoad.Append("\t\timg" + base + " = cut(chunk, " + std::to_string(offset) + ", " +
                 std::to_string(length) + ", \"" + label + "\");\n");
    ++FImages;
}

void TLoaderClass::Finish(std::int32_t lastChunkNo, std::int64_t lastLength)
{
    // No AppendChunkEnd comes for the last chunk, so its slot is filled here; WriteTo must wait
    // for this.
    FLoad.Fill(lastChunkNo, lastLength);
}

void TLoaderClass::WriteTo(const TSink& sink) const
{
    // The text is often a temporary, so the sink must use or copy the bytes before it returns.
    const auto put = [&sink](const std::string& text) { sink(text.data(), text.size()); };
    const std::string name = SimpleName();
    const std::string package = PackageOf(FClassName);
    put("// Written by glimpak-pack with the chunk files beside it: " + std::to_string(FImages) +
        (FImages == 1 ? " image in " : " images in ") + std::to_string(FChunks) +
        (FChunks == 1 ? " chunk" : " chunks") +
        ".\n"
        "// Pack again rather than edit it: the offsets and lengths are those of the chunks.\n");
    if (!package.empty())
        put("package " + package + ";\n");
    put("\n"
        "import java.io.DataInputStream;\n"
        "import java.io.EOFException;\n"
        "import java.io.IOException;\n"
        "import java.io.InputStream;\n"
        "import javax.microedition.lcdui.Image;\n"
        "\n"
        "public final class " +
        name +
        "\n"
        "{\n");
    put(FFields);
    put("\n"
        "\tprivate " +
        name +
        "()\n"
        "\t{\n"
        "\t}\n"
        "\n"
        "\t// Loads every image. The chunk files are resources of owner's class,\n"
        "\t// any object of the application.\n"
        "\tpublic static void load(Object owner) throws IOException\n"
        "\t{\n");
    // The lines gathered for load go between its opening brace above and the closing one below.
    FLoad.WriteTo(sink);
    // In read, readFully ends in EOFException when the resource is too short, and the extra
    // in.read() notices one that is too long: with a length of 600, a 601st byte stops the load.
    // In cut, a RuntimeException from decoding becomes an IOException, so the caller of load meets
    // both kinds of failure as one type.
    put("\t}\n"
        "\n"
        "\t// The whole resource in an array of its exact length.\n"
        "\tprivate static byte[] read(Object owner, String name, int length) throws IOException\n"
        "\t{\n"
        "\t\tInputStream in = owner.getClass().getResourceAsStream(name);\n"
        "\t\tif (in == null)\n"
        "\t\t\tthrow new IOException(new StringBuffer(name).append(\" is missing\").toString());\n"
        "\t\ttry\n"
        "\t\t{\n"
        "\t\t\tbyte[] bytes = new byte[length];\n"
        "\t\t\tnew DataInputStream(in).readFully(bytes);\n"
        "\t\t\tif (in.read() != -1)\n"
        "\t\t\t\tthrow new IOException(new StringBuffer(name).append(\" is longer than \").append(length)\n"
        "\t\t\t\t\t.append(\" bytes: it is not the chunk this class was written for\").toString());\n"
        "\t\t\treturn bytes;\n"
        "\t\t}\n"
        "\t\tcatch (EOFException e)\n"
        "\t\t{\n"
        "\t\t\tthrow new IOException(new StringBuffer(name).append(\" is shorter than \").append(length)\n"
        "\t\t\t\t.append(\" bytes\").toString());\n"
        "\t\t}\n"
        "\t\tfinally\n"
        "\t\t{\n"
        "\t\t\tin.close();\n"
        "\t\t}\n"
        "\t}\n"
        "\n"
        "\tprivate static Image cut(byte[] chunk, int offset, int length, String image) throws IOException\n"
        "\t{\n"
        "\t\ttry\n"
        "\t\t{\n"
        "\t\t\treturn Image.createImage(chunk, offset, length);\n"
        "\t\t}\n"
        "\t\tcatch (RuntimeException e)\n"
        "\t\t{\n"
        "\t\t\tthrow new IOException(new StringBuffer(image).append(\" does not decode: "
        "\").append(e.toString())\n"
        "\t\t\t\t.toString());\n"
        "\t\t}\n"
        "\t}\n"
        "}\n");
}
