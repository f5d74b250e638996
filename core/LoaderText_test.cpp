/*
 * Drives a TLoaderText through the calls of a run (Begin, images and chunk boundaries in order,
 * Finish with the last chunk's length) and compares the Java text that comes out. Header and
 * Footer hold the fixed lines around the images, so that a test spells out only its own part. Most
 * tests compare the whole text, so a changed tab or line break in the fragment fails several of
 * them at once.
 */
#include "core/LoaderText.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace {

// Fixed to chunk 1 in the root folder; only the array length varies. It ends with a blank line,
// after which the first image line follows directly.
std::string Header(std::int64_t length)
{
    return "InputStream is = null;\n"
           "try\n"
           "{\n"
           "\tis = getClass().getResourceAsStream(\"/MixImage_1.dat\");\n"
           "\tbyte[] ByteImage_1 = new byte[" +
           std::to_string(length) +
           "];\n"
           "\tnew java.io.DataInputStream(is).readFully(ByteImage_1);\n"
           "\tis.close();\n"
           "\n";
}

// Starts with the line break that sets the last array's release apart from the images, and ends
// without one, so callers add the final line break themselves.
std::string Footer(const std::string& array)
{
    return "\n\t" + array +
           " = null;\n"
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

TEST(LoaderText, WorkedExampleOverTwoChunks)
{
    TLoaderText loader;
    loader.Begin();
    loader.AppendImage("a.lbm", 1, 0, 600);
    loader.AppendChunkEnd(1, 600);
    // Offsets count from the start of each chunk, so b.lbm is at 0 again and c.png follows at 500;
    // 500 + 300 gives the 800 passed to Finish.
    loader.AppendChunkStart(2);
    loader.AppendImage("b.lbm", 2, 0, 500);
    loader.AppendImage("c.png", 2, 500, 300);
    loader.Finish(2, 800);

    const std::string expected = "Image imga;\n"
                                 "Image imgb;\n"
                                 "Image imgc;\n"
                                 "\n" +
                                 Header(600) +
                                 "\timga = Image.createImage(ByteImage_1, 0, 600);\n"
                                 "\tByteImage_1 = null;\n"
                                 "\n"
                                 "\tis = getClass().getResourceAsStream(\"/MixImage_2.dat\");\n"
                                 "\tbyte[] ByteImage_2 = new byte[800];\n"
                                 "\tnew java.io.DataInputStream(is).readFully(ByteImage_2);\n"
                                 "\tis.close();\n"
                                 "\n"
                                 "\timgb = Image.createImage(ByteImage_2, 0, 500);\n"
                                 "\timgc = Image.createImage(ByteImage_2, 500, 300);\n" +
                                 Footer("ByteImage_2") + "\n";
    EXPECT_EQ(loader.Compose(), expected);
}

// Begin opens chunk 1 by itself, so Finish has a chunk to close even when no image came. The
// leading line break is the one that ends the declarations, here an empty list.
TEST(LoaderText, NoFilesIsEmptyLineHeaderFooter)
{
    TLoaderText loader;
    loader.Begin();
    loader.Finish(1, 0);
    EXPECT_EQ(loader.Compose(), "\n" + Header(0) + Footer("ByteImage_1") + "\n");
}

// The second Begin must drop the old declaration, the finished chunk 1 and chunk 2, which is still
// open and has no length yet.
TEST(LoaderText, BeginStartsOver)
{
    TLoaderText loader;
    loader.Begin();
    loader.AppendImage("old.png", 1, 0, 1);
    loader.AppendChunkEnd(1, 1);
    loader.AppendChunkStart(2);
    loader.Begin();
    loader.Finish(1, 0);
    EXPECT_EQ(loader.Compose(), "\n" + Header(0) + Footer("ByteImage_1") + "\n");
}

// The lengths go in where each chunk is loaded, though they are known only
// when the chunk closes; an empty first chunk reads nothing; numbers too
// large for Java stay as they are, for the warnings to speak of.
TEST(LoaderText, EachChunkIsReadAtItsOwnLength)
{
    TLoaderText loader;
    loader.Begin();
    loader.AppendChunkEnd(1, 0);
    loader.AppendChunkStart(2);
    // 2147483648 is 2^31, one more than the largest Java int.
    loader.AppendImage("a.png", 2, 0, 2147483648LL);
    loader.AppendChunkEnd(2, 2147483648LL);
    loader.AppendChunkStart(3);
    loader.AppendImage("b.png", 3, 0, 7);
    loader.AppendImage("c.png", 3, 7, 5);
    loader.Finish(3, 12);

    // The sink may be called many times; joined in order, the pieces must equal what Compose
    // returns.
    std::string pieces;
    std::size_t count = 0;
    loader.WriteTo([&](const char* bytes, std::size_t size) {
        pieces.append(bytes, size);
        ++count;
    });
    EXPECT_EQ(pieces, loader.Compose());
    EXPECT_GT(count, 3u);

    std::vector<std::string> sizes;
    // The back reference \1 makes a match only where the array filled is the one just declared, so
    // a chunk read into another's array would be missing from the list.
    const std::regex reading(R"(\tbyte\[\] ByteImage_(\d+) = new byte\[(\d+)\];\n)"
                             R"(\tnew java\.io\.DataInputStream\(is\)\.readFully\(ByteImage_\1\);\n)");
    for (std::sregex_iterator it(pieces.begin(), pieces.end(), reading), end; it != end; ++it)
        sizes.push_back((*it)[1].str() + ":" + (*it)[2].str());
    EXPECT_EQ(sizes, (std::vector<std::string>{"1:0", "2:2147483648", "3:12"}));
}

TEST(LoaderText, NamesGoInByteForByteAndAreNotMadeUnique)
{
    TLoaderText loader;
    loader.Begin();
    loader.AppendImage("x.lbm", 1, 0, 3);
    loader.AppendImage("x.png", 1, 3, 4);
    // A percent sign would show up a name used as a format string, the quote one that gets
    // escaped, and the bytes ff fe, which are not valid UTF-8, one that gets converted.
    loader.AppendImage("%s\"\xff\xfe.png", 1, 7, 2);
    loader.AppendImage("\xea\xb0\x80.lbm", 1, 9, 2147483648LL);
    // The length 0 does not fit the images above; the checks below look only at declarations and
    // image lines, not at the array size.
    loader.Finish(1, 0);
    const std::string text = loader.Compose();
    const std::string declarations =
        "Image imgx;\nImage imgx;\nImage img%s\"\xff\xfe;\nImage img\xea\xb0\x80;\n\n";
    EXPECT_EQ(text.substr(0, declarations.size()), declarations);
    EXPECT_NE(text.find("\timgx = Image.createImage(ByteImage_1, 0, 3);\n"
                        "\timgx = Image.createImage(ByteImage_1, 3, 4);\n"
                        "\timg%s\"\xff\xfe = Image.createImage(ByteImage_1, 7, 2);\n"
                        "\timg\xea\xb0\x80 = Image.createImage(ByteImage_1, 9, 2147483648);\n"),
              std::string::npos);
}

TEST(LoaderText, Names)
{
    EXPECT_EQ(ChunkName(1), "MixImage_1.dat");
    EXPECT_EQ(ChunkName(12), "MixImage_12.dat");
    EXPECT_EQ(ArrayName(2), "ByteImage_2");

    // The first dot decides, so a leading dot gives an empty name just as a missing one does.
    const std::pair<const char*, const char*> cases[] = {
        {"title.bg.png", "title"},
        {"a.lbm", "a"},
        {"lbm", ""},
        {".hidden.png", ""},
        {"x.", "x"},
        {"", ""},
        {"\xea\xb0\x80.png", "\xea\xb0\x80"},
    };
    for (const auto& [name, base] : cases)
        EXPECT_EQ(BaseName(name), base) << name;
}

} // namespace

namespace {

// A JAR folder changes only the resource names.
TEST(LoaderText, ResourceFolderNamesTheChunksInIt)
{
    TLoaderText plain;
    TLoaderText foldered("/res/img");
    for (TLoaderText* loader : {&plain, &foldered}) {
        loader->Begin();
        loader->AppendImage("a.png", 1, 0, 5);
        loader->AppendChunkEnd(1, 5);
        loader->AppendChunkStart(2);
        loader->AppendImage("b.png", 2, 0, 7);
        loader->Finish(2, 7);
    }
    std::string expected = plain.Compose();
    // Replaces only the opening quote of each resource name, turning "/MixImage_1.dat" into
    // "/res/img/MixImage_1.dat". If a name were missing, find would return npos and replace would
    // throw, failing the test.
    for (const char* chunk : {"\"/MixImage_1.dat\"", "\"/MixImage_2.dat\""})
        expected.replace(expected.find(chunk), 1, "\"/res/img");
    EXPECT_EQ(foldered.Compose(), expected);
}

} // namespace

namespace {

TImageHeader Picture(std::uint32_t width, std::uint32_t height)
{
    TImageHeader header;
    header.Width = width;
    header.Height = height;
    return header;
}

// Only an image past the heap budget gets the guarded line; every other one,
// with a header or without, is the line it always was.
TEST(LoaderText, ImagePastTheHeapBudgetIsGuarded)
{
    TLoaderText loader("/", 1);
    loader.Begin();
    // 16 x 16 pixels at 4 bytes are exactly the budget of 1024, and only a size above it is
    // guarded.
    loader.NoteHeader(Picture(16, 16)); // 1024 bytes decoded: within 1 KB
    loader.AppendImage("a.png", 1, 0, 10);
    loader.NoteHeader(Picture(10000, 10000));
    loader.AppendImage("b\"ig.png", 1, 10, 20);
    // The header noted for the image before must be used up by then, or this line would be guarded
    // too.
    loader.AppendImage("c.png", 1, 30, 5); // no header noted
    loader.Finish(1, 35);
    // The quote in the name stays raw in the variable but is escaped in the message, which is a
    // Java string literal.
    EXPECT_EQ(
        loader.Compose(),
        "Image imga;\nImage imgb\"ig;\nImage imgc;\n\n" + Header(35) +
            "\timga = Image.createImage(ByteImage_1, 0, 10);\n"
            "\ttry { imgb\"ig = Image.createImage(ByteImage_1, 10, 20); }\n"
            "\tcatch(OutOfMemoryError e) { throw new java.io.IOException(\"imgb\\\"ig in MixImage_1.dat does "
            "not fit in the heap: 10000x10000 pixels take 400000000 bytes decoded\"); }\n"
            "\timgc = Image.createImage(ByteImage_1, 30, 5);\n" +
            Footer("ByteImage_1") + "\n");
}

} // namespace
