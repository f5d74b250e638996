#pragma once

#include "core/LoaderCodeSize.h"

// The class splits its loading over as many methods as it needs (see
// LoaderClass.h), so that what runs out is its constant pool: PoolIndex is
// its highest index as javac 17 numbers it, which may not pass
// JavaPoolLimit.
class TClassCodeSize : public TLoaderCodeSize {
public:
    static std::int64_t PoolIndex(const TChunkPlan& plan);

    bool Fits(const TChunkPlan& plan) const override { return PoolIndex(plan) <= JavaPoolLimit; }
    std::string Limit() const override { return "class: javac stops with \"too many constants\""; }
};
