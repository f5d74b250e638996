#include "cli/ClassJarShare.h"

#include "cli/DeflatedSize.h"
#include "core/JavaNames.h"
#include "core/LoaderText.h"
#include "core/OutputNames.h"

#include <string>

namespace {

// The deflated bytes of the class's fixed part, the same for every pack: the
// class of one image from javac 17 and ProGuard 7, less what that image
// adds. The header, the shared constants, the constructor, read and cut
// with their stack maps.
constexpr std::int64_t FixedShare = 1009;

// Where the images' constant pool entries start; any number in its range
// gives the same figures.
constexpr int FirstImageEntry = 40;
constexpr int LineOfFirstField = 20;

class TClassBytes {
public:
    void U1(int value) { FBytes += static_cast<char>(value & 0xFF); }
    void U2(std::int64_t value)
    {
        U1(static_cast<int>(value >> 8));
        U1(static_cast<int>(value));
    }
    void Utf8(const std::string& text)
    {
        U1(1);
        U2(static_cast<std::int64_t>(text.size()));
        FBytes += text;
    }
    // iconst, bipush, sipush, or ldc_w of an int from the pool.
    void PushInt(std::int64_t value)
    {
        if (value >= -1 && value <= 5) {
            U1(static_cast<int>(3 + value));
        } else if (value >= -128 && value <= 127) {
            U1(0x10);
            U1(static_cast<int>(value));
        } else if (value >= -32768 && value <= 32767) {
            U1(0x11);
            U2(value);
        } else {
            U1(0x13);
            U2(0);
        }
    }
    std::size_t Size() const { return FBytes.size(); }
    const std::string& Bytes() const { return FBytes; }
    void Append(const TClassBytes& other) { FBytes += other.FBytes; }

private:
    std::string FBytes;
};

} // namespace

std::int64_t ClassJarShare(const TRunRows& rows, const TChunkPlan& plan)
{
    TClassBytes pool;
    TClassBytes fields;
    TClassBytes load;
    TClassBytes loadLines;
    TClassBytes init;
    TClassBytes initLines;
    const auto images = static_cast<std::int64_t>(plan.Files.size());
    std::int64_t entry = FirstImageEntry;
    for (std::int64_t i = 0; i < images; ++i) {
        const TPlacement& placed = plan.Files[static_cast<std::size_t>(i)];
        const std::string field = "img" + JavacSpelling(
                                              BaseName(std::string(rows.Name(static_cast<std::size_t>(i)))));
        // The label string, the field's reference, its name and type, its name.
        pool.U1(8);
        pool.U2(entry + 1);
        pool.Utf8(field + " in " + ChunkName(placed.Chunk));
        pool.U1(9);
        pool.U2(20);
        pool.U2(entry + 3);
        pool.U1(12);
        pool.U2(entry + 4);
        pool.U2(21);
        pool.Utf8(field);
        // public static, its name, the Image descriptor, no attributes.
        fields.U2(9);
        fields.U2(entry + 4);
        fields.U2(21);
        fields.U2(0);
        // aload_1, offset, length, ldc_w label, invokestatic cut, putstatic.
        loadLines.U2(static_cast<std::int64_t>(load.Size()));
        loadLines.U2(LineOfFirstField + images + 10 + i);
        load.U1(0x2B);
        load.PushInt(placed.Offset);
        load.PushInt(placed.Length);
        load.U1(0x13);
        load.U2(entry);
        load.U1(0xB8);
        load.U2(16);
        load.U1(0xB3);
        load.U2(entry + 2);
        // aconst_null, putstatic.
        initLines.U2(static_cast<std::int64_t>(init.Size()));
        initLines.U2(LineOfFirstField + i);
        init.U1(0x01);
        init.U1(0xB3);
        init.U2(entry + 2);
        entry += 5;
    }
    TClassBytes whole;
    for (const TClassBytes* part : {&pool, &fields, &load, &loadLines, &init, &initLines})
        whole.Append(*part);
    TDeflatedSize deflated;
    deflated.Add(whole.Bytes().data(), whole.Size());
    return FixedShare + deflated.Finish();
}
