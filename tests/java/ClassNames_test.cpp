// Class names for --java-class against the real javac: every name glimpak-pack
// takes gives a class that compiles, and every name it refuses gives one that
// javac refuses too, or that is of no use. javac's verdict is part of
// the table and checked on each run, so that the table cannot drift from the
// compiler.
#include "core/LoaderClass.h"
#include "core/LoaderOptions.h"
#include "tests/java/JavaCompiler.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

enum class TJavac {
    Compiles,
    Refuses,
    // Compiles, but is of no use: the JVM, and a phone, refuse to define a
    // class of the package java.* ("Prohibited package name"), and a class
    // named Object makes load(Object owner) take nothing but itself.
    CompilesUseless,
};

struct TCase {
    std::string Name;
    TJavac Javac;
    // What the refusal says, in part; empty for a name glimpak-pack takes.
    std::string Refusal;
};

const std::string Long(std::size_t length)
{
    return std::string(length, 'L');
}

const std::vector<TCase> Cases = {
    {"Sprites", TJavac::Compiles, ""},
    {"com.example.Sprites", TJavac::Compiles, ""},
    {"a.b.c.d.e.f.Sprites", TJavac::Compiles, ""},
    {"\xed\x95\x9c\xea\xb8\x80.Sprites", TJavac::Compiles, ""}, // 한글, written as \uXXXX
    {"com.game.Spr\xc3\xb6ites", TJavac::Compiles, ""},
    {"\xf0\x9d\x91\xa5", TJavac::Compiles, ""}, // a letter beyond U+FFFF
    {"_x", TJavac::Compiles, ""},
    {"$", TJavac::Compiles, ""},
    {"com.game.Images", TJavac::Compiles, ""},
    {"Integer", TJavac::Compiles, ""}, // java.lang's, but the class does not use it
    {"System", TJavac::Compiles, ""},
    {"java", TJavac::Compiles, ""},
    {"javax.game.Sprites", TJavac::Compiles, ""},
    {"var.record.Sprites", TJavac::Compiles, ""}, // restricted for types only
    {"com.game.load", TJavac::Compiles, ""},
    {Long(246), TJavac::Compiles, ""},
    {"com." + Long(249), TJavac::Compiles, ""}, // L...L.class is 255 bytes
    {Long(255) + ".Sprites", TJavac::Compiles, ""},

    {"Image", TJavac::Refuses, "javax.microedition.lcdui.Image, which the class uses"},
    {"com.game.Image", TJavac::Refuses, "javax.microedition.lcdui.Image, which the class uses"},
    {"String", TJavac::Refuses, "java.lang.String"},
    {"IOException", TJavac::Refuses, "java.io.IOException"},
    {"InputStream", TJavac::Refuses, "java.io.InputStream"},
    {"DataInputStream", TJavac::Refuses, "java.io.DataInputStream"},
    {"EOFException", TJavac::Refuses, "java.io.EOFException"},
    {"StringBuffer", TJavac::Refuses, "java.lang.StringBuffer"},
    {"RuntimeException", TJavac::Refuses, "java.lang.RuntimeException"},
    {"OutOfMemoryError", TJavac::Refuses, "java.lang.OutOfMemoryError"},
    {"a.b.Object", TJavac::CompilesUseless, "java.lang.Object"},
    {"java.game.Sprites", TJavac::CompilesUseless, "the package java"},
    {"java.lang.Sprites", TJavac::Refuses, "the package java"},
    {"java.lang.Object", TJavac::Refuses, "java.lang.Object"},
    {"java.util.Sprites", TJavac::Refuses, "the package java"},
    {"class", TJavac::Refuses, "'class' is a Java keyword"},
    {"com.new.Sprites", TJavac::Refuses, "'new' is a Java keyword"},
    {"true", TJavac::Refuses, "'true' is a Java keyword"},
    {"_", TJavac::Refuses, "'_' is a Java keyword"},
    {"var", TJavac::Refuses, "'var' may not name a class"},
    {"com.record", TJavac::Refuses, "'record' may not name a class"},
    {"yield", TJavac::Refuses, "'yield' may not name a class"},
    {"sealed", TJavac::Refuses, "'sealed' may not name a class"},
    {"permits", TJavac::Refuses, "'permits' may not name a class"},
    {"1st", TJavac::Refuses, "not a Java identifier"},
    {"my-game.Sprites", TJavac::Refuses, "not a Java identifier"},
    {"\xcc\x81x", TJavac::Refuses, "not a Java identifier"}, // a combining accent first
    {"\xe2\x80\x8bSprites", TJavac::Refuses, "not a Java identifier"},
    {"Spr\xe2\x80\x8bites", TJavac::Refuses, "holds U+200B, which javac leaves out"},
    {"Spr\xc2\xadites", TJavac::Refuses, "holds U+00AD"},
    {"a\\u0062", TJavac::Refuses, "not a Java identifier"},
    {"com..Sprites", TJavac::Refuses, "empty part"},
    {Long(250), TJavac::Refuses, "is longer than the 255 bytes a file name may have"},
    {Long(256) + ".Sprites", TJavac::Refuses, "is longer than the 255 bytes a folder name may have"},
};

std::string SimpleName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string ClassText(const std::string& name)
{
    TLoaderClass loader(name, "/res");
    loader.Begin();
    loader.AppendImage("a.png", 1, 0, 10);
    loader.AppendImage("b.png", 1, 10, 20);
    loader.Finish(1, 30);
    std::string text;
    loader.WriteTo([&text](const char* bytes, std::size_t size) { text.append(bytes, size); });
    return text;
}

TEST(ClassNames, RefusedExactlyWhereJavacRefuses)
{
    TTempDir work;
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        const TCase& c = Cases[i];
        SCOPED_TRACE(c.Name.substr(0, 40) + " (" + std::to_string(c.Name.size()) + " bytes)");
        const std::string folder = work / ("case" + std::to_string(i));
        MakeFolder(folder);
        {
            std::ofstream file(folder + "/" + SimpleName(c.Name) + ".java", std::ios::binary);
            file << ClassText(c.Name);
        }
        // The class text is ASCII, every other character written as \uXXXX.
        const TJavacResult javac = Javac(folder, "US-ASCII");
        const bool compiled = javac.Compiled;
        EXPECT_EQ(compiled, c.Javac != TJavac::Refuses) << "javac: " << javac.Diagnostics.substr(0, 600);
        const std::string trouble = ClassNameTrouble(c.Name);
        EXPECT_EQ(trouble.empty(), c.Refusal.empty()) << trouble;
        EXPECT_NE(trouble.find(c.Refusal), std::string::npos) << trouble;
        EXPECT_EQ(trouble.empty(), compiled && c.Javac != TJavac::CompilesUseless) << trouble;
    }
}

} // namespace
