#include "PackOptions.h"

#include "UsageError.h"
#include "Version.h"

#include <getopt.h>

namespace {

// The options with a short form answer to its letter; the others to a number
// above every character, so that none can be mistaken for a letter or for
// getopt_long's 1 for an operand.
enum TOptionId : int { oiPlan = 256, oiFormat, oiManifest, oiDepfile, oiPrune, oiStrict };

constexpr const char* ShortOptions = "-t:s:o:yqhV";

constexpr option LongOptions[] = {
    {"type", required_argument, nullptr, 't'},    {"size", required_argument, nullptr, 's'},
    {"out", required_argument, nullptr, 'o'},     {"yes", no_argument, nullptr, 'y'},
    {"quiet", no_argument, nullptr, 'q'},         {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},       {"plan", no_argument, nullptr, oiPlan},
    {"format", required_argument, nullptr, oiFormat},
    {"manifest", required_argument, nullptr, oiManifest},
    {"depfile", required_argument, nullptr, oiDepfile},
    {"prune", no_argument, nullptr, oiPrune},     {"strict", no_argument, nullptr, oiStrict},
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

// An empty name would silently mean the current folder, or no file at all.
std::string NonEmpty(const char* value, const std::string& option)
{
    const std::string text = value;
    if (text.empty())
        throw TUsageError("option '--" + option + "' needs a name, not an empty text");
    return text;
}

// Puts the option getopt_long stopped at in our own words, so that every
// message carries the same program name.
[[noreturn]] void BadOption(int optopt, const std::string& argument)
{
    const bool isLong = argument.rfind("--", 0) == 0;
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

void CheckCombination(const TPackOptions& options, bool formatGiven)
{
    if (options.Sources.empty())
        throw TUsageError("no SOURCE given");
    if (formatGiven && !options.Plan)
        throw TUsageError("option '--format' only goes with '--plan'");
    if (options.Plan && !options.ManifestPath.empty())
        throw TUsageError("'--plan' writes nothing; it does not go with '--manifest'");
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
            options.Size = optarg;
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
        case oiPrune:
            options.Prune = true;
            break;
        case oiStrict:
            options.Strict = true;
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
           "name order under the locale's collation; a name already taken is skipped.\n"
           "For the same bytes on every machine, run with LC_COLLATE=C (and LC_ALL unset).\n"
           "\n"
           "  -t, --type=TYPE      files to take from a folder: lbm (default), png or both\n"
           "  -s, --size=KB        chunk size in kilobytes (default 50); decimal, or\n"
           "                       hexadecimal after $, x or 0x\n"
           "  -o, --out=DIR        output folder (default: the current folder)\n"
           "  -y, --yes            replace existing output files without asking\n"
           "  -q, --quiet          print nothing but errors\n"
           "      --plan           show which file goes into which chunk, at which offset\n"
           "                       and length, and each chunk's fill; write nothing\n"
           "      --format=FORMAT  the plan as text (default) or json\n"
           "      --manifest=FILE  after the run, describe what was packed in FILE (JSON)\n"
           "      --depfile=FILE   after the run, write a Make-style depfile for make and\n"
           "                       ninja (deps = gcc): the outputs and every source read\n"
           "      --prune          remove the chunk files an earlier, longer run left\n"
           "      --strict         treat every warning as an error: write nothing\n"
           "  -h, --help           display this help and exit\n"
           "  -V, --version        output version information and exit\n"
           "\n"
           "Existing output is only replaced after a yes on the terminal, or with --yes.\n"
           "SIGINT, SIGTERM or SIGHUP stop the run after the file in hand; a second one\n"
           "stops it at once, leaving the output incomplete.\n"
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
    return "glimpak-pack (GLIMPAK) " GLIMPAK_VERSION "\n";
}
