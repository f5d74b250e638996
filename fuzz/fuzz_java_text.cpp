// Names as javac reads them, the class's identifiers and the image checks, fed
// any bytes: javac's escape translation, the identifier checks built on it,
// the fields and names the loader class writes, and the PNG header reader.
#include "core/ImageFindings.h"
#include "core/ImageHead.h"
#include "core/JavaNames.h"
#include "core/LoaderClass.h"
#include "core/UnicodeEscapes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsAsciiIdentifierByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // An escape is six bytes or more and gives at most four; a pair, twelve for four.
    const TUnicodeEscapes read(text);
    Check(read.Text().size() <= text.size());
    Check(read.Translated() || read.Text() == text);
    Check(text.find('\\') != std::string::npos || !read.Translated());

    // What passes as an identifier has no ASCII byte javac would stop at.
    if (DeclaresIdentifier(text))
        for (const char c : JavacSpelling(text))
            Check(static_cast<unsigned char>(c) >= 0x80 || IsAsciiIdentifierByte(c));

    // The class's field for any name is one identifier in plain ASCII, and
    // its name in the names literal the same.
    TLoaderClass loader("Loader", "/");
    loader.Begin();
    loader.AppendImage(text + ".png", 1, 0, 1);
    loader.Finish(1, 1);
    std::string out;
    loader.WriteTo([&out](const char* bytes, std::size_t length) { out.append(bytes, length); });
    const std::string field = "\tpublic static Image ";
    const std::size_t start = out.find(field) + field.size();
    Check(start >= field.size() && out.compare(start, 3, "img") == 0);
    const std::size_t end = out.find(";\n", start);
    Check(end != std::string::npos);
    const std::string identifier = out.substr(start, end - start);
    for (std::size_t i = 0; i < identifier.size(); ++i)
        Check(IsAsciiIdentifierByte(identifier[i]) || identifier.compare(i, 2, "\\u") == 0 ||
              (i > 0 && identifier[i - 1] == '\\'));
    Check(out.find("\t\tnames = \"" + identifier + "\";\n") != std::string::npos);

    // The image checks read any head without reading past it.
    const std::optional<TImageHeader> png = PngHeader(text);
    Check(!png || (text.size() >= ImageHeadLength && png->Width > 0 && png->Height > 0));
    ImageFindings("x.png", static_cast<std::int64_t>(text.size()), text);
    ImageHeaderOf(text);
    OtherFormatOf(text);
    return 0;
}
