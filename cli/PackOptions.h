#pragma once

#include "core/ImageType.h"
#include "core/LoaderOptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The command line, read. Defaults are those the window starts with.
struct TPackOptions {
    enum class TAction { Pack, ShowHelp, ShowVersion };
    enum class TFormat { Text, Json };
    enum class TOrder { Locale, Bytes };

    TAction Action = TAction::Pack;
    TImageType Type = itLbm;
    std::string Size = "50";  // checked: a whole number of at least 1
    std::string OutputFolder; // empty: the current folder
    bool Yes = false;
    bool Quiet = false;
    bool Plan = false; // show where every file would go, write nothing
    TFormat Format = TFormat::Text;
    std::string ManifestPath;  // empty: no manifest
    std::string DepfilePath;   // empty: no depfile
    std::string DepfileTarget; // empty: the loader text
    bool ListOutputs = false;  // name every file a run would write, write nothing
    TOrder Order = TOrder::Locale;
    std::vector<std::string> FilesFrom; // each list, in order; "-": standard input
    bool NullSeparated = false;         // the FilesFrom lists are separated by NUL bytes
    bool Prune = false;
    bool Strict = false;
    std::int64_t JarBudgetKb = 0; // 0: no JAR budget
    // What the loader text is made of; its ClassRoot as given, which may be
    // relative.
    TLoaderOptions Loader;
    std::vector<std::string> Sources;
};

// What an option's value is, for the shell to complete: nothing to take, a
// free text, a file, a folder, or one of a few words.
enum class TValueKind { None, Text, File, Folder, Words };

// The options as they are read, with what later checks need to know.
struct TParsedArguments {
    TPackOptions Options;
    bool FormatGiven = false;
};

// One option of glimpak-pack. The parser, --help, and the checks of the man
// page and of the bash completion all come from the table of these.
struct TPackOption {
    const char* Long;
    char Short; // 0: only the long form
    TValueKind Kind;
    const char* Value; // the value's name in --help, such as KB; "" for none
    const char* Words; // for Words: the values offered, blank-separated
    const char* Help;  // its lines in --help, after the option's own column
    void (*Apply)(TParsedArguments& parsed, const char* value);
};

// In the order --help lists them.
std::span<const TPackOption> PackOptionTable();

// Throws TUsageError for an option it does not know or that is an ambiguous
// abbreviation, a missing or bad value, or options that do not go together.
// Sources may still be missing: they can come from --files-from.
TPackOptions ParseArguments(int argc, char* const argv[]);

std::string HelpText();
std::string VersionText();
