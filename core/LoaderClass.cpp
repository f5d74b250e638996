/*
 * Builds the source of a Java class that loads images, filling the sections of the class template.
 * Begin starts afresh and opens the read of chunk 1; AppendImage adds a field and a cut, and
 * AppendChunkStart opens the next read. A chunk's length goes into its read afterwards, by
 * AppendChunkEnd, or by Finish for the last one, so the end of a chunk must be reported before the
 * next one starts. The code is spread over parts as FCut decides, and WriteTo puts out the whole
 * text once all lengths are filled in.
 */
#include "core/LoaderClass.h"

#include "core/ClassCodeSize.h"
#include "core/JavaNames.h"
#include "core/JavaTemplate.h"
#include "core/LoaderOptions.h"
#include "core/templates/Class.java.in.h"

#include <utility>

namespace {

// The template is parsed on the first call and shared by all loaders from then on.
const TJavaTemplate& ClassText()
{
    static const TJavaTemplate text(ClassTemplate);
    return text;
}

// The section as text, each field's value from value(name); nothing for a
// field it does not name.
template <typename TValue> std::string Rendered(std::string_view section, const TValue& value)
{
    std::string text;
    ClassText().Section(section).Render([&text](std::string_view literal) { text += literal; },
                                        [&text, &value](std::string_view field) { text += value(field); });
    return text;
}

// A section with no field.
std::string Rendered(std::string_view section)
{
    // The return type is written out because the body never returns a value. It would otherwise be
    // deduced as void, which cannot be appended to the text.
    return Rendered(section, [](std::string_view field) -> std::string { UnknownTemplateField(field); });
}

// The value of a section's one field.
std::string Rendered(std::string_view section, std::string_view name, const std::string& value)
{
    return Rendered(section, [&](std::string_view field) {
        if (field != name)
            UnknownTemplateField(field);
        return value;
    });
}

// "a.b.C" gives "a.b", and a name without a dot gives an empty text, for which WriteTo leaves out
// the package line.
std::string PackageOf(const std::string& className)
{
    const std::size_t dot = className.rfind('.');
    return dot == std::string::npos ? std::string() : className.substr(0, dot);
}

} // namespace

// Tells which library type a simple name would clash with: "String" gives "java.lang.String". The
// comparison is exact, so "string" gives null. The result points to a string literal and stays
// valid.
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

const TLoaderCodeSize& TLoaderClass::CodeSize() const
{
    static const TClassCodeSize size;
    return size;
}

// The lists and counters are cleared before the first read is added, as that read opens the first
// part. FCut must be reset together with FParts, because PartFor compares the index from one with
// the size of the other.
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

// Finds the part that takes the next piece of code. Add counts the piece and gives a part's index;
// an index equal to the number of parts means that a new one begins. Each piece must be counted
// just once, right before its lines are appended.
TLoaderClass::TPart& TLoaderClass::PartFor(std::int64_t code, std::int64_t namesLength)
{
    if (FCut.Add(code, namesLength) == FParts.size())
        FParts.emplace_back();
    return FParts.back();
}

// The chunk's length is not known yet, so the text gets a slot under the chunk's number, which
// AppendChunkEnd or Finish fills.
void TLoaderClass::AppendRead(std::int32_t chunkNo)
{
    TPart& part = PartFor(ClassReadCode, 0);
    // Taken after PartFor, which may have opened a new part. Images that follow can open more, so
    // the last part is not always the one that holds the slot.
    FReadPart = FParts.size() - 1;
    const std::string resource = JavaStringLiteralBody(ChunkResource(FResourceFolder, chunkNo));
    ClassText().Section("read").Render([&part](std::string_view literal) { part.Lines.Append(literal); },
                                       [&](std::string_view field) {
                                           if (field == "resource")
                                               part.Lines.Append(resource);
                                           else if (field == "length")
                                               part.Lines.AppendSlot(chunkNo);
                                           else
                                               UnknownTemplateField(field);
                                       });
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
    // Asked for once per image and used in all three places below. A second call would find the
    // name taken and give a different one.
    const std::string spelled = FIdentifiers.Next(fileName);
    const std::string identifier = AsciiJavaSource(spelled);
    ClassText().Section("field").Render([this](std::string_view literal) { FFields += literal; },
                                        [this, &identifier](std::string_view field) {
                                            if (field != "identifier")
                                                UnknownTemplateField(field);
                                            FFields += identifier;
                                        });
    // The name and a blank.
    TPart& part = PartFor(ClassImageCode, ModifiedUtf8Length(spelled) + 1);
    part.Names += part.Names.empty() ? identifier : " " + identifier;
    // Straight into the part's lines: a class of a million images makes
    // these by the million.
    ClassText().Section("cut").Render([&part](std::string_view literal) { part.Lines.Append(literal); },
                                      [&](std::string_view field) {
                                          if (field == "identifier")
                                              part.Lines.Append(identifier);
                                          else if (field == "length")
                                              part.Lines.Append(std::to_string(length));
                                          else
                                              UnknownTemplateField(field);
                                      });
    ++FImages;
}

// No further chunk start follows the last chunk, so its slot is filled here. This has to happen
// before WriteTo.
void TLoaderClass::Finish(std::int32_t lastChunkNo, std::int64_t lastLength)
{
    FParts[FReadPart].Lines.Fill(lastChunkNo, lastLength);
}

void TLoaderClass::WriteTo(const TSink& sink) const
{
    // Most texts handed over here are temporaries, so the sink must be done with the bytes when it
    // returns.
    const auto put = [&sink](const std::string& text) { sink(text.data(), text.size()); };
    const std::string name = AsciiJavaSource(SimpleName());
    const std::string package = AsciiJavaSource(PackageOf(FClassName));
    put(Rendered("head", [this](std::string_view field) {
        if (field == "images")
            return std::to_string(FImages) + (FImages == 1 ? " image" : " images");
        if (field == "chunks")
            return std::to_string(FChunks) + (FChunks == 1 ? " chunk" : " chunks");
        UnknownTemplateField(field);
    }));
    if (!package.empty())
        put(Rendered("package", "package", package));
    put(Rendered("open", "name", name));
    // The fields of all images stand together in the class, whichever part cuts the image.
    put(FFields);
    put(Rendered("state", "name", name));
    // One call for each part, in order, numbered from 1. The parts below are written with k + 1,
    // so that the numbers agree: three parts give 1, 2 and 3 in both places.
    for (std::size_t k = 1; k <= FParts.size(); ++k)
        put(Rendered("call", "part", std::to_string(k)));
    put(Rendered("load end"));
    for (std::size_t k = 0; k < FParts.size(); ++k) {
        put(Rendered("part", [&](std::string_view field) {
            if (field == "part")
                return std::to_string(k + 1);
            if (field == "names")
                return FParts[k].Names;
            UnknownTemplateField(field);
        }));
        // The lines go straight to the sink, without being gathered into one more string, as they
        // can be very long.
        FParts[k].Lines.WriteTo(sink);
        put(Rendered("part end"));
    }
    put(Rendered("helpers"));
}
