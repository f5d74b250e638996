// Names as javac reads them, the class's labels and the image checks, fed
// any bytes: javac's escape translation, the identifier checks built on it,
// the string literals the loader class writes, and the PNG header reader.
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

    // The class's label for any name is one plain ASCII string literal.
    TLoaderClass loader("Loader", "/");
    loader.Begin();
    loader.AppendImage(text + ".png", 1, 0, 1);
    loader.Finish(1, 1);
    std::string out;
    loader.WriteTo([&out](const char* bytes, std::size_t length) { out.append(bytes, length); });
    // The name itself may hold anything, the label no quote: the last quote
    // before the label's end opens it.
    const std::size_t end = out.rfind(" in MixImage_1.dat\");\n");
    Check(end != std::string::npos);
    const std::size_t open = out.rfind('"', end);
    Check(open != std::string::npos && out.compare(open - 17, 17, "cut(chunk, 0, 1, ") == 0);
    Check(out.compare(open + 1, 3, "img") == 0);
    for (std::size_t i = open + 1; i < end; ++i) {
        const char c = out[i];
        Check(c >= 0x20 && c < 0x7F && c != '"');
        Check(c != '\\' || out.compare(i, 2, "\\u") == 0);
    }

    // The image checks read any head without reading past it.
    const std::optional<TImageHeader> png = PngHeader(text);
    Check(!png || (text.size() >= ImageHeadLength && png->Width > 0 && png->Height > 0));
    ImageFindings("x.png", static_cast<std::int64_t>(text.size()), text);
    ImageHeaderOf(text);
    OtherFormatOf(text);
    return 0;
}
