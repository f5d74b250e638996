#pragma once

#include "core/ChunkPlan.h"
#include "core/LoaderOptions.h"
#include "core/RunRows.h"

#include <cstdint>

// What the class of --java-class adds to the JAR, deflated, as javac (with
// its default line numbers) and ProGuard -microedition -target 1.3 without
// obfuscation make it. The class's fixed part, its constructor, load, read,
// cut and the messages, takes the same bytes for every pack; what the pack
// adds (each image's field, its references and its line in a load part;
// each chunk's name and read; each part's method, its names string and its
// call) is laid out as the class file lays it out once ProGuard has sorted
// its constant pool, and deflated as the jar tool deflates, so that names,
// indices and their repeats weigh as they do in the real class. Obfuscation
// gives fewer bytes.
std::int64_t ClassJarShare(const TRunRows& rows, const TChunkPlan& plan, const TLoaderOptions& loader);
