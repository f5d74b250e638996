#include "LoaderText.h"

#include <gtest/gtest.h>

namespace {

const std::string Header = "InputStream is = null;\n"
                           "try\n"
                           "{\n"
                           "\tis = getClass().getResourceAsStream(\"/MixImage_1.dat\");\n"
                           "\tbyte[] ByteImage_1 = new byte[is.available()];\n"
                           "\tis.read(ByteImage_1);\n"
                           "\tis.close();\n"
                           "\n";

std::string Footer(const std::string& array)
{
    return "\n\t" + array + " = null;\n"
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
    loader.AppendChunkStart(2);
    loader.AppendImage("b.lbm", 2, 0, 500);
    loader.AppendImage("c.png", 2, 500, 300);
    loader.Finish(2, 800);

    const std::string expected = "Image imga;\n"
                                 "Image imgb;\n"
                                 "Image imgc;\n"
                                 "\n" +
                                 Header +
                                 "\timga = Image.createImage(ByteImage_1, 0, 600);\n"
                                 "\tByteImage_1 = null;\n"
                                 "\n"
                                 "\tis = getClass().getResourceAsStream(\"/MixImage_2.dat\");\n"
                                 "\tbyte[] ByteImage_2 = new byte[is.available()];\n"
                                 "\tis.read(ByteImage_2);\n"
                                 "\tis.close();\n"
                                 "\n"
                                 "\timgb = Image.createImage(ByteImage_2, 0, 500);\n"
                                 "\timgc = Image.createImage(ByteImage_2, 500, 300);\n" +
                                 Footer("ByteImage_2") + "\n";
    EXPECT_EQ(loader.Compose(), expected);
}

TEST(LoaderText, NoFilesIsEmptyLineHeaderFooter)
{
    TLoaderText loader;
    loader.Begin();
    loader.Finish(1, 0);
    EXPECT_EQ(loader.Compose(), "\n" + Header + Footer("ByteImage_1") + "\n");
}

TEST(LoaderText, BeginStartsOver)
{
    TLoaderText loader;
    loader.Begin();
    loader.AppendImage("old.png", 1, 0, 1);
    loader.Begin();
    loader.Finish(1, 0);
    EXPECT_EQ(loader.Compose(), "\n" + Header + Footer("ByteImage_1") + "\n");
}

TEST(LoaderText, NamesGoInByteForByteAndAreNotMadeUnique)
{
    TLoaderText loader;
    loader.Begin();
    loader.AppendImage("x.lbm", 1, 0, 3);
    loader.AppendImage("x.png", 1, 3, 4);
    loader.AppendImage("%s\"\xff\xfe.png", 1, 7, 2);
    loader.AppendImage("\xea\xb0\x80.lbm", 1, 9, 2147483648LL);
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

    const std::pair<const char*, const char*> cases[] = {
        {"title.bg.png", "title"}, {"a.lbm", "a"},  {"lbm", ""},      {".hidden.png", ""},
        {"x.", "x"},               {"", ""},        {"\xea\xb0\x80.png", "\xea\xb0\x80"},
    };
    for (const auto& [name, base] : cases)
        EXPECT_EQ(BaseName(name), base) << name;
}

} // namespace
