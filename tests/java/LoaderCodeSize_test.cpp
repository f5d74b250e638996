// Where javac's "code too large" begins for each form of the fragment, and
// "too many constants" for the class, against the limit glimpak-pack warns
// at, with the real javac 17: the warning may come no later than javac
// fails, and no more than 1 % earlier. The figure itself, found by halving,
// is glimpak_javac_bench's.
#include "tests/java/CodeSizeProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

void CheckBothEnds(TLoaderLayout layout, const char* what, std::int64_t most = 20000)
{
    TCodeSizeProbe javac;
    for (const TLoaderShape& shape : LoaderShapes()) {
        SCOPED_TRACE(std::string(what) + ", " + shape.Name);
        const std::int64_t warned = MaxLoaderImages(ShapePlan(most, shape), layout);
        ASSERT_LT(warned, most);
        EXPECT_TRUE(javac.Compiles(warned, shape, layout))
            << "javac refuses what passes without a warning: " << warned << " " << javac.LastMessages();
        EXPECT_FALSE(javac.Compiles(warned + warned / 100 + 1, shape, layout))
            << "the warning comes more than 1 % too early";
    }
}

TEST(LoaderCodeSize, FragmentInPlace)
{
    CheckBothEnds(TLoaderLayout::Fragment, "the fragment in place");
}

TEST(LoaderCodeSize, FragmentAsFields)
{
    CheckBothEnds(TLoaderLayout::FragmentFields, "the fragment's declarations as fields");
}

TEST(LoaderCodeSize, Class)
{
    // Split over as many methods as it needs, the class runs out of
    // constants first.
    CheckBothEnds(TLoaderLayout::Class, "the class", 30000);
}

} // namespace
