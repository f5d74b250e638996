#include "PackOptions.h"

#include "UsageError.h"

#include <getopt.h>

namespace {

// Above every character, so that no short option and not getopt_long's 1 for
// an operand can be mistaken for one of these.
enum TOptionId : int { oiType = 256, oiSize, oiOut, oiYes, oiQuiet, oiHelp, oiVersion };

constexpr option LongOptions[] = {
    {"type", required_argument, nullptr, oiType}, {"size", required_argument, nullptr, oiSize},
    {"out", required_argument, nullptr, oiOut},   {"yes", no_argument, nullptr, oiYes},
    {"quiet", no_argument, nullptr, oiQuiet},     {"help", no_argument, nullptr, oiHelp},
    {"version", no_argument, nullptr, oiVersion}, {nullptr, 0, nullptr, 0},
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

// Puts the option getopt_long stopped at in our own words, so that every
// message carries the same program name.
[[noreturn]] void BadOption(int optopt, const std::string& argument)
{
    for (const option& known : LongOptions) {
        if (known.name == nullptr || known.val != optopt)
            continue;
        if (known.has_arg == required_argument)
            throw TUsageError("option '--" + std::string(known.name) + "' requires an argument");
        throw TUsageError("option '--" + std::string(known.name) + "' doesn't allow an argument");
    }
    throw TUsageError("unrecognized option '" + argument + "'");
}

} // namespace

TPackOptions ParseArguments(int argc, char* const argv[])
{
    TPackOptions options;
    opterr = 0;
    optind = 0; // also resets getopt_long's state between calls
    // "-" first: operands are returned in place, so "--" and SOURCE names that
    // look like options behave as in other GNU programs.
    for (;;) {
        // Operands stay in place, so every call reads on from the argument at
        // optind; a failure is named by that argument, whether getopt_long
        // moved past it (as after "-x") or not (as inside "-leading.lbm").
        const int scanned = optind == 0 ? 1 : optind;
        const int id = getopt_long(argc, argv, "-", LongOptions, nullptr);
        if (id == -1)
            break;
        switch (id) {
        case 1:
            options.Sources.emplace_back(optarg);
            break;
        case oiType:
            options.Type = ParseType(optarg);
            break;
        case oiSize:
            options.Size = optarg;
            break;
        case oiOut:
            options.OutputFolder = optarg;
            break;
        case oiYes:
            options.Yes = true;
            break;
        case oiQuiet:
            options.Quiet = true;
            break;
        case oiHelp:
            options.Action = TPackOptions::TAction::ShowHelp;
            return options;
        case oiVersion:
            options.Action = TPackOptions::TAction::ShowVersion;
            return options;
        default:
            BadOption(optopt, argv[scanned]);
        }
    }
    for (; optind < argc; ++optind)
        options.Sources.emplace_back(argv[optind]);
    if (options.Sources.empty())
        throw TUsageError("no SOURCE given");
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
           "\n"
           "      --type=TYPE   files to take from a folder: lbm (default), png or both\n"
           "      --size=KB     chunk size in kilobytes (default 50); decimal, or\n"
           "                    hexadecimal after $, x or 0x\n"
           "      --out=DIR     output folder (default: the current folder)\n"
           "      --yes         replace existing output files without asking\n"
           "      --quiet       print nothing but errors\n"
           "      --help        display this help and exit\n"
           "      --version     output version information and exit\n"
           "\n"
           "Existing output is only replaced after a yes on the terminal, or with --yes.\n"
           "\n"
           "Exit status:\n"
           "  0  packed\n"
           "  1  the run failed, or there was nothing to pack\n"
           "  2  bad usage\n"
           "  3  an existing output file was not to be replaced\n"
           "  130  interrupted; the loader text covers the files packed until then\n";
}

std::string VersionText()
{
    return "glimpak-pack (GLIMPAK) " GLIMPAK_VERSION "\n";
}
