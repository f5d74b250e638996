#pragma once

#include "core/ChunkPlan.h"
#include "core/LoaderTemplate.h"

#include <string>
#include <vector>

// The loader text a run would write for these file names and their plan
// (line feeds as "\n"), composed without touching a file.
std::string PlannedLoaderText(const std::vector<std::string>& names, const TChunkPlan& plan);
// The same in another form.
std::string PlannedLoaderText(const std::vector<std::string>& names, const TChunkPlan& plan,
                              TLoaderTemplate& loader);

// Where the loader's declarations go in the application's class.
enum class TDeclarations {
    InPlace, // the whole text inside the method, as it stands
    Fields,  // the declarations as the class's fields, the rest in the method
};

// A class CLASS_NAME whose instance method load() holds the loader text.
std::string LoaderClass(const std::string& className, const std::string& loaderText,
                        TDeclarations declarations);

// What javac said.
struct TJavacResult {
    bool Compiled;
    std::string Diagnostics;
};

// Runs the real javac on the sources in FOLDER, read in ENCODING, with the
// stand-in for javax.microedition.lcdui.Image on the source path. Every call
// of the test program goes to the one JVM it starts at the first.
TJavacResult Javac(const std::string& folder, const std::string& encoding = "UTF-8");
