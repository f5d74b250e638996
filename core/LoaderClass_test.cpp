/*
 * Checks the Java source that TLoaderClass writes, the field names TClassIdentifiers gives, and
 * the rules for class names and resource folders. The class tests drive a loader as a run does,
 * Begin first, then images and chunk changes, then Finish, and search the whole text that Text
 * collects. Expected Java is matched to the letter, tabs and line ends included, so a change to
 * the class's layout has to be made here too. The last test needs no loader and calls the option
 * functions directly.
 */
#include "core/LoaderClass.h"

#include "core/LoaderOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text arrives in pieces with their sizes, so each is appended by size and in the order given.
std::string Text(const TLoaderTemplate& loader)
{
    std::string text;
    loader.WriteTo([&text](const char* bytes, std::size_t size) { text.append(bytes, size); });
    return text;
}

// The worked example of the fragment (a.lbm of 600 bytes, b.lbm of 500 and
// c.png of 300 at chunk size 1) as a class.
TEST(LoaderClass, WorkedExample)
{
    // Begin already opens chunk 1, so AppendChunkStart is first called for chunk 2. The last chunk
    // has no AppendChunkEnd: Finish brings its length, 500 + 300 = 800.
    TLoaderClass loader("com.example.Sprites", "/res");
    loader.Begin();
    loader.AppendImage("a.lbm", 1, 0, 600);
    loader.AppendChunkEnd(1, 600);
    loader.AppendChunkStart(2);
    loader.AppendImage("b.lbm", 2, 0, 500);
    loader.AppendImage("c.png", 2, 500, 300);
    loader.Finish(2, 800);

    EXPECT_EQ(loader.FileName(), "Sprites.java");
    const std::string text = Text(loader);
    // A backward search from position 0 can match only at the very start, so nothing may stand
    // before this line.
    EXPECT_EQ(
        text.rfind("// Written by glimpak-pack with the chunk files beside it: 3 images in 2 chunks.\n", 0),
        0u);
    EXPECT_NE(text.find("\npackage com.example;\n"), std::string::npos);
    EXPECT_NE(text.find("\npublic final class Sprites\n{\n"
                        "\tpublic static Image imga;\n"
                        "\tpublic static Image imgb;\n"
                        "\tpublic static Image imgc;\n"),
              std::string::npos);
    // cut is given a length but no offset, so the cuts must follow their chunk's read in packing
    // order. The 600 and 800 in the read lines become known only after the cuts of that chunk have
    // been added.
    EXPECT_NE(text.find("\tpublic static void load(Object owner) throws IOException\n"
                        "\t{\n"
                        "\t\ttry\n"
                        "\t\t{\n"
                        "\t\t\tload1(owner);\n"
                        "\t\t}\n"
                        "\t\tfinally\n"
                        "\t\t{\n"
                        "\t\t\tchunk = null;\n"
                        "\t\t}\n"
                        "\t}\n"
                        "\n"
                        "\tprivate static void load1(Object owner) throws IOException\n"
                        "\t{\n"
                        "\t\tnames = \"imga imgb imgc\";\n"
                        "\t\timage = 0;\n"
                        "\t\tread(owner, \"/res/MixImage_1.dat\", 600);\n"
                        "\t\timga = cut(600);\n"
                        "\t\tread(owner, \"/res/MixImage_2.dat\", 800);\n"
                        "\t\timgb = cut(500);\n"
                        "\t\timgc = cut(300);\n"
                        "\t}\n"),
              std::string::npos)
        << text;
    // CLDC has no class literals worth the name and no StringBuilder.
    EXPECT_EQ(text.find(".class"), std::string::npos);
    EXPECT_EQ(text.find("StringBuilder"), std::string::npos);
    // A quote next to a plus sign, on either side, would mean that a literal is joined to
    // something at run time.
    EXPECT_EQ(text.find("\" + "), std::string::npos) << "string concatenation";
    EXPECT_EQ(text.find(" + \""), std::string::npos) << "string concatenation";
    EXPECT_NE(text.find("catch (OutOfMemoryError e)"), std::string::npos);
}

TEST(LoaderClass, NoPackageAndNoImages)
{
    // Without images the first chunk is still read, with length 0, and the part still sets its
    // names, to an empty literal.
    TLoaderClass loader("Loader", "/");
    loader.Begin();
    loader.Finish(1, 0);
    const std::string text = Text(loader);
    EXPECT_EQ(text.find("package"), std::string::npos);
    EXPECT_NE(text.find("0 images in 1 chunk.\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tnames = \"\";\n\t\timage = 0;\n\t\tread(owner, \"/MixImage_1.dat\", 0);\n\t}\n"),
              std::string::npos)
        << text;
}

// Every file name gives a field that compiles, in plain ASCII; names that
// meet are told apart in list order.
TEST(LoaderClass, IdentifiersForAnyFileName)
{
    // The order of the rows matters, since a name already taken gets the next free number. "x-y"
    // takes imgx_y and "x y" gets imgx_y_2; "x_y_2" then finds its own name taken and becomes
    // imgx_y_2_2, while "x_y" finds both the plain name and _2 taken and gets _3. Outside the BMP
    // a character needs two escapes: U+1D465 less 0x10000 is 0xD465, which splits into D835 and
    // DC65.
    const std::pair<const char*, const char*> cases[] = {
        {"x-y.png", "imgx_y"},
        {"x y.png", "imgx_y_2"},
        {"x_y_2.png", "imgx_y_2_2"},
        {"x_y.png", "imgx_y_3"},
        {"1st.png", "img1st"},
        {"class.png", "imgclass"},
        {"nodot", "img"},
        {".png", "img_2"},
        {"\xed\x95\x9c.png", "img\\ud55c"},            // 한
        {"\xf0\x9d\x91\xa5.png", "img\\ud835\\udc65"}, // outside the BMP
        {"a\xe2\x80\x8b.png", "imga_"},                // a zero width space javac would leave out
        {"q\\u000a.png", "imgq_u000a"},                // no escape for javac to read
        {"x\"y.png", "imgx_y_4"},
        {"\xff.png", "img_"}, // not UTF-8
        {"caf\xc3\xa9.lbm", "imgcaf\\u00e9"},
    };
    // The folder holds a character outside ASCII too, to show that the resource path is escaped
    // like the names.
    TLoaderClass loader("Loader", "/\xc3\xa9");
    loader.Begin();
    // Images of one byte each lie end to end, so the final offset, 15 for the 15 rows, is also the
    // chunk length expected in the read line.
    std::int64_t offset = 0;
    for (const auto& [name, identifier] : cases)
        loader.AppendImage(name, 1, offset++, 1);
    loader.Finish(1, offset);
    const std::string text = Text(loader);
    std::string names;
    for (const auto& [name, identifier] : cases) {
        EXPECT_NE(text.find(std::string("\tpublic static Image ") + identifier + ";\n"), std::string::npos)
            << name << " as " << identifier;
        names += (names.empty() ? "" : " ") + std::string(identifier);
    }
    EXPECT_NE(text.find("\t\tnames = \"" + names + "\";\n"), std::string::npos);
    EXPECT_NE(text.find("read(owner, \"/\\u00e9/MixImage_1.dat\", 15);"), std::string::npos);
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // the comparison.
    for (const char c : text)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80u);

    // A fresh set of identifiers given the same names in the same order must reach the same
    // spellings, so they depend on nothing else in the loader. Next returns the name before
    // escaping, hence the call to AsciiJavaSource.
    TClassIdentifiers again;
    for (const auto& [name, identifier] : cases)
        EXPECT_EQ(AsciiJavaSource(again.Next(name)), identifier) << name;
}

// Any number of images: load calls as many parts as their code needs, in
// list order, each within the method limit.
TEST(LoaderClass, SplitsIntoPartsInListOrder)
{
    // At 7,222 images to a part, 20,000 come to about 2.8 parts, so three are needed.
    TLoaderClass loader("Loader", "/");
    loader.Begin();
    constexpr int Images = 20000;
    for (int i = 0; i < Images; ++i)
        loader.AppendImage("s" + std::to_string(i) + ".png", 1, i * 40000LL, 40000);
    loader.Finish(1, Images * 40000LL);
    const std::string text = Text(loader);
    // The position only moves forward, so a part method written out of order would end the loop
    // early and make the count wrong.
    std::size_t at = 0;
    int parts = 0;
    for (int k = 1;
         text.find("\tprivate static void load" + std::to_string(k) + "(", at) != std::string::npos; ++k) {
        at = text.find("\tprivate static void load" + std::to_string(k) + "(", at);
        // Searched from the start of the text, because the calls in load come before the methods
        // they name.
        EXPECT_NE(text.find("\t\t\tload" + std::to_string(k) + "(owner);\n"), std::string::npos);
        ++parts;
    }
    // 9 bytes at most an image: 7,222 of them in one part.
    EXPECT_EQ(parts, 3);
    std::size_t last = 0;
    // Steps of 997 sample 21 images, from 0 to 19,940, spread over the parts.
    for (int i = 0; i < Images; i += 997) {
        const std::size_t cut = text.find("\t\timgs" + std::to_string(i) + " = cut(40000);\n");
        // This must stop the test: npos is the largest size, so kept as the last position it would
        // make the later comparisons fail as well.
        ASSERT_NE(cut, std::string::npos) << i;
        EXPECT_GT(cut, last) << i;
        last = cut;
    }
}

TEST(LoaderOptions, ClassNamesAndResourceFolders)
{
    EXPECT_EQ(ClassNameTrouble("Sprites"), "");
    EXPECT_EQ(ClassNameTrouble("com.example.Sprites"), "");
    EXPECT_EQ(ClassNameTrouble("\xed\x95\x9c.Sprites"), "");
    EXPECT_EQ(ClassNameTrouble("com..Sprites"), "it has an empty part");
    EXPECT_EQ(ClassNameTrouble("Sprites."), "it has an empty part");
    EXPECT_EQ(ClassNameTrouble("1st"), "'1st' is not a Java identifier");
    EXPECT_EQ(ClassNameTrouble("my-game.Sprites"), "'my-game' is not a Java identifier");
    EXPECT_EQ(ClassNameTrouble("a\\u0062"), "'a\\u0062' is not a Java identifier");
    EXPECT_EQ(ClassNameTrouble("com.class.Sprites"), "'class' is a Java keyword");
    // Only the simple name counts here; a different package does not keep it from hiding the
    // imported type.
    EXPECT_EQ(ClassNameTrouble("com.game.Image"),
              "'Image' is the name of javax.microedition.lcdui.Image, which the class uses");
    EXPECT_EQ(ClassNameTrouble("java.lang.Sprites").rfind("the package java and those within it", 0), 0u);
    EXPECT_EQ(ClassNameTrouble("\xcc\x81x"),
              "'\xcc\x81x' is not a Java identifier"); // a combining accent first
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(ClassNameTrouble("a\xe2\x80\x8b"
                               "b")
                  .rfind("'a\xe2\x80\x8b"
                         "b' holds U+200B, which javac leaves out",
                         0),
              0u);
    // javac adds the six bytes of ".class": 249 + 6 is exactly 255, and 250 + 6 is one too many,
    // although 250 alone would do for a folder.
    EXPECT_EQ(ClassNameTrouble(std::string(249, 'A')), "");
    EXPECT_NE(ClassNameTrouble(std::string(250, 'A')).find("is longer than the 255 bytes"),
              std::string::npos);

    EXPECT_EQ(ResourceFolderOf("/"), "/");
    EXPECT_EQ(ResourceFolderOf("//"), "/");
    EXPECT_EQ(ResourceFolderOf("/res"), "/res");
    EXPECT_EQ(ResourceFolderOf("/res/img/"), "/res/img");
    // The first two lack the leading slash, the next three hold an empty, "." or ".." part, and
    // the rest hold a character that may not stand in the Java string.
    for (const char* bad : {"", "res", "/a//b", "/a/./b", "/../x", "/a\"b", "/a\\b", "/a\nb"})
        EXPECT_EQ(ResourceFolderOf(bad), "") << bad;
    EXPECT_EQ(ChunkResource("/", 3), "/MixImage_3.dat");
    EXPECT_EQ(ChunkResource("/res", 3), "/res/MixImage_3.dat");
}

} // namespace
