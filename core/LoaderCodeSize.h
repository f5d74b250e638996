#pragma once

#include <cstdint>

// javac compiles the loader text into one method, whose bytecode may not pass
// 65535 bytes: beyond that it stops with "code too large". The figures below
// are upper bounds of what javac 17 makes of the text, reached when every
// local variable needs a wide index and every number a constant-pool entry of
// its own; the Java check measures the real limit with javac and holds these
// against it.
struct TLoaderCodeSize {
    static constexpr std::int64_t MethodLimit = 65535;
    // The frame: the stream variable, chunk 1's loading lines, the end of the
    // last chunk and the catch and finally blocks.
    static constexpr std::int64_t Frame = 151;
    // One image line: load the array, push offset and length, call
    // createImage, store the variable.
    static constexpr std::int64_t PerImage = 17;
    // One chunk after the first: the end of the one before and its own
    // loading lines, less what its first image saves by starting at offset 0.
    static constexpr std::int64_t PerChunk = 51;
};

// At least as many bytes of code as javac makes for a loader of this many
// images over this many chunks (1 or more).
std::int64_t LoaderCodeBound(std::int64_t images, std::int64_t chunks);

// The most images whose loader over this many chunks surely stays within the
// method limit. A run has at most one chunk more than images, far too few
// for the chunks alone to fill the method.
std::int64_t MaxLoaderImages(std::int64_t chunks);
