#pragma once

#include "core/ChunkPlan.h"
#include "core/LoaderTemplate.h"
#include "core/LoaderText.h"
#include "core/RunRows.h"

#include <optional>
#include <string>
#include <vector>

// Notes for the Java developer about a run's loader text that will not
// compile as it stands; the output is written as it is anyway. One message
// per finding: for each file in packing order, in the fragment, a base name
// that makes "img" + base name no Java identifier and a variable javac reads
// as one an earlier file declared already (the class spells its own), and
// an offset, a length or a chunk length
// too large for a Java int; then too many images for the loader's form,
// which reports its own code size. The plan is the run's, made from the
// rows' sizes.
std::vector<std::string> JavaWarnings(const TRunRows& rows, const TChunkPlan& plan,
                                      const TLoaderTemplate& loader = TLoaderText());

// The same warnings in parts, for a run that learns the sizes as it packs:
// the names' before it, each file's numbers as the run places the file, and
// the images' count from the plan of the files packed.
std::vector<std::string> NameWarnings(const TRunRows& rows, const TLoaderTemplate& loader);
std::vector<std::string> PlacementWarnings(const std::string& path, const TPlacement& placed);
std::optional<std::string> ImageCountWarning(const TChunkPlan& plan, const TLoaderTemplate& loader);

// For after a run: that the fragment must be compiled with
// "javac -encoding UTF-8", when the first rows, those packed, gave it
// identifiers that are not ASCII, or its resource folder is not; empty
// otherwise, and always for a form that spells its own names, such as the
// class, which is ASCII.
std::string EncodingNotice(const TRunRows& rows, std::size_t packed, const TLoaderTemplate& loader,
                           const std::string& resourceFolder = "/");
