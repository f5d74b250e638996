/*
 * Drives TLoaderClass through its calls in packing order and searches the Java text it writes,
 * then checks the rules for class names and resource folders. The searched pieces include tabs and
 * line ends, so they pin the order and layout of neighbouring lines as well as their words.
 */
#include "core/LoaderClass.h"

#include "core/LoaderOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const TLoaderTemplate& loader)
{
    // WriteTo hands over its text in many pieces, so the sink has to append.
    std::string text;
    loader.WriteTo([&text](const char* bytes, std::size_t size) { text.append(bytes, size); });
    return text;
}

// The worked example of the fragment (a.lbm of 600 bytes, b.lbm of 500 and
// c.png of 300 at chunk size 1) as a class.
TEST(LoaderClass, WorkedExample)
{
    TLoaderClass loader("com.example.Sprites", "/res");
    loader.Begin();
    loader.AppendImage("a.lbm", 1, 0, 600);
    loader.AppendChunkEnd(1, 600);
    loader.AppendChunkStart(2);
    // Offsets start again at 0 in each chunk. Here c.png begins at 500, where b.lbm ends, and 500
    // + 300 gives the 800 passed to Finish.
    loader.AppendImage("b.lbm", 2, 0, 500);
    loader.AppendImage("c.png", 2, 500, 300);
    loader.Finish(2, 800);

    // The file is named after the class alone, without its package.
    EXPECT_EQ(loader.FileName(), "Sprites.java");
    const std::string text = Text(loader);
    // rfind with position 0 can match only at the very start, so the comment has to be the first
    // thing written.
    EXPECT_EQ(
        text.rfind("// Written by glimpak-pack with the chunk files beside it: 3 images in 2 chunks.\n", 0),
        0u);
    EXPECT_NE(text.find("\npackage com.example;\n"), std::string::npos);
    EXPECT_NE(text.find("\npublic final class Sprites\n{\n"
                        "\tpublic static Image imga = null;\n"
                        "\tpublic static Image imgb = null;\n"
                        "\tpublic static Image imgc = null;\n"),
              std::string::npos);
    // The 600 stands in the read line although AppendChunkEnd came after the image, which shows
    // that the slot was filled later. The block runs to the closing brace, so an extra line
    // anywhere in load would fail the search.
    EXPECT_NE(text.find("\tpublic static void load(Object owner) throws IOException\n"
                        "\t{\n"
                        "\t\tbyte[] chunk = read(owner, \"/res/MixImage_1.dat\", 600);\n"
                        "\t\timga = cut(chunk, 0, 600, \"imga in MixImage_1.dat\");\n"
                        "\t\tchunk = null;\n"
                        "\t\tchunk = read(owner, \"/res/MixImage_2.dat\", 800);\n"
                        "\t\timgb = cut(chunk, 0, 500, \"imgb in MixImage_2.dat\");\n"
                        "\t\timgc = cut(chunk, 500, 300, \"imgc in MixImage_2.dat\");\n"
                        "\t}\n"),
              std::string::npos)
        << text;
    // CLDC has no class literals worth the name and no StringBuilder.
    EXPECT_EQ(text.find(".class"), std::string::npos);
    EXPECT_EQ(text.find("StringBuilder"), std::string::npos);
    // This searches the whole output, so the comments in the Java text must do without a spaced
    // plus sign too.
    EXPECT_EQ(text.find(" + "), std::string::npos) << "string concatenation";
}

TEST(LoaderClass, NoPackageAndNoImages)
{
    TLoaderClass loader("Loader", "/");
    loader.Begin();
    // Finish straight after Begin is the shortest valid run: chunk 1 is still read, with length 0.
    loader.Finish(1, 0);
    const std::string text = Text(loader);
    EXPECT_EQ(text.find("package"), std::string::npos);
    // Covers both word forms, the plural for none and the singular for one.
    EXPECT_NE(text.find("0 images in 1 chunk.\n"), std::string::npos);
    // The closing brace follows the read directly, so no cut line was written.
    EXPECT_NE(text.find("\t\tbyte[] chunk = read(owner, \"/MixImage_1.dat\", 0);\n\t}\n"), std::string::npos);
}

// The label in a string literal names the variable as javac reads it, in
// plain ASCII, whatever the file name holds.
TEST(LoaderClass, LabelsAreSafeStringLiterals)
{
    TLoaderClass loader("Loader", "/");
    loader.Begin();
    // One byte per image is enough, since nothing here decodes them.
    loader.AppendImage("\xed\x95\x9c.png", 1, 0, 1);     // 한
    loader.AppendImage("q\\u000a.png", 1, 1, 1);         // javac reads imgq and a line end
    loader.AppendImage("x\"y.png", 1, 2, 1);             // no identifier, warned of; still no broken literal
    loader.AppendImage("\xf0\x9d\x91\xa5.png", 1, 3, 1); // outside the BMP
    loader.Finish(1, 4);
    const std::string text = Text(loader);
    // U+D55C lies below 0x10000, so one escape is enough; the character outside the BMP further
    // down needs two.
    EXPECT_NE(text.find("\"img\\ud55c in MixImage_1.dat\""), std::string::npos);
    // The escape turns into a line end, which is dropped as a trailing blank, so the label shows
    // nothing of it.
    EXPECT_NE(text.find("\"imgq in MixImage_1.dat\""), std::string::npos);
    EXPECT_NE(text.find("\"imgx\\u0022y in MixImage_1.dat\""), std::string::npos);
    EXPECT_NE(text.find("\"img\\ud835\\udc65 in MixImage_1.dat\""), std::string::npos);
}

TEST(LoaderOptions, ClassNamesAndResourceFolders)
{
    // An empty string means the name can be used; otherwise the text says what is wrong with it.
    EXPECT_EQ(ClassNameTrouble("Sprites"), "");
    EXPECT_EQ(ClassNameTrouble("com.example.Sprites"), "");
    EXPECT_EQ(ClassNameTrouble("\xed\x95\x9c.Sprites"), "");
    EXPECT_EQ(ClassNameTrouble("com..Sprites"), "it has an empty part");
    EXPECT_EQ(ClassNameTrouble("Sprites."), "it has an empty part");
    EXPECT_EQ(ClassNameTrouble("1st"), "'1st' is not a Java identifier");
    // The message quotes only the part at fault, not the whole dotted name.
    EXPECT_EQ(ClassNameTrouble("my-game.Sprites"), "'my-game' is not a Java identifier");
    // Unlike image names, class names get no escape translation: the backslash itself is refused,
    // though javac would read "ab".
    EXPECT_EQ(ClassNameTrouble("a\\u0062"), "'a\\u0062' is not a Java identifier");
    EXPECT_EQ(ClassNameTrouble("com.class.Sprites"), "'class' is a Java keyword");

    // Slashes at the end are dropped, but the root keeps its one.
    EXPECT_EQ(ResourceFolderOf("/"), "/");
    EXPECT_EQ(ResourceFolderOf("//"), "/");
    EXPECT_EQ(ResourceFolderOf("/res"), "/res");
    EXPECT_EQ(ResourceFolderOf("/res/img/"), "/res/img");
    // An empty string is the refusal. The list holds paths that do not start with a slash, empty,
    // "." and ".." parts, and characters that cannot stand as they are in a Java string literal.
    for (const char* bad : {"", "res", "/a//b", "/a/./b", "/../x", "/a\"b", "/a\\b", "/a\nb"})
        EXPECT_EQ(ResourceFolderOf(bad), "") << bad;
    // The root already ends in a slash, so joining must not add a second one.
    EXPECT_EQ(ChunkResource("/", 3), "/MixImage_3.dat");
    EXPECT_EQ(ChunkResource("/res", 3), "/res/MixImage_3.dat");
}

} // namespace
