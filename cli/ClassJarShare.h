#pragma once

#include "core/ChunkPlan.h"
#include "core/RunRows.h"

#include <cstdint>

// What the class of --java-class adds to the JAR, deflated, as javac (with
// its default line numbers) and ProGuard -microedition -target 1.3 without
// obfuscation make it. The class's fixed part, its constructor, read and cut,
// takes the same bytes for every pack; what each image adds (its field, its
// label string, its code in load and in the static initialiser, and their
// line numbers) is laid out as the class file lays it out and deflated as
// the jar tool deflates, so that names, offsets and their repeats weigh as
// they do in the real class. Obfuscation gives fewer bytes.
std::int64_t ClassJarShare(const TRunRows& rows, const TChunkPlan& plan);
