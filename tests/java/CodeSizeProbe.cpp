#include "tests/java/CodeSizeProbe.h"

#include "core/FragmentCodeSize.h"
#include "core/LoaderClass.h"
#include "tests/java/JavaCompiler.h"

#include <limits>
#include <stdexcept>

const std::vector<TLoaderShape>& LoaderShapes()
{
    static const std::vector<TLoaderShape> shapes = {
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
    return shapes;
}

TChunkPlan ShapePlan(std::int64_t images, const TLoaderShape& shape)
{
    std::vector<std::int64_t> lengths;
    for (std::int64_t i = 0; i < images; ++i)
        lengths.push_back(shape.Length(i));
    return PlanChunks(lengths, shape.Limit);
}

namespace {

std::vector<std::string> Names(std::int64_t images)
{
    std::vector<std::string> names;
    for (std::int64_t i = 0; i < images; ++i)
        names.push_back("p" + std::to_string(i) + ".png");
    return names;
}

const TProbedForm& Fragment(bool fields)
{
    static const TFragmentCodeSize inPlace(false);
    static const TFragmentCodeSize asFields(true);
    static const TProbedForm forms[] = {
        {"the fragment in place", inPlace, "code too large", 20000,
         [](const std::string& className, const std::vector<std::string>& names, const TChunkPlan& plan) {
             return LoaderClass(className, PlannedLoaderText(names, plan), TDeclarations::InPlace);
         }},
        {"the fragment's declarations as fields", asFields, "code too large", 20000,
         [](const std::string& className, const std::vector<std::string>& names, const TChunkPlan& plan) {
             return LoaderClass(className, PlannedLoaderText(names, plan), TDeclarations::Fields);
         }},
    };
    return forms[fields ? 1 : 0];
}

} // namespace

const TProbedForm& FragmentInPlaceForm()
{
    return Fragment(false);
}

const TProbedForm& FragmentFieldsForm()
{
    return Fragment(true);
}

const TProbedForm& ClassForm()
{
    static const TProbedForm form = {
        "the class", TLoaderClass("Loader", "/").CodeSize(), "too many constants", 30000,
        [](const std::string& className, const std::vector<std::string>& names, const TChunkPlan& plan) {
            TLoaderClass loader(className, "/");
            return PlannedLoaderText(names, plan, loader);
        }};
    return form;
}

bool TCodeSizeProbe::Compiles(std::int64_t images, const TLoaderShape& shape, const TProbedForm& form)
{
    const std::string name = "Loader" + std::to_string(++FCompiles);
    const std::string folder = FWork / name;
    MakeFolder(folder);
    WriteFile(JoinPath(folder, name + ".java"), form.Source(name, Names(images), ShapePlan(images, shape)));
    const TJavacResult result = Javac(folder);
    FLast = result.Diagnostics;
    if (!result.Compiled && FLast.find(form.Refusal) == std::string::npos)
        throw std::runtime_error("javac failed otherwise: " + FLast.substr(0, 2000));
    return result.Compiled;
}
