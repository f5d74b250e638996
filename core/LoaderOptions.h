#pragma once

#include "core/ImageFindings.h"
#include "core/LoaderTemplate.h"

#include <cstdint>
#include <memory>
#include <string>

// Which loader source a run writes, and where it looks for the chunks.
struct TLoaderOptions {
    // A Java class name, its package before it ("com.example.Sprites"):
    // write that class instead of the fragment. Empty: the fragment.
    std::string JavaClass;
    // The JAR folder of the chunk files: "/" (the JAR's root) or "/FOLDER".
    std::string ResourceFolder = "/";
    // The root of the Java source tree the class goes into, in its
    // package's folders ("src" puts game.Sprites in src/game/Sprites.java).
    // Empty: beside the chunks.
    std::string ClassRoot;
    // The fragment guards the cutting of each image that decodes to more.
    std::int64_t HeapBudgetKb = DefaultHeapBudgetKb;
};

// The folder the loader source goes into: the output folder, or the class's
// package folder under ClassRoot.
std::string LoaderFolder(const TLoaderOptions& options, const std::string& outputFolder);

// The class-path resource of chunk n: "/MixImage_1.dat", "/img/MixImage_1.dat".
std::string ChunkResource(const std::string& resourceFolder, std::int32_t chunkNo);

// Why the text is no Java class name, package and all; empty when it is one.
std::string ClassNameTrouble(const std::string& name);

// The folder as ChunkResource takes it ("/", or "/a/b" without a trailing
// "/"), or an empty text when it cannot be one: it must start with "/", and
// goes into a Java string as it stands, so it holds no quote, backslash or
// control character, and no empty, "." or ".." part.
std::string ResourceFolderOf(const std::string& path);

std::unique_ptr<TLoaderTemplate> MakeLoaderTemplate(const TLoaderOptions& options);
