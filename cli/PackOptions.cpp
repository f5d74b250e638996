#include "cli/PackOptions.h"

#include "core/Error.h"
#include "core/IntegerText.h"
#include "core/LoaderOptions.h"
#include "cli/UsageError.h"
#include "core/Version.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <getopt.h>

namespace {

// The options with a short form answer to its letter; the others to a number
// above every character, so that none can be mistaken for a letter or for
// getopt_long's 1 for an operand.
enum TOptionId : int {
    oiPlan = 256,
    oiFormat,
    oiManifest,
    oiDepfile,
    oiDepfileTarget,
    oiListOutputs,
    oiOrder,
    oiFilesFrom,
    oiPrune,
    oiStrict,
    oiJavaClass,
    oiJavaOut,
    oiResourcePath,
    oiJarBudget,
    oiHeapBudget
};

constexpr const char* ShortOptions = "-t:s:o:yq0hV";

constexpr option LongOptions[] = {
    {"type", required_argument, nullptr, 't'},
    {"size", required_argument, nullptr, 's'},
    {"out", required_argument, nullptr, 'o'},
    {"yes", no_argument, nullptr, 'y'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"plan", no_argument, nullptr, oiPlan},
    {"format", required_argument, nullptr, oiFormat},
    {"manifest", required_argument, nullptr, oiManifest},
    {"depfile", required_argument, nullptr, oiDepfile},
    {"depfile-target", required_argument, nullptr, oiDepfileTarget},
    {"list-outputs", no_argument, nullptr, oiListOutputs},
    {"order", required_argument, nullptr, oiOrder},
    {"files-from", required_argument, nullptr, oiFilesFrom},
    {"null", no_argument, nullptr, '0'},
    {"prune", no_argument, nullptr, oiPrune},
    {"strict", no_argument, nullptr, oiStrict},
    {"java-class", required_argument, nullptr, oiJavaClass},
    {"java-out", required_argument, nullptr, oiJavaOut},
    {"resource-path", required_argument, nullptr, oiResourcePath},
    {"jar-budget", required_argument, nullptr, oiJarBudget},
    {"heap-budget", required_argument, nullptr, oiHeapBudget},
    {nullptr, 0, nullptr, 0},
};

TImageType ParseType(const std::string& text)
{
    if (text == "lbm")
        return itLbm;
    if (text == "png")
        return itPng;
    if (text == "both")
        return itLbmPng;
    throw TUsageError("invalid type '" + text + "' (choose lbm, png or both)");
}

TPackOptions::TFormat ParseFormat(const std::string& text)
{
    if (text == "text")
        return TPackOptions::TFormat::Text;
    if (text == "json")
        return TPackOptions::TFormat::Json;
    throw TUsageError("invalid format '" + text + "' (choose text or json)");
}

TPackOptions::TOrder ParseOrder(const std::string& text)
{
    if (text == "locale")
        return TPackOptions::TOrder::Locale;
    if (text == "bytes")
        return TPackOptions::TOrder::Bytes;
    throw TUsageError("invalid order '" + text + "' (choose locale or bytes)");
}

// The size is read as the window's size field reads it, but a chunk of no
// bytes, or fewer, would give an empty chunk and then one chunk per file.
std::string ParseSize(const std::string& text)
{
    try {
        if (StrToInt(text) >= 1)
            return text;
    } catch (const TGlimpakError&) {
    }
    throw TUsageError("invalid chunk size '" + text +
                      "' for option '--size' (a whole number of kilobytes, at least 1)");
}

// An empty name would silently mean the current folder, or no file at all.
std::string NonEmpty(const char* value, const std::string& option)
{
    const std::string text = value;
    if (text.empty())
        throw TUsageError("option '--" + option + "' needs a name, not an empty text");
    return text;
}

std::string ParseJavaClass(const std::string& text)
{
    const std::string trouble = ClassNameTrouble(text);
    if (!trouble.empty())
        throw TUsageError("invalid class name '" + text + "' for '--java-class': " + trouble);
    return text;
}

std::string ParseResourcePath(const std::string& text)
{
    const std::string folder = ResourceFolderOf(text);
    if (folder.empty())
        throw TUsageError("invalid resource path '" + text +
                          "' (a JAR folder from its root, such as /res/img, without quotes, backslashes or "
                          "empty, . or .. parts)");
    return folder;
}

// A number of kilobytes above 0, read as --size reads its number.
std::int64_t ParseBudget(const std::string& text, const char* what)
{
    try {
        if (const std::int32_t value = StrToInt(text); value >= 1)
            return value;
    } catch (const TGlimpakError&) {
    }
    throw TUsageError("invalid " + std::string(what) + " '" + text + "' (a number of kilobytes above 0)");
}

// Puts the option getopt_long stopped at in our own words, so that every
// message carries the same program name.
// getopt_long reports an abbreviation that fits several options as it
// reports an unknown one; the message names the options it could mean.
void CheckAmbiguous(const std::string& argument)
{
    if (argument.rfind("--", 0) != 0)
        return;
    const std::string given = argument.substr(2, argument.find('=') - 2);
    std::string possibilities;
    int matches = 0;
    for (const option& known : LongOptions) {
        if (known.name == nullptr || std::strncmp(known.name, given.c_str(), given.size()) != 0)
            continue;
        if (known.name == given)
            return;
        possibilities += " '--" + std::string(known.name) + "'";
        ++matches;
    }
    if (matches > 1)
        throw TUsageError("option '--" + given + "' is ambiguous; possibilities:" + possibilities);
}

[[noreturn]] void BadOption(int optopt, const std::string& argument)
{
    const bool isLong = argument.rfind("--", 0) == 0;
    CheckAmbiguous(argument);
    for (const option& known : LongOptions) {
        if (known.name == nullptr || known.val != optopt || optopt == 0)
            continue;
        const std::string name = isLong ? "--" + std::string(known.name)
                                        : "-" + std::string(1, static_cast<char>(optopt));
        if (known.has_arg == required_argument)
            throw TUsageError("option '" + name + "' requires an argument");
        throw TUsageError("option '" + name + "' doesn't allow an argument");
    }
    throw TUsageError("unrecognized option '" + argument + "'");
}

// Every list is taken, in the order given; standard input can be read once.
void AddFilesFrom(TPackOptions& options, const std::string& path)
{
    if (path == "-" &&
        std::find(options.FilesFrom.begin(), options.FilesFrom.end(), path) != options.FilesFrom.end())
        throw TUsageError("option '--files-from=-' given twice: standard input is read only once");
    options.FilesFrom.push_back(path);
}

void CheckCombination(const TPackOptions& options, bool formatGiven)
{
    if (options.Sources.empty() && options.FilesFrom.empty())
        throw TUsageError("no SOURCE given");
    if (options.NullSeparated && options.FilesFrom.empty())
        throw TUsageError("option '-0' only goes with '--files-from'");
    if (!options.DepfileTarget.empty() && options.DepfilePath.empty())
        throw TUsageError("option '--depfile-target' only goes with '--depfile'");
    if (options.Plan && options.ListOutputs)
        throw TUsageError("'--plan' and '--list-outputs' do not go together");
    if (formatGiven && !options.Plan)
        throw TUsageError("option '--format' only goes with '--plan'");
    if (options.Plan && !options.ManifestPath.empty())
        throw TUsageError("'--plan' writes nothing; it does not go with '--manifest'");
    if (!options.JavaOut.empty() && options.JavaClass.empty())
        throw TUsageError("option '--java-out' only goes with '--java-class'");
    if (options.Plan && !options.DepfilePath.empty())
        throw TUsageError("'--plan' writes nothing; it does not go with '--depfile'");
}

} // namespace

TPackOptions ParseArguments(int argc, char* const argv[])
{
    TPackOptions options;
    bool formatGiven = false;
    opterr = 0;
    optind = 0; // also resets getopt_long's state between calls
    // "-" first: operands are returned in place, so "--" and SOURCE names that
    // look like options behave as in other GNU programs.
    for (;;) {
        // Operands stay in place, so every call reads on from the argument at
        // optind; a failure is named by that argument, whether getopt_long
        // moved past it (as after "-x") or not (as inside "-leading.lbm").
        const int scanned = optind == 0 ? 1 : optind;
        const int id = getopt_long(argc, argv, ShortOptions, LongOptions, nullptr);
        if (id == -1)
            break;
        switch (id) {
        case 1:
            options.Sources.emplace_back(optarg);
            break;
        case 't':
            options.Type = ParseType(optarg);
            break;
        case 's':
            options.Size = ParseSize(optarg);
            break;
        case 'o':
            options.OutputFolder = NonEmpty(optarg, "out");
            break;
        case 'y':
            options.Yes = true;
            break;
        case 'q':
            options.Quiet = true;
            break;
        case 'h':
            options.Action = TPackOptions::TAction::ShowHelp;
            return options;
        case 'V':
            options.Action = TPackOptions::TAction::ShowVersion;
            return options;
        case oiPlan:
            options.Plan = true;
            break;
        case oiFormat:
            options.Format = ParseFormat(optarg);
            formatGiven = true;
            break;
        case oiManifest:
            options.ManifestPath = NonEmpty(optarg, "manifest");
            break;
        case oiDepfile:
            options.DepfilePath = NonEmpty(optarg, "depfile");
            break;
        case oiDepfileTarget:
            options.DepfileTarget = NonEmpty(optarg, "depfile-target");
            break;
        case oiListOutputs:
            options.ListOutputs = true;
            break;
        case oiOrder:
            options.Order = ParseOrder(optarg);
            break;
        case oiFilesFrom:
            AddFilesFrom(options, NonEmpty(optarg, "files-from"));
            break;
        case '0':
            options.NullSeparated = true;
            break;
        case oiPrune:
            options.Prune = true;
            break;
        case oiStrict:
            options.Strict = true;
            break;
        case oiJavaClass:
            options.JavaClass = ParseJavaClass(optarg);
            break;
        case oiJavaOut:
            options.JavaOut = NonEmpty(optarg, "java-out");
            break;
        case oiResourcePath:
            options.ResourceFolder = ParseResourcePath(optarg);
            break;
        case oiJarBudget:
            options.JarBudgetKb = ParseBudget(optarg, "JAR budget");
            break;
        case oiHeapBudget:
            options.HeapBudgetKb = ParseBudget(optarg, "heap budget");
            break;
        default:
            BadOption(optopt, argv[scanned]);
        }
    }
    for (; optind < argc; ++optind)
        options.Sources.emplace_back(argv[optind]);
    CheckCombination(options, formatGiven);
    return options;
}

std::string HelpText()
{
    return "Usage: glimpak-pack [OPTION]... SOURCE...\n"
           "Pack image files into MixImage_<n>.dat chunk files and write MixImageText.txt,\n"
           "the Java fragment that loads them, exactly as the GLIMPAK window does.\n"
           "\n"
           "Each SOURCE is a folder, whose files of the chosen type are taken (no\n"
           "subfolders), or a file, taken whatever its type. The files are packed in\n"
           "name order, the locale's as in the window; a name already taken is skipped.\n"
           "For the same bytes on every machine, give --order=bytes (or run with\n"
           "LC_COLLATE=C and LC_ALL unset).\n"
           "\n"
           "  -t, --type=TYPE      files to take from a folder: lbm (default), png or both\n"
           "  -s, --size=KB        chunk size in kilobytes, at least 1 (default 50);\n"
           "                       decimal, or hexadecimal after $, x or 0x\n"
           "  -o, --out=DIR        output folder (default: the current folder), created\n"
           "                       with its parents when missing\n"
           "  -y, --yes            replace existing output files without asking\n"
           "  -q, --quiet          print nothing but errors\n"
           "      --order=ORDER    name order: locale (default, as the window sorts) or\n"
           "                       bytes (the same on every machine)\n"
           "      --files-from=FILE  take further SOURCEs from FILE, one a line (- for\n"
           "                       standard input); may be given more than once\n"
           "  -0, --null           the names in --files-from end with NUL, not a line end\n"
           "      --plan           show which file goes into which chunk, at which offset\n"
           "                       and length, and each chunk's fill; write nothing\n"
           "      --format=FORMAT  the plan as text (default) or json\n"
           "      --list-outputs   print the files a run would write, one a line; write\n"
           "                       nothing\n"
           "      --manifest=FILE  after the run, describe what was packed in FILE (JSON)\n"
           "      --depfile=FILE   after the run, write a Make-style depfile for make,\n"
           "                       ninja and CMake: the loader text and every source read\n"
           "      --depfile-target=FILE  the depfile's target instead of the loader text\n"
           "      --prune          remove the chunk files an earlier, longer run left\n"
           "      --strict         treat every warning as an error: write nothing\n"
           "      --java-class=NAME  write NAME.java, a complete class with a static\n"
           "                       load(Object owner), instead of MixImageText.txt; NAME\n"
           "                       may have a package before it (com.example.Sprites)\n"
           "      --java-out=DIR   write the class into the Java source tree DIR, in its\n"
           "                       package's folders (DIR/com/example/Sprites.java)\n"
           "      --resource-path=/FOLDER  the chunks' folder in the JAR (default /)\n"
           "      --jar-budget=KB  warn when the chunks, and the class, deflate to more\n"
           "                       than KB in the JAR\n"
           "      --heap-budget=KB warn of an image that decodes to more than KB (default 2048)\n"
           "  -h, --help           display this help and exit\n"
           "  -V, --version        output version information and exit\n"
           "\n"
           "Existing output is only replaced after a yes on the terminal, or with --yes.\n"
           "SIGINT, SIGTERM or SIGHUP stop the run after the file in hand; a second one\n"
           "stops it at once, leaving the output incomplete. With --depfile, a run that\n"
           "is stopped or fails leaves no loader text and no depfile.\n"
           "\n"
           "Exit status:\n"
           "  0  packed\n"
           "  1  the run failed, or there was nothing to pack\n"
           "  2  bad usage\n"
           "  3  an existing output file was not to be replaced\n"
           "  4  --strict, and there was a warning; nothing was written\n"
           "  128+N  stopped by signal N (130 SIGINT, 143 SIGTERM, 129 SIGHUP)\n";
}

std::string VersionText()
{
    return "glimpak-pack (GLIMPAK) " GLIMPAK_VERSION "\n" GLIMPAK_LICENCE_TEXT;
}
