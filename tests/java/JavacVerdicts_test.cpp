// Names and sizes against the warnings glimpak-pack gives for them, and the
// loader text a run would write for them against the real javac: a warning
// where javac refuses the text, for the reason javac gives, and none where it
// compiles.
#include "tests/java/JavaCompiler.h"
#include "cli/JavaWarnings.h"
#include "core/FragmentCodeSize.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// An image as the planner sees it. No such file is ever made, so a size of 3000000000 costs
// nothing.
struct TFile {
    std::string Name;
    std::int64_t Size;
};

struct TCase {
    const char* Why;
    std::vector<TFile> Files; // in packing order, all in the folder /src
    std::int64_t Limit;       // the chunk size in bytes
    // The complete warnings in the order they are given, compared for equality; an empty list
    // means that there must be none.
    std::vector<std::string> Warnings;
    // A part of one error message is enough.
    const char* Javac; // what javac says about the text, or nullptr when it compiles it
};

// A chunk size no case reaches, so that all of its images stay in chunk 1.
constexpr std::int64_t Large = std::numeric_limits<std::int64_t>::max();

// Sizes that all differ and lie above 32767, so that each number takes a constant-pool entry of
// its own and the code per image is as large as it gets.
std::vector<TFile> ManyImages(int count)
{
    std::vector<TFile> files;
    for (int i = 0; i < count; ++i)
        files.push_back({"p" + std::to_string(i) + ".png", 40000 + i});
    return files;
}

// The expected warning, with its two limits worked out by MaxLoaderImages rather than written
// down, so it follows a change in the estimate. What javac itself confirms is only that this count
// is too large. "In 1 chunk" holds because the plan is made with Large.
std::string TooManyWarning(int count)
{
    std::vector<std::int64_t> sizes;
    for (const TFile& file : ManyImages(count))
        sizes.push_back(file.Size);
    const TChunkPlan plan = PlanChunks(sizes, Large);
    return "MixImageText.txt: " + std::to_string(count) +
           " images are too many for one Java method: javac stops with \"code too large\" above " +
           std::to_string(MaxLoaderImages(plan, TFragmentCodeSize(false))) + " images in 1 chunk (above " +
           std::to_string(MaxLoaderImages(plan, TFragmentCodeSize(true))) +
           " with the declarations moved out to fields)";
}

// Where two files clash, the warning names the later one first. The middle dot literals are split
// because the b that follows would otherwise be read as another digit of the \xb7 escape. In the
// case that grows past 2^31, a.png just fits with 2147483647 bytes; b.png adds 1 and makes the
// chunk 2147483648 long, and that same number is the offset of c.png, so both of these are warned
// about. The image of 3000000000 bytes exceeds its limit of 1024 and lands in chunk 2, after an
// empty chunk 1.
const std::vector<TCase> Cases = {
    {"plain names, small sizes", {{"a.png", 10}, {"b.lbm", 20}, {"c_2$.png", 0}}, 1024, {}, nullptr},
    {"Korean names compile with -encoding UTF-8", {{"하늘.png", 10}, {"가방.lbm", 10}}, 1024, {}, nullptr},
    {"the same base name twice",
     {{"x.lbm", 5}, {"x.png", 5}},
     1024,
     {"/src/x.png and /src/x.lbm both declare 'imgx'"},
     "variable imgx is already defined"},
    {"a zero width space, which javac leaves out",
     {{"a.png", 5}, {"a\xe2\x80\x8b.png", 5}},
     1024,
     {"/src/a\xe2\x80\x8b.png and /src/a.png both declare 'imga': javac reads the names without their "
      "invisible characters"},
     "variable imga is already defined"},
    {"a control character and a soft hyphen, both left out",
     {{"b\x01.png", 5}, {"b\xc2\xad.lbm", 5}},
     1024,
     {"/src/b\xc2\xad.lbm and /src/b\x01.png both declare 'imgb': javac reads the names without their "
      "invisible characters"},
     "variable imgb is already defined"},
    {"a Hangul filler, which javac keeps as a letter",
     {{"a.png", 5}, {"a\xe3\x85\xa4.png", 5}},
     1024,
     {},
     nullptr},
    {"a hyphen",
     {{"sky-1.png", 5}},
     1024,
     {"/src/sky-1.png: 'imgsky-1' is not a valid Java identifier"},
     "';' expected"},
    {"a middle dot",
     {{"a\xc2\xb7"
       "b.png",
       5}},
     1024,
     {"/src/a\xc2\xb7"
      "b.png: 'imga\xc2\xb7"
      "b' is not a valid Java identifier"},
     "illegal character"},
    {"an escape, which javac translates before it compares names",
     {{"ab.png", 5}, {"a\\u0062.png", 5}},
     1024,
     {"/src/a\\u0062.png and /src/ab.png both declare 'imgab': javac reads each \\uXXXX in a name as the "
      "character it stands for"},
     "variable imgab is already defined"},
    {"an escaped line feed and escaped letters, which compile",
     {{"q\\u000a.png", 5}, {"\\uuu0068\\u0069.png", 5}},
     1024,
     {},
     nullptr},
    {"an escaped hyphen",
     {{"a\\u002db.png", 5}},
     1024,
     {"/src/a\\u002db.png: 'imga\\u002db' is not a valid Java identifier (javac reads it as 'imga-b')"},
     "';' expected"},
    {"an escaped backslash, which begins no escape",
     {{"a\\\\u0062.png", 5}},
     1024,
     {"/src/a\\\\u0062.png: 'imga\\\\u0062' is not a valid Java identifier"},
     "illegal character"},
    {"the largest Java int", {{"edge.png", 2147483647}}, Large, {}, nullptr},
    {"a length of 2^31",
     {{"big.png", 2147483648}},
     Large,
     {"/src/big.png: length 2147483648 in MixImage_1.dat does not fit a Java int"},
     "integer number too large"},
    {"a length of 2^31 alone in chunk 2",
     {{"big.png", 3000000000}},
     1024,
     {"/src/big.png: length 3000000000 in MixImage_2.dat does not fit a Java int"},
     "integer number too large"},
    {"a chunk that grows past 2^31, then an offset past it",
     {{"a.png", 2147483647}, {"b.png", 1}, {"c.png", 5}},
     Large,
     {"/src/b.png: MixImage_1.dat grows to 2147483648 bytes with this file, which does not fit a Java int",
      "/src/c.png: offset 2147483648 in MixImage_1.dat does not fit a Java int"},
     "integer number too large"},
    {"too many images for one method", ManyImages(5000), Large, {TooManyWarning(5000)}, "code too large"},
};

// The folder given here is the one the expected warnings begin with; the two fields between name
// and folder stay empty.
std::vector<TFileRow> Rows(const std::vector<TFile>& files)
{
    std::vector<TFileRow> rows;
    for (const TFile& file : files)
        rows.push_back(TFileRow{file.Name, "", "", "/src"});
    return rows;
}

// javac's error messages about one source file, in order.
std::vector<std::string> ErrorsIn(const std::string& diagnostics, const std::string& fileName)
{
    std::vector<std::string> errors;
    // The slash and the colon make the whole file name match, not just the end of a longer one.
    const std::string mark = "/" + fileName + ":";
    std::size_t start = 0;
    // Only lines closed by a line feed are looked at, so an unfinished last line is left out.
    for (std::size_t end; (end = diagnostics.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = diagnostics.substr(start, end - start);
        const std::size_t error = line.find(": error: ");
        // The 9 is the length of ": error: ". From "/tmp/Case3.java:7: error: ';' expected" this
        // keeps "';' expected". The source excerpt and the caret line that javac prints below lack
        // the mark and are passed over.
        if (line.find(mark) != std::string::npos && error != std::string::npos)
            errors.push_back(line.substr(error + 9));
    }
    return errors;
}

// One compile per case: javac reports no later kind of error (a variable
// defined twice, code too large) once a file fails to parse.
TEST(JavacVerdicts, WarningsAgreeWithJavac)
{
    TTempDir work;
    for (std::size_t k = 0; k < Cases.size(); ++k) {
        const TCase& c = Cases[k];
        // Both lists keep the packing order: the plan's i-th placement belongs to the i-th name,
        // which PlannedLoaderText relies on.
        std::vector<std::int64_t> sizes;
        std::vector<std::string> names;
        for (const TFile& file : c.Files) {
            sizes.push_back(file.Size);
            names.push_back(file.Name);
        }
        const TChunkPlan plan = PlanChunks(sizes, c.Limit);
        // A mismatch here does not end the case, so javac's verdict is still checked and both
        // sides show in one run.
        EXPECT_EQ(JavaWarnings(TFileRowRuns(Rows(c.Files)), plan), c.Warnings) << c.Why;

        // A folder for each case, because a compile takes every .java file it finds in the folder.
        const std::string folder = work / ("case" + std::to_string(k));
        const std::string source = "Case" + std::to_string(k) + ".java";
        MakeFolder(folder);
        WriteFile(
            JoinPath(folder, source),
            LoaderClass("Case" + std::to_string(k), PlannedLoaderText(names, plan), TDeclarations::InPlace));
        const TJavacResult javac = Javac(folder);
        const std::vector<std::string> errors = ErrorsIn(javac.Diagnostics, source);
        if (c.Javac == nullptr) {
            EXPECT_TRUE(javac.Compiled) << c.Why << ": javac says " << javac.Diagnostics.substr(0, 1000);
            continue;
        }
        // Any of the errors may match, since one fault can make javac report others around it. A
        // text that compiles gives no errors, so a case that expects one then fails with
        // "nothing".
        bool found = false;
        for (const std::string& error : errors)
            found = found || error.find(c.Javac) != std::string::npos;
        EXPECT_TRUE(found) << c.Why << ": javac does not say '" << c.Javac << "' but "
                           << (errors.empty() ? "nothing" : errors.front());
    }
}

} // namespace
