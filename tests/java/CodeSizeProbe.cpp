#include "tests/java/CodeSizeProbe.h"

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

std::string LoaderSource(const std::string& name, std::int64_t images, const TLoaderShape& shape,
                         TLoaderLayout layout)
{
    const TChunkPlan plan = ShapePlan(images, shape);
    if (layout == TLoaderLayout::Class) {
        TLoaderClass loader(name, "/");
        return PlannedLoaderText(Names(images), plan, loader);
    }
    return LoaderClass(name, PlannedLoaderText(Names(images), plan),
                       layout == TLoaderLayout::Fragment ? TDeclarations::InPlace : TDeclarations::Fields);
}

} // namespace

bool TCodeSizeProbe::Compiles(std::int64_t images, const TLoaderShape& shape, TLoaderLayout layout)
{
    const std::string name = "Loader" + std::to_string(++FCompiles);
    const std::string folder = FWork / name;
    MakeFolder(folder);
    WriteFile(JoinPath(folder, name + ".java"), LoaderSource(name, images, shape, layout));
    const TJavacResult result = Javac(folder);
    FLast = result.Diagnostics;
    const char* limit = layout == TLoaderLayout::Class ? "too many constants" : "code too large";
    if (!result.Compiled && FLast.find(limit) == std::string::npos)
        throw std::runtime_error("javac failed otherwise: " + FLast.substr(0, 2000));
    return result.Compiled;
}
