// Where javac's "code too large" begins for the loader text, measured with
// the real javac, against the limit glimpak-pack warns at.
#include "JavaCompiler.h"
#include "LoaderCodeSize.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

struct TShape {
    const char* Name;
    std::int64_t Limit; // the chunk size in bytes
};

// All images in one chunk; and, at chunk size 0, each image in a chunk of
// its own after an empty chunk 1, the most chunks a run can have.
const TShape OneChunk{"one chunk", std::numeric_limits<std::int64_t>::max()};
const TShape ChunkEach{"a chunk per image", 0};

// Lengths all different and above 32767, so that every number needs a
// constant-pool entry of its own: the most code javac makes per line.
TChunkPlan WorstPlan(std::int64_t images, const TShape& shape)
{
    std::vector<std::int64_t> lengths;
    for (std::int64_t i = 0; i < images; ++i)
        lengths.push_back(40000 + i);
    return PlanChunks(lengths, shape.Limit);
}

std::vector<std::string> Names(std::int64_t images)
{
    std::vector<std::string> names;
    for (std::int64_t i = 0; i < images; ++i)
        names.push_back("p" + std::to_string(i) + ".png");
    return names;
}

// The most images the warning lets through for this shape.
std::int64_t WarningLimit(const TShape& shape)
{
    std::int64_t images = 0;
    while (images + 1 <= MaxLoaderImages(static_cast<std::int64_t>(WorstPlan(images + 1, shape).ChunkLengths.size())))
        ++images;
    return images;
}

class LoaderCodeSize : public ::testing::Test {
protected:
    bool Compiles(std::int64_t images, const TShape& shape, TDeclarations declarations)
    {
        const std::string name = "Loader" + std::to_string(++FCompiles);
        WriteFile(FWork / (name + ".java"),
                  LoaderClass(name, PlannedLoaderText(Names(images), WorstPlan(images, shape)), declarations));
        const TJavacResult result = Javac(FWork.Path(), {name + ".java"});
        if (!result.Compiled && result.Diagnostics.find("code too large") == std::string::npos)
            ADD_FAILURE() << "javac failed otherwise: " << result.Diagnostics.substr(0, 2000);
        return result.Compiled;
    }

    // The most images javac compiles, between one it compiles and one it refuses.
    std::int64_t Threshold(std::int64_t compiles, std::int64_t refused, const TShape& shape,
                           TDeclarations declarations)
    {
        while (refused - compiles > 1) {
            const std::int64_t middle = compiles + (refused - compiles) / 2;
            (Compiles(middle, shape, declarations) ? compiles : refused) = middle;
        }
        return compiles;
    }

    // Measures both layouts: the warning must come before either fails, and
    // not much before the text as written fails.
    void Measure(const TShape& shape)
    {
        const std::int64_t warned = WarningLimit(shape);
        const std::int64_t beyond = warned + warned / 4;
        std::int64_t measured[2] = {};
        const TDeclarations layouts[2] = {TDeclarations::InPlace, TDeclarations::Fields};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k == 0 ? "declarations in place" : "declarations as fields");
            ASSERT_TRUE(Compiles(warned, shape, layouts[k])) << "javac refuses what passes without a warning";
            ASSERT_FALSE(Compiles(beyond, shape, layouts[k])) << "javac 17 takes much more than measured before";
            measured[k] = Threshold(warned, beyond, shape, layouts[k]);
        }
        std::cout << shape.Name << ": javac 17 compiles up to " << measured[0]
                  << " images with the declarations in place, " << measured[1]
                  << " with them as fields; glimpak-pack warns above " << warned << "\n";
        RecordProperty("in_place", std::to_string(measured[0]));
        RecordProperty("fields", std::to_string(measured[1]));
        RecordProperty("warned_above", std::to_string(warned));
        EXPECT_GE(warned * 100, measured[0] * 97) << "the warning comes too early";
    }

    TTempDir FWork;
    int FCompiles = 0;
};

TEST_F(LoaderCodeSize, OneChunk)
{
    Measure(OneChunk);
}

TEST_F(LoaderCodeSize, ChunkPerImage)
{
    Measure(ChunkEach);
}

} // namespace
