#include "cli/ClassJarShare.h"

#include "cli/DeflatedSize.h"
#include "core/ClassParts.h"
#include "core/JavaNames.h"
#include "core/LoaderOptions.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The deflated bytes of the class's fixed part, the same for every pack: the
// class of one image from javac 17 and ProGuard 7, less what its image, its
// chunk and its part add. The header, the shared constants, the constructor,
// load, read, cut, message, decoded and word with their stack maps.
constexpr std::int64_t FixedShare = 1617;

// ProGuard sorts the constant pool: by kind (ints, strings, classes, longs,
// field and method references, names and types, texts), then by text. The
// fixed entries of each kind that come before, between and after the pack's
// own, as the class has them.
constexpr int FixedStrings = 10;     // the messages' texts, before the chunks'
constexpr int FixedClasses = 14;     // [B, this class, IOException 5th
constexpr int FixedLongSlots = 4;    // 4L and 255L
constexpr int FieldsBefore = 4;      // at, chunk, chunkName, image; then names
constexpr int MethodsBefore = 2;     // cut, decoded; then message, read, word
constexpr int MethodsAfter = 22;     // message, read, word and the 19 of other classes
constexpr int NamesBefore = 17;      // <init> to image, then indexOf and length
constexpr int NamesAfter = 8;        // message to word
constexpr int TextsBefore = 30;      // the messages' texts and the descriptors
constexpr int TextsAfterChunks = 25; // ":" to "image"
constexpr int TextsAfterImages = 15; // indexOf, java/..., length, load
// Texts from the first after the chunks' names.
constexpr int CodeText = 2;
constexpr int ExceptionsText = 3;
constexpr int LineNumbersText = 5;
constexpr int ImageTypeText = 7;
// (Ljava/lang/Object;)V, among the descriptors: from the first text.
constexpr int OwnerMethodTypeText = 22;
// The line of the first field, after the comment, the package and the imports.
constexpr std::int64_t FirstFieldLine = 13;

class TClassBytes {
public:
    void U1(std::int64_t value) { FBytes += static_cast<char>(value & 0xFF); }
    void U2(std::int64_t value)
    {
        U1(value >> 8);
        U1(value);
    }
    void U4(std::int64_t value)
    {
        U2(value >> 16);
        U2(value);
    }
    void Utf8(const std::string& text)
    {
        U1(1);
        U2(static_cast<std::int64_t>(text.size()));
        FBytes += text;
    }
    // ldc, or ldc_w beyond index 255.
    void Ldc(std::int64_t index)
    {
        if (index <= 255) {
            U1(0x12);
            U1(index);
        } else {
            U1(0x13);
            U2(index);
        }
    }
    void Append(const TClassBytes& other) { FBytes += other.FBytes; }
    std::int64_t Size() const { return static_cast<std::int64_t>(FBytes.size()); }
    const std::string& Bytes() const { return FBytes; }

private:
    std::string FBytes;
};

bool IsShort(std::int64_t value)
{
    return value >= -32768 && value <= 32767;
}

// The index each text of a sorted kind gets, from FIRST on.
std::map<std::string, std::int64_t> Numbered(std::vector<std::string> texts, std::int64_t first)
{
    std::sort(texts.begin(), texts.end());
    std::map<std::string, std::int64_t> index;
    for (const std::string& text : texts)
        index.emplace(text, first + static_cast<std::int64_t>(index.size()));
    return index;
}

// One line of a part: a chunk's read or an image's cut.
struct TLine {
    bool Read = false;
    std::int64_t Item = 0; // the chunk from 1, or the image from 0
};

struct TPart {
    std::string Names;
    std::vector<TLine> Lines;
};

// The pack as the class holds it: its fields, its parts and their lines.
struct TLayout {
    std::vector<std::string> Fields;
    std::vector<std::string> Chunks;
    std::vector<TPart> Parts;
    std::vector<std::int64_t> Ints; // those pushed from the pool
};

TLayout LayOut(const TRunRows& rows, const TChunkPlan& plan, const std::string& resourceFolder)
{
    TLayout layout;
    TClassIdentifiers identifiers;
    TClassParts cut;
    const auto add = [&](std::int64_t code, std::int64_t namesLength, const TLine& line) -> TPart& {
        if (cut.Add(code, namesLength) == layout.Parts.size())
            layout.Parts.emplace_back();
        layout.Parts.back().Lines.push_back(line);
        return layout.Parts.back();
    };
    const auto push = [&layout](std::int64_t value) {
        if (!IsShort(value))
            layout.Ints.push_back(value);
    };
    for (std::size_t k = 1; k <= plan.ChunkLengths.size(); ++k) {
        layout.Chunks.push_back(ChunkResource(resourceFolder, static_cast<std::int32_t>(k)));
        push(plan.ChunkLengths[k - 1]);
    }
    std::int64_t read = 0;
    for (std::size_t i = 0; i < plan.Files.size(); ++i) {
        const TPlacement& placed = plan.Files[i];
        for (; read < placed.Chunk; ++read)
            add(ClassReadCode, 0, {true, read + 1});
        const std::string field = identifiers.Next(rows.Name(i));
        TPart& part = add(ClassImageCode, ModifiedUtf8Length(field) + 1,
                          {false, static_cast<std::int64_t>(i)});
        part.Names += part.Names.empty() ? field : " " + field;
        layout.Fields.push_back(field);
        push(placed.Length);
    }
    std::sort(layout.Ints.begin(), layout.Ints.end());
    layout.Ints.erase(std::unique(layout.Ints.begin(), layout.Ints.end()), layout.Ints.end());
    return layout;
}

std::string PartMethod(std::size_t part)
{
    return "load" + std::to_string(part + 1);
}

// The pack's own bytes of the class, in the order of the class file: its
// constants, its fields, its calls in load and its parts' methods.
class TClassShare {
public:
    TClassShare(const TLayout& layout, const TChunkPlan& plan, bool noPackage);
    std::string Bytes() const;

private:
    void Number();
    // The next indices, for the texts, after FIXED_BEFORE entries of the class's own.
    std::map<std::string, std::int64_t> Next(const std::vector<std::string>& texts, int fixedBefore);
    void NumberLoaded(const std::vector<std::string>& names);
    void NumberReferences(const std::vector<std::string>& methods);
    void NumberTexts(const std::vector<std::string>& methods, const std::vector<std::string>& names);
    void WritePool();
    void WriteFields();
    void WriteLoad();
    void WritePart(std::size_t part);
    void WriteLine(TClassBytes& code, const TLine& line) const;
    void WriteMethod(std::size_t part, const TClassBytes& code, const TClassBytes& lines);
    void PushInt(TClassBytes& code, std::int64_t value) const;

    const TLayout& FLayout;
    const TChunkPlan& FPlan;
    std::map<std::int64_t, std::int64_t> FInts;
    std::map<std::string, std::int64_t> FStrings; // the chunks' and the names'
    std::int64_t FClass = 0;
    std::int64_t FIOException = 0;
    std::map<std::string, std::int64_t> FFields;
    std::int64_t FImageField = 0;
    std::int64_t FNamesField = 0;
    std::int64_t FCut = 0;
    std::int64_t FRead = 0;
    std::map<std::string, std::int64_t> FMethods;
    std::map<std::string, std::int64_t> FFieldTypes;  // their name and type entries
    std::map<std::string, std::int64_t> FMethodTypes; // the same of the parts' methods
    std::map<std::string, std::int64_t> FTexts;
    std::int64_t FTextsFirst = 0;
    std::int64_t FTextAnchor = 0; // ":", the first text after the chunks'
    TClassBytes FPool;
    TClassBytes FFieldBytes;
    TClassBytes FLoad;
    TClassBytes FMethodBytes;
    std::int64_t FFirstFieldLine;
    std::int64_t FNext = 1; // the next constant pool index
    std::int64_t FLine = 0;
};

TClassShare::TClassShare(const TLayout& layout, const TChunkPlan& plan, bool noPackage)
    : FLayout(layout), FPlan(plan), FFirstFieldLine(noPackage ? FirstFieldLine - 1 : FirstFieldLine)
{
    Number();
    WritePool();
    WriteFields();
    WriteLoad();
    for (std::size_t part = 0; part < FLayout.Parts.size(); ++part)
        WritePart(part);
}

void TClassShare::Number()
{
    std::vector<std::string> methods;
    std::vector<std::string> names;
    for (std::size_t part = 0; part < FLayout.Parts.size(); ++part) {
        methods.push_back(PartMethod(part));
        names.push_back(FLayout.Parts[part].Names);
    }
    NumberLoaded(names);
    NumberReferences(methods);
    NumberTexts(methods, names);
}

std::map<std::string, std::int64_t> TClassShare::Next(const std::vector<std::string>& texts, int fixedBefore)
{
    FNext += fixedBefore;
    auto index = Numbered(texts, FNext);
    FNext += static_cast<std::int64_t>(index.size());
    return index;
}

// The ints, the strings and the classes, which an ldc can load.
void TClassShare::NumberLoaded(const std::vector<std::string>& names)
{
    for (const std::int64_t value : FLayout.Ints)
        FInts.emplace(value, FNext++);
    FStrings = Next(FLayout.Chunks, FixedStrings);
    const auto nameStrings = Next(names, 1); // after ":"
    FStrings.insert(nameStrings.begin(), nameStrings.end());
    FClass = FNext + 1;
    FIOException = FNext + 4;
    FNext += FixedClasses + FixedLongSlots;
}

// The fields', the methods' and their names and types.
void TClassShare::NumberReferences(const std::vector<std::string>& methods)
{
    FImageField = FNext + FieldsBefore - 1;
    FFields = Next(FLayout.Fields, FieldsBefore);
    FNamesField = FNext++;
    FCut = FNext;
    FMethods = Next(methods, MethodsBefore);
    FRead = FNext + 1;
    FNext += MethodsAfter;
    FFieldTypes = Next(FLayout.Fields, NamesBefore);
    FMethodTypes = Next(methods, 2);
    FNext += NamesAfter;
}

void TClassShare::NumberTexts(const std::vector<std::string>& methods, const std::vector<std::string>& names)
{
    FTextsFirst = FNext;
    FTexts = Next(FLayout.Chunks, TextsBefore);
    FTextAnchor = FNext;
    std::vector<std::string> imageTexts = FLayout.Fields;
    imageTexts.insert(imageTexts.end(), names.begin(), names.end());
    FTexts.merge(Next(imageTexts, TextsAfterChunks));
    FTexts.merge(Next(methods, TextsAfterImages));
}

void TClassShare::WritePool()
{
    for (const auto& [value, index] : FInts) {
        FPool.U1(3);
        FPool.U4(value);
    }
    for (const auto& [text, index] : FStrings) {
        FPool.U1(8);
        FPool.U2(FTexts.at(text));
    }
    for (const auto& [field, index] : FFields) {
        FPool.U1(9);
        FPool.U2(FClass);
        FPool.U2(FFieldTypes.at(field));
    }
    for (const auto& [method, index] : FMethods) {
        FPool.U1(10);
        FPool.U2(FClass);
        FPool.U2(FMethodTypes.at(method));
    }
    for (const auto& [field, index] : FFieldTypes) {
        FPool.U1(12);
        FPool.U2(FTexts.at(field));
        FPool.U2(FTextAnchor + ImageTypeText);
    }
    for (const auto& [method, index] : FMethodTypes) {
        FPool.U1(12);
        FPool.U2(FTexts.at(method));
        FPool.U2(FTextsFirst + OwnerMethodTypeText);
    }
    std::map<std::int64_t, const std::string*> texts;
    for (const auto& [text, index] : FTexts)
        texts.emplace(index, &text);
    for (const auto& [index, text] : texts)
        FPool.Utf8(*text);
}

void TClassShare::WriteFields()
{
    // public static, its name, the Image descriptor, no attributes.
    for (const std::string& field : FLayout.Fields) {
        FFieldBytes.U2(9);
        FFieldBytes.U2(FTexts.at(field));
        FFieldBytes.U2(FTextAnchor + ImageTypeText);
        FFieldBytes.U2(0);
    }
}

void TClassShare::WriteLoad()
{
    // load calls each part on a line of its own: aload_0, invokestatic.
    const auto fields = static_cast<std::int64_t>(FLayout.Fields.size());
    const auto parts = static_cast<std::int64_t>(FLayout.Parts.size());
    const std::int64_t firstCall = FFirstFieldLine + fields + 19;
    TClassBytes lines;
    for (std::int64_t part = 0; part < parts; ++part) {
        lines.U2(4 * part);
        lines.U2(firstCall + part);
        FLoad.U1(0x2A);
        FLoad.U1(0xB8);
        FLoad.U2(FMethods.at(PartMethod(static_cast<std::size_t>(part))));
    }
    FLoad.Append(lines);
    // Its closing brace; the first part's names follow 4 lines on.
    FLine = firstCall + parts + 5;
}

void TClassShare::PushInt(TClassBytes& code, std::int64_t value) const
{
    if (value >= -1 && value <= 5) {
        code.U1(3 + value);
    } else if (value >= -128 && value <= 127) {
        code.U1(0x10);
        code.U1(value);
    } else if (IsShort(value)) {
        code.U1(0x11);
        code.U2(value);
    } else {
        code.Ldc(FInts.at(value));
    }
}

void TClassShare::WritePart(std::size_t index)
{
    const TPart& part = FLayout.Parts[index];
    TClassBytes code;
    TClassBytes lines;
    const auto line = [&] {
        lines.U2(code.Size());
        lines.U2(++FLine);
    };
    FLine += 3;
    // names = "...", image = 0.
    line();
    code.Ldc(FStrings.at(part.Names));
    code.U1(0xB3);
    code.U2(FNamesField);
    line();
    code.U1(0x03);
    code.U1(0xB3);
    code.U2(FImageField);
    for (const TLine& each : part.Lines) {
        line();
        WriteLine(code, each);
    }
    line();
    code.U1(0xB1);
    WriteMethod(index, code, lines);
}

void TClassShare::WriteLine(TClassBytes& code, const TLine& line) const
{
    const auto item = static_cast<std::size_t>(line.Item);
    if (line.Read) {
        // aload_0, ldc name, push length, invokestatic read.
        code.U1(0x2A);
        code.Ldc(FStrings.at(FLayout.Chunks[item - 1]));
        PushInt(code, FPlan.ChunkLengths[item - 1]);
        code.U1(0xB8);
        code.U2(FRead);
    } else {
        // push length, invokestatic cut, putstatic.
        PushInt(code, FPlan.Files[item].Length);
        code.U1(0xB8);
        code.U2(FCut);
        code.U1(0xB3);
        code.U2(FFields.at(FLayout.Fields[item]));
    }
}

void TClassShare::WriteMethod(std::size_t index, const TClassBytes& code, const TClassBytes& lines)
{
    // private static, name, (Object)V, Code and Exceptions.
    TClassBytes& out = FMethodBytes;
    out.U2(0x0A);
    out.U2(FTexts.at(PartMethod(index)));
    out.U2(FTextsFirst + OwnerMethodTypeText);
    out.U2(2);
    // Code: stack 3, locals 1, the code, no handlers, the line numbers.
    out.U2(FTextAnchor + CodeText);
    out.U4(20 + code.Size() + lines.Size());
    out.U2(3);
    out.U2(1);
    out.U4(code.Size());
    out.Append(code);
    out.U2(0);
    out.U2(1);
    out.U2(FTextAnchor + LineNumbersText);
    out.U4(2 + lines.Size());
    out.U2(lines.Size() / 4);
    out.Append(lines);
    // Exceptions: IOException.
    out.U2(FTextAnchor + ExceptionsText);
    out.U4(4);
    out.U2(1);
    out.U2(FIOException);
}

std::string TClassShare::Bytes() const
{
    TClassBytes whole;
    for (const TClassBytes* part : {&FPool, &FFieldBytes, &FLoad, &FMethodBytes})
        whole.Append(*part);
    return whole.Bytes();
}

} // namespace

std::int64_t ClassJarShare(const TRunRows& rows, const TChunkPlan& plan, const TLoaderOptions& loader)
{
    const TLayout layout = LayOut(rows, plan, loader.ResourceFolder);
    std::string bytes = TClassShare(layout, plan, loader.JavaClass.find('.') == std::string::npos).Bytes();
    // The class's own name, in its constant and as its source file's.
    std::string internal = loader.JavaClass;
    std::replace(internal.begin(), internal.end(), '.', '/');
    bytes += internal + internal.substr(internal.rfind('/') + 1) + ".java";
    TDeflatedSize deflated;
    deflated.Add(bytes.data(), bytes.size());
    return FixedShare + deflated.Finish();
}
