#pragma once

#include "core/ChunkPlan.h"

#include <cstdint>

// Where the loader's code ends up, which decides how javac compiles it.
enum class TLoaderLayout {
    Fragment,       // the fragment pasted whole into an instance method: its images are locals
    FragmentFields, // the fragment with its declarations moved out to be the class's fields
    Class,          // the class of --java-class: static fields, a static load method
};

// javac compiles the fragment into one method, whose bytecode may not pass
// 65535 bytes: beyond that it stops with "code too large". This is the length
// of that method's code as javac 17 makes it for the plan, instruction by
// instruction, with each constant's ldc or ldc_w as its place in the pool of
// a class holding nothing else gives it. The class splits its loading over as many methods as it
// needs: 0 for it.
std::int64_t LoaderCodeLength(const TChunkPlan& plan, TLoaderLayout layout);

inline constexpr std::int64_t JavaMethodLimit = 65535;
// The highest index a class's constant pool may reach, one below its count,
// which the class file holds in 16 bits: beyond it javac stops with "too
// many constants".
inline constexpr std::int64_t JavaPoolLimit = 65534;

// Whether javac compiles the loader: the fragment's method within the
// method limit, the class's constants within the pool's.
bool LoaderFits(const TChunkPlan& plan, TLoaderLayout layout);

// The most images, from the plan's first, whose loader javac compiles: all
// of them when the whole loader fits.
std::int64_t MaxLoaderImages(const TChunkPlan& plan, TLoaderLayout layout);
