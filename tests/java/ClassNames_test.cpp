// Class names for --java-class against the real javac: every name glimpak-pack
// takes gives a class that compiles, and every name it refuses gives one that
// javac refuses too, or that is of no use. javac's verdict is part of
// the table and checked on each run, so that the table cannot drift from the
// compiler.
#include "core/LoaderClass.h"
#include "core/LoaderOptions.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

// Runs a program to its end with its output in the file; its exit status.
int Run(std::vector<std::string> arguments, const std::string& output)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!freopen(output.c_str(), "w", stdout) || dup2(STDOUT_FILENO, STDERR_FILENO) < 0)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One line of javac's verdict per folder; a folder whose file the file
// system refused to hold has "no file" instead.
std::vector<std::string> Verdicts(const TTempDir& work, const std::vector<std::string>& folders)
{
    const std::string helper = work / "helper";
    MakeFolder(helper);
    if (Run({"javac", "-d", helper, std::string(GLIMPAK_JAVA_STUBS) + "/CompileEach.java"},
            work / "javac.out") != 0)
        throw std::runtime_error("CompileEach.java: " + ReadFile(work / "javac.out"));
    std::vector<std::string> arguments = {"java", "-cp", helper, "CompileEach", GLIMPAK_JAVA_STUBS};
    arguments.insert(arguments.end(), folders.begin(), folders.end());
    if (Run(arguments, work / "verdicts") != 0)
        throw std::runtime_error("CompileEach: " + ReadFile(work / "verdicts"));
    std::vector<std::string> lines;
    std::ifstream in(work / "verdicts");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ClassNames, RefusedExactlyWhereJavacRefuses)
{
    TTempDir work;
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        const std::string folder = work / ("case" + std::to_string(i));
        MakeFolder(folder);
        folders.push_back(folder);
        std::ofstream file(folder + "/" + SimpleName(Cases[i].Name) + ".java", std::ios::binary);
        file << ClassText(Cases[i].Name);
    }
    const std::vector<std::string> verdicts = Verdicts(work, folders);
    ASSERT_EQ(verdicts.size(), Cases.size());
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        const TCase& c = Cases[i];
        SCOPED_TRACE(c.Name.substr(0, 40) + " (" + std::to_string(c.Name.size()) + " bytes)");
        const bool compiled = verdicts[i] == "compiled";
        EXPECT_EQ(compiled, c.Javac != TJavac::Refuses) << "javac: " << verdicts[i].substr(0, 600);
        const std::string trouble = ClassNameTrouble(c.Name);
        EXPECT_EQ(trouble.empty(), c.Refusal.empty()) << trouble;
        EXPECT_NE(trouble.find(c.Refusal), std::string::npos) << trouble;
        EXPECT_EQ(trouble.empty(), compiled && c.Javac != TJavac::CompilesUseless) << trouble;
    }
}

} // namespace
