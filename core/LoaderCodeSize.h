#pragma once

#include "core/ChunkPlan.h"

#include <cstdint>

// Where the loader's code ends up, which decides how javac compiles it.
enum class TLoaderLayout {
    Fragment,       // the fragment pasted whole into an instance method: its images are locals
    FragmentFields, // the fragment with its declarations moved out to be the class's fields
    Class,          // the class of --java-class: static fields, a static load method
};

// javac compiles a loader into one method, whose bytecode may not pass 65535
// bytes: beyond that it stops with "code too large". This is the length of
// that method's code as javac 17 makes it for the plan, instruction by
// instruction; a constant that comes from the constant pool counts as ldc_w,
// 1 byte more than ldc, since where it lands in the pool depends on the rest
// of the class. The class's static initialiser, which sets each field to
// null, is counted in as well when it is the longer one.
std::int64_t LoaderCodeLength(const TChunkPlan& plan, TLoaderLayout layout);

inline constexpr std::int64_t JavaMethodLimit = 65535;

// The most images, from the plan's first, whose loader stays within the
// method limit: all of them when the whole loader does.
std::int64_t MaxLoaderImages(const TChunkPlan& plan, TLoaderLayout layout);
