// How near glimpak-pack's code size warning comes to javac's own limit: for
// each layout of the loader and each shape of run, the most images the real
// javac compiles, found by halving, beside the count above which
// glimpak-pack warns. Target: the warning no later than javac fails, and
// no more than 1 % earlier. The tests check both ends; this finds the figure.
//   glimpak_javac_bench
#include "core/LoaderCodeSize.h"
#include "tests/java/CodeSizeProbe.h"

#include <cstdint>
#include <cstdio>
#include <exception>

namespace {

struct TLayout {
    TLoaderLayout Layout;
    const char* Name;
    std::int64_t Most; // more images than any shape of the layout can have
};

const TLayout Layouts[] = {
    {TLoaderLayout::Fragment, "the fragment in place", 20000},
    {TLoaderLayout::FragmentFields, "the fragment's declarations as fields", 20000},
    {TLoaderLayout::Class, "the class", 30000},
};

// The most images javac compiles, between a count it compiles and one it refuses.
std::int64_t Threshold(TCodeSizeProbe& javac, std::int64_t compiles, std::int64_t refused,
                       const TLoaderShape& shape, TLoaderLayout layout)
{
    while (refused - compiles > 1) {
        const std::int64_t middle = compiles + (refused - compiles) / 2;
        (javac.Compiles(middle, shape, layout) ? compiles : refused) = middle;
    }
    return compiles;
}

void Measure(TCodeSizeProbe& javac, const TLayout& layout, const TLoaderShape& shape)
{
    const std::int64_t warned = MaxLoaderImages(ShapePlan(layout.Most, shape), layout.Layout);
    const std::int64_t margin = warned + warned / 100 + 1;
    std::printf("%s, %s: ", layout.Name, shape.Name);
    if (!javac.Compiles(warned, shape, layout.Layout)) {
        std::printf("javac refuses the %lld images glimpak-pack takes without a warning | target: none\n",
                    static_cast<long long>(warned));
        return;
    }
    const bool refusedAtMargin = !javac.Compiles(margin, shape, layout.Layout);
    const std::int64_t measured = refusedAtMargin ? Threshold(javac, warned, margin, shape, layout.Layout)
                                                  : margin;
    std::printf("javac 17 compiles up to %s%lld images | glimpak-pack warns above %lld | "
                "%.2f %% early | target 0 to 1 %%\n",
                refusedAtMargin ? "" : "at least ", static_cast<long long>(measured),
                static_cast<long long>(warned), 100.0 * static_cast<double>(measured - warned) / warned);
    std::fflush(stdout);
}

} // namespace

int main()
{
    try {
        TCodeSizeProbe javac;
        for (const TLayout& layout : Layouts)
            for (const TLoaderShape& shape : LoaderShapes())
                Measure(javac, layout, shape);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glimpak_javac_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
