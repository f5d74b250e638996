#pragma once

#include "core/ChunkPlan.h"

#include <cstdint>
#include <string>

// How much of what javac allows a loader form's code takes, as the form
// reports it (TLoaderTemplate::CodeSize): whether the loader of a plan
// compiles, and what the warning says when it does not.
class TLoaderCodeSize {
public:
    virtual ~TLoaderCodeSize() = default;

    // Whether javac compiles the form's loader for the plan.
    virtual bool Fits(const TChunkPlan& plan) const = 0;
    // What runs out, after "too many for one Java ": "method: javac stops
    // with \"code too large\"".
    virtual std::string Limit() const = 0;
    // What the warning adds after the count of images that fit; empty for
    // nothing.
    virtual std::string Remedy(const TChunkPlan& /*plan*/) const { return {}; }
};

inline constexpr std::int64_t JavaMethodLimit = 65535;
// The highest index a class's constant pool may reach, one below its count,
// which the class file holds in 16 bits: beyond it javac stops with "too
// many constants".
inline constexpr std::int64_t JavaPoolLimit = 65534;

// Whether javac loads the int with a push of its own (iconst, bipush,
// sipush) rather than from the constant pool.
inline bool IsShortInt(std::int64_t value)
{
    return value >= -32768 && value <= 32767;
}

// The most images, from the plan's first, whose loader javac compiles: all
// of them when the whole loader fits.
std::int64_t MaxLoaderImages(const TChunkPlan& plan, const TLoaderCodeSize& size);
