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

void CheckBothEnds(const TProbedForm& form)
{
    TCodeSizeProbe javac;
    for (const TLoaderShape& shape : LoaderShapes()) {
        SCOPED_TRACE(std::string(form.Name) + ", " + shape.Name);
        const std::int64_t warned = MaxLoaderImages(ShapePlan(form.Most, shape), form.CodeSize);
        ASSERT_LT(warned, form.Most);
        EXPECT_TRUE(javac.Compiles(warned, shape, form))
            << "javac refuses what passes without a warning: " << warned << " " << javac.LastMessages();
        EXPECT_FALSE(javac.Compiles(warned + warned / 100 + 1, shape, form))
            << "the warning comes more than 1 % too early";
    }
}

TEST(LoaderCodeSize, FragmentInPlace)
{
    CheckBothEnds(FragmentInPlaceForm());
}

TEST(LoaderCodeSize, FragmentAsFields)
{
    CheckBothEnds(FragmentFieldsForm());
}

TEST(LoaderCodeSize, Class)
{
    // Split over as many methods as it needs, the class runs out of
    // constants first.
    CheckBothEnds(ClassForm());
}

} // namespace
