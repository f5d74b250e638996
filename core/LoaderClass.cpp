#include "core/LoaderClass.h"

#include "core/JavaNames.h"
#include "core/LoaderOptions.h"
#include <utility>

namespace {

std::string PackageOf(const std::string& className)
{
    const std::size_t dot = className.rfind('.');
    return dot == std::string::npos ? std::string() : className.substr(0, dot);
}

} // namespace

const char* UsedTypeNamed(std::string_view simpleName)
{
    constexpr const char* Used[] = {
        "java.io.DataInputStream",    "java.io.EOFException",
        "java.io.IOException",        "java.io.InputStream",
        "java.lang.Object",           "java.lang.OutOfMemoryError",
        "java.lang.RuntimeException", "java.lang.String",
        "java.lang.StringBuffer",     "javax.microedition.lcdui.Image",
    };
    for (const char* qualified : Used) {
        const std::string_view name(qualified);
        if (name.substr(name.rfind('.') + 1) == simpleName)
            return qualified;
    }
    return nullptr;
}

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
    FIdentifiers = TClassIdentifiers();
    FFields.clear();
    FParts.clear();
    FCut = TClassParts();
    FImages = 0;
    FChunks = 1;
    AppendRead(1);
}

TLoaderClass::TPart& TLoaderClass::PartFor(std::int64_t code, std::int64_t namesLength)
{
    if (FCut.Add(code, namesLength) == FParts.size())
        FParts.emplace_back();
    return FParts.back();
}

void TLoaderClass::AppendRead(std::int32_t chunkNo)
{
    TPart& part = PartFor(ClassReadCode, 0);
    FReadPart = FParts.size() - 1;
    part.Lines.Append("\t\tread(owner, \"" + JavaStringLiteralBody(ChunkResource(FResourceFolder, chunkNo)) +
                      "\", ");
    part.Lines.AppendSlot(chunkNo);
    part.Lines.Append(");\n");
}

void TLoaderClass::AppendChunkEnd(std::int32_t chunkNo, std::int64_t length)
{
    FParts[FReadPart].Lines.Fill(chunkNo, length);
}

void TLoaderClass::AppendChunkStart(std::int32_t chunkNo)
{
    FChunks = chunkNo;
    AppendRead(chunkNo);
}

void TLoaderClass::AppendImage(const std::string& fileName, std::int32_t /*chunkNo*/, std::int64_t /*offset*/,
                               std::int64_t length)
{
    const std::string spelled = FIdentifiers.Next(fileName);
    const std::string identifier = AsciiJavaSource(spelled);
    FFields += "\tpublic static Image " + identifier + ";\n";
    // The name and a blank.
    TPart& part = PartFor(ClassImageCode, ModifiedUtf8Length(spelled) + 1);
    part.Names += part.Names.empty() ? identifier : " " + identifier;
    part.Lines.Append("\t\t" + identifier + " = cut(" + std::to_string(length) + ");\n");
    ++FImages;
}

void TLoaderClass::Finish(std::int32_t lastChunkNo, std::int64_t lastLength)
{
    FParts[FReadPart].Lines.Fill(lastChunkNo, lastLength);
}

void TLoaderClass::WriteTo(const TSink& sink) const
{
    const auto put = [&sink](const std::string& text) { sink(text.data(), text.size()); };
    const std::string name = AsciiJavaSource(SimpleName());
    const std::string package = AsciiJavaSource(PackageOf(FClassName));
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
        "\t// The chunk being cut, where its next image starts and its name; the\n"
        "\t// names of the images the running part loads, and how many it has cut.\n"
        "\tprivate static byte[] chunk;\n"
        "\tprivate static int at;\n"
        "\tprivate static String chunkName;\n"
        "\tprivate static String names;\n"
        "\tprivate static int image;\n"
        "\n"
        "\tprivate " +
        name +
        "()\n"
        "\t{\n"
        "\t}\n"
        "\n"
        "\t// Loads every image. The chunk files are resources of owner's class,\n"
        "\t// any object of the application.\n"
        "\tpublic static void load(Object owner) throws IOException\n"
        "\t{\n"
        "\t\ttry\n"
        "\t\t{\n");
    for (std::size_t k = 1; k <= FParts.size(); ++k)
        put("\t\t\tload" + std::to_string(k) + "(owner);\n");
    put("\t\t}\n"
        "\t\tfinally\n"
        "\t\t{\n"
        "\t\t\tchunk = null;\n"
        "\t\t}\n"
        "\t}\n");
    for (std::size_t k = 0; k < FParts.size(); ++k) {
        put("\n"
            "\tprivate static void load" +
            std::to_string(k + 1) +
            "(Object owner) throws IOException\n"
            "\t{\n"
            "\t\tnames = \"" +
            FParts[k].Names +
            "\";\n"
            "\t\timage = 0;\n");
        FParts[k].Lines.WriteTo(sink);
        put("\t}\n");
    }
    put(R"java(
	// Reads the whole resource, in an array of its exact length, as the chunk
	// to cut; the one before is let go first.
	private static void read(Object owner, String name, int length) throws IOException
	{
		chunk = null;
		InputStream in = owner.getClass().getResourceAsStream(name);
		if (in == null)
			throw new IOException(new StringBuffer(name).append(" is missing").toString());
		try
		{
			byte[] bytes = new byte[length];
			new DataInputStream(in).readFully(bytes);
			if (in.read() != -1)
				throw new IOException(new StringBuffer(name).append(" is longer than ").append(length)
					.append(" bytes: it is not the chunk this class was written for").toString());
			chunk = bytes;
			at = 0;
			chunkName = name;
		}
		catch (EOFException e)
		{
			throw new IOException(new StringBuffer(name).append(" is shorter than ").append(length)
				.append(" bytes").toString());
		}
		finally
		{
			in.close();
		}
	}

	// The chunk's next image.
	private static Image cut(int length) throws IOException
	{
		int offset = at;
		at = offset + length;
		++image;
		try
		{
			return Image.createImage(chunk, offset, length);
		}
		catch (RuntimeException e)
		{
			throw new IOException(message(" does not decode: ").append(e.toString()).toString());
		}
		catch (OutOfMemoryError e)
		{
			throw new IOException(decoded(message(" does not fit in the heap"), offset, length).toString());
		}
	}

	// The image's name and its chunk's, then what went wrong.
	private static StringBuffer message(String what)
	{
		int start = 0;
		for (int i = 1; i < image; ++i)
			start = names.indexOf(' ', start) + 1;
		int end = names.indexOf(' ', start);
		if (end < 0)
			end = names.length();
		return new StringBuffer(names.substring(start, end)).append(" in ").append(chunkName).append(what);
	}

	// The size a PNG's header gives, decoded at 4 bytes a pixel as phones do.
	private static StringBuffer decoded(StringBuffer text, int offset, int length)
	{
		if (length < 24 || chunk[offset + 12] != 'I' || chunk[offset + 13] != 'H' || chunk[offset + 14] != 'D'
			|| chunk[offset + 15] != 'R')
			return text;
		long width = word(offset + 16);
		long height = word(offset + 20);
		return text.append(": ").append(width).append('x').append(height).append(" pixels take ")
			.append(width * height * 4).append(" bytes decoded");
	}

	private static long word(int offset)
	{
		return (chunk[offset] & 0xFFL) << 24 | (chunk[offset + 1] & 0xFF) << 16 | (chunk[offset + 2] & 0xFF) << 8
			| chunk[offset + 3] & 0xFF;
	}
}
)java");
}
