// How near glimpak-pack's code size warning comes to javac's own limit: for
// each form of the loader and each shape of run, the most images the real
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

// The most images javac compiles, between a count it compiles and one it refuses.
std::int64_t Threshold(TCodeSizeProbe& javac, std::int64_t compiles, std::int64_t refused,
                       const TLoaderShape& shape, const TProbedForm& form)
{
    while (refused - compiles > 1) {
        const std::int64_t middle = compiles + (refused - compiles) / 2;
        (javac.Compiles(middle, shape, form) ? compiles : refused) = middle;
    }
    return compiles;
}

void Measure(TCodeSizeProbe& javac, const TProbedForm& form, const TLoaderShape& shape)
{
    const std::int64_t warned = MaxLoaderImages(ShapePlan(form.Most, shape), form.CodeSize);
    const std::int64_t margin = warned + warned / 100 + 1;
    std::printf("%s, %s: ", form.Name, shape.Name);
    if (!javac.Compiles(warned, shape, form)) {
        std::printf("javac refuses the %lld images glimpak-pack takes without a warning | target: none\n",
                    static_cast<long long>(warned));
        return;
    }
    const bool refusedAtMargin = !javac.Compiles(margin, shape, form);
    const std::int64_t measured = refusedAtMargin ? Threshold(javac, warned, margin, shape, form) : margin;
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
        for (const TProbedForm* form : {&FragmentInPlaceForm(), &FragmentFieldsForm(), &ClassForm()})
            for (const TLoaderShape& shape : LoaderShapes())
                Measure(javac, *form, shape);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glimpak_javac_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
