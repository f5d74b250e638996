// Where javac's "code too large" begins for each form of the fragment, and
// "too many constants" for the class,
// measured with the real javac 17, against the limit glimpak-pack warns at:
// the warning may come no later than javac fails, and no more than 1 %
// earlier.
#include "tests/java/JavaCompiler.h"
#include "core/ClassCodeSize.h"
#include "core/FragmentCodeSize.h"
#include "core/LoaderClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

// Which loader javac compiles here.
enum class TLoaderLayout { Fragment, FragmentFields, Class };

// What glimpak-pack makes of that loader's code.
const TLoaderCodeSize& CodeSize(TLoaderLayout layout)
{
    static const TFragmentCodeSize inPlace(false);
    static const TFragmentCodeSize fields(true);
    static const TClassCodeSize inClass;
    return layout == TLoaderLayout::Class      ? static_cast<const TLoaderCodeSize&>(inClass)
           : layout == TLoaderLayout::Fragment ? inPlace
                                               : fields;
}

struct TShape {
    const char* Name;
    std::int64_t Limit;                               // the chunk size in bytes
    std::function<std::int64_t(std::int64_t)> Length; // of the i-th image
};

const std::vector<TShape> Shapes = {
    // Lengths all different and above 32767, so that every number needs a
    // constant-pool entry of its own: the most code javac makes per line.
    {"large images in one chunk", std::numeric_limits<std::int64_t>::max(),
     [](std::int64_t i) { return 40000 + i; }},
    // At chunk size 0, each image in a chunk of its own after an empty
    // chunk 1: the most chunks a run can have.
    {"a chunk per image", 0, [](std::int64_t i) { return 40000 + i; }},
    // Sprites of about 90 bytes at the default 50 KB.
    {"small sprites at -s 50", 51200, [](std::int64_t i) { return 80 + i % 21; }},
    // Sprites all of 90 bytes: the same offsets in every chunk, few
    // constants, and each taken with the 2-byte ldc.
    {"same-size sprites at -s 50", 51200, [](std::int64_t) { return 90; }},
};

TChunkPlan Plan(std::int64_t images, const TShape& shape)
{
    std::vector<std::int64_t> lengths;
    for (std::int64_t i = 0; i < images; ++i)
        lengths.push_back(shape.Length(i));
    return PlanChunks(lengths, shape.Limit);
}

std::vector<std::string> Names(std::int64_t images)
{
    std::vector<std::string> names;
    for (std::int64_t i = 0; i < images; ++i)
        names.push_back("p" + std::to_string(i) + ".png");
    return names;
}

class LoaderCodeSize : public ::testing::Test {
protected:
    bool Compiles(std::int64_t images, const TShape& shape, TLoaderLayout layout)
    {
        const std::string name = "Loader" + std::to_string(++FCompiles);
        const TChunkPlan plan = Plan(images, shape);
        if (layout == TLoaderLayout::Class) {
            TLoaderClass loader(name, "/");
            WriteFile(FWork / (name + ".java"), PlannedLoaderText(Names(images), plan, loader));
        } else {
            WriteFile(FWork / (name + ".java"),
                      LoaderClass(name, PlannedLoaderText(Names(images), plan),
                                  layout == TLoaderLayout::Fragment ? TDeclarations::InPlace
                                                                    : TDeclarations::Fields));
        }
        const TJavacResult result = Javac(FWork.Path(), {name + ".java"});
        FLast = result.Diagnostics;
        const char* limit = layout == TLoaderLayout::Class ? "too many constants" : "code too large";
        if (!result.Compiled && result.Diagnostics.find(limit) == std::string::npos)
            ADD_FAILURE() << "javac failed otherwise: " << result.Diagnostics.substr(0, 2000);
        return result.Compiled;
    }

    // The most images javac compiles, between one it compiles and one it refuses.
    std::int64_t Threshold(std::int64_t compiles, std::int64_t refused, const TShape& shape,
                           TLoaderLayout layout)
    {
        while (refused - compiles > 1) {
            const std::int64_t middle = compiles + (refused - compiles) / 2;
            (Compiles(middle, shape, layout) ? compiles : refused) = middle;
        }
        return compiles;
    }

    void Measure(TLoaderLayout layout, const char* what, std::int64_t most = 20000)
    {
        for (const TShape& shape : Shapes) {
            SCOPED_TRACE(std::string(what) + ", " + shape.Name);
            const std::int64_t warned = MaxLoaderImages(Plan(most, shape), CodeSize(layout));
            ASSERT_LT(warned, most);
            const std::int64_t margin = warned + warned / 100 + 1;
            ASSERT_TRUE(Compiles(warned, shape, layout))
                << "javac refuses what passes without a warning: " << warned << " " << FLast;
            ASSERT_FALSE(Compiles(margin, shape, layout)) << "the warning comes more than 1 % too early";
            const std::int64_t measured = Threshold(warned, margin, shape, layout);
            std::cout << what << ", " << shape.Name << ": javac 17 compiles up to " << measured
                      << " images; glimpak-pack warns above " << warned << "\n";
            RecordProperty(std::string(shape.Name),
                           std::to_string(measured) + " against " + std::to_string(warned));
        }
    }

    TTempDir FWork;
    int FCompiles = 0;
    std::string FLast;
};

TEST_F(LoaderCodeSize, FragmentInPlace)
{
    Measure(TLoaderLayout::Fragment, "the fragment in place");
}

TEST_F(LoaderCodeSize, FragmentAsFields)
{
    Measure(TLoaderLayout::FragmentFields, "the fragment's declarations as fields");
}

TEST_F(LoaderCodeSize, Class)
{
    // Split over as many methods as it needs, the class runs out of
    // constants first.
    Measure(TLoaderLayout::Class, "the class", 30000);
}

} // namespace
