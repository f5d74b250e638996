#pragma once

#include "core/ChunkPlan.h"
#include "core/LoaderCodeSize.h"
#include "testsupport/TestSupport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A run's images of one kind, in as many as the loader is asked to hold.
struct TLoaderShape {
    const char* Name;
    std::int64_t Limit;                               // the chunk size in bytes
    std::function<std::int64_t(std::int64_t)> Length; // of the i-th image
};

// The runs that come nearest javac's limits, each in its own way.
const std::vector<TLoaderShape>& LoaderShapes();

TChunkPlan ShapePlan(std::int64_t images, const TLoaderShape& shape);

// The loader a run of so many images of a shape writes in a layout, handed
// to the real javac: whether it compiles. javac refuses the fragment for
// "code too large", the class for "too many constants"; a refusal for any
// other reason throws.
class TCodeSizeProbe {
public:
    bool Compiles(std::int64_t images, const TLoaderShape& shape, TLoaderLayout layout);
    // What javac said last.
    const std::string& LastMessages() const { return FLast; }

private:
    TTempDir FWork;
    int FCompiles = 0;
    std::string FLast;
};
