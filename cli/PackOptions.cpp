/*
 * Reads the command line of glimpak-pack into a TPackOptions and makes the help and version texts.
 * One table describes the options: the two forms getopt_long wants, the help lines and the
 * functions that store the values are all taken from it. ParseArguments finds the table's entry
 * for each option met and lets its Apply function check and store the value, while operands are
 * collected as sources. Once everything is read, the options are checked against each other, but a
 * request for help or the version ends the reading before that. Bad usage is thrown as
 * TUsageError.
 */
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

// The words are matched whole and by case, so "PNG" or "pn" is refused. A word added here must
// also go into the Words and Help texts of the "type" entry in Table, which are written out
// separately.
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
    // A text StrToInt cannot read and a number below 1 end in the same message: the exception is
    // dropped here and control falls through to the throw below, just as it does for "0".
    try {
        // The text itself is handed on, not the number, so a size given as "$10" stays "$10" in
        // the options and whoever uses it has to convert it again.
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
    // The value is not null here, since every option that calls this is declared with a required
    // argument. "--out=" still gets through getopt_long as an empty text, which is the case caught
    // below.
    const std::string text = value;
    if (text.empty())
        throw TUsageError("option '--" + option + "' needs a name, not an empty text");
    return text;
}

// ClassNameTrouble answers with a description of what is wrong, and an empty answer means the name
// will do. The description goes into the message as it is.
std::string ParseJavaClass(const std::string& text)
{
    const std::string trouble = ClassNameTrouble(text);
    if (!trouble.empty())
        throw TUsageError("invalid class name '" + text + "' for '--java-class': " + trouble);
    return text;
}

// Returns the folder as ResourceFolderOf gives it back, not the text as typed; an empty answer is
// its sign of refusal.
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
    // As in ParseSize, unreadable text and numbers below 1 share the throw at the end. Zero has to
    // be refused because JarBudgetKb uses 0 for "no budget", so "--jar-budget=0" would otherwise
    // switch the warning off without a word.
    try {
        if (const std::int32_t value = StrToInt(text); value >= 1)
            return value;
    } catch (const TGlimpakError&) {
    }
    throw TUsageError("invalid " + std::string(what) + " '" + text + "' (a number of kilobytes above 0)");
}

// Every list is taken, in the order given; standard input can be read once.
void AddFilesFrom(TPackOptions& options, const std::string& path)
{
    // Only "-" is refused a second time. A named list given twice is added twice, since a file can
    // be opened again.
    if (path == "-" &&
        std::find(options.FilesFrom.begin(), options.FilesFrom.end(), path) != options.FilesFrom.end())
        throw TUsageError("option '--files-from=-' given twice: standard input is read only once");
    options.FilesFrom.push_back(path);
}

using TKind = TValueKind;
using TParsed = TParsedArguments;

// The order counts: --help prints the entries as they stand, and IdOf derives the number of an
// option without a letter from its position. The lambdas capture nothing, which lets them become
// plain function pointers in a constexpr table. An option given twice simply runs its Apply twice,
// so the last --size wins, while --files-from adds to its list.
constexpr TPackOption Table[] = {
    {"type", 't', TKind::Words, "TYPE", "lbm png both",
     "files to take from a folder: lbm (default), png or both",
     [](TParsed& p, const char* v) { p.Options.Type = ParseType(v); }},
    {"size", 's', TKind::Text, "KB", "",
     "chunk size in kilobytes, at least 1 (default 50);\ndecimal, or hexadecimal after $, x or 0x",
     [](TParsed& p, const char* v) { p.Options.Size = ParseSize(v); }},
    {"out", 'o', TKind::Folder, "DIR", "",
     "output folder (default: the current folder), created\nwith its parents when missing",
     [](TParsed& p, const char* v) { p.Options.OutputFolder = NonEmpty(v, "out"); }},
    {"yes", 'y', TKind::None, "", "", "replace existing output files without asking",
     [](TParsed& p, const char*) { p.Options.Yes = true; }},
    {"quiet", 'q', TKind::None, "", "", "print nothing but errors",
     [](TParsed& p, const char*) { p.Options.Quiet = true; }},
    {"order", 0, TKind::Words, "ORDER", "locale bytes",
     "name order: locale (default, as the window sorts) or\nbytes (the same on every machine)",
     [](TParsed& p, const char* v) { p.Options.Order = ParseOrder(v); }},
    {"files-from", 0, TKind::File, "FILE", "",
     "take further SOURCEs from FILE, one a line (- for\nstandard input); may be given more than once",
     [](TParsed& p, const char* v) { AddFilesFrom(p.Options, NonEmpty(v, "files-from")); }},
    {"null", '0', TKind::None, "", "", "the names in --files-from end with NUL, not a line end",
     [](TParsed& p, const char*) { p.Options.NullSeparated = true; }},
    {"plan", 0, TKind::None, "", "",
     "show which file goes into which chunk, at which offset\nand length, and each chunk's fill; write "
     "nothing",
     [](TParsed& p, const char*) { p.Options.Plan = true; }},
    {"format", 0, TKind::Words, "FORMAT", "text json", "the plan as text (default) or json",
     [](TParsed& p, const char* v) {
         p.Options.Format = ParseFormat(v);
         // Text is also the default, so Format alone cannot tell "--format=text" from no --format
         // at all. CheckCombination needs the difference to refuse --format without --plan.
         p.FormatGiven = true;
     }},
    {"list-outputs", 0, TKind::None, "", "", "print the files a run would write, one a line; write\nnothing",
     [](TParsed& p, const char*) { p.Options.ListOutputs = true; }},
    {"manifest", 0, TKind::File, "FILE", "", "after the run, describe what was packed in FILE (JSON)",
     [](TParsed& p, const char* v) { p.Options.ManifestPath = NonEmpty(v, "manifest"); }},
    {"depfile", 0, TKind::File, "FILE", "",
     "after the run, write a Make-style depfile for make,\nninja and CMake: the loader text and every source "
     "read",
     [](TParsed& p, const char* v) { p.Options.DepfilePath = NonEmpty(v, "depfile"); }},
    {"depfile-target", 0, TKind::File, "FILE", "", "the depfile's target instead of the loader text",
     [](TParsed& p, const char* v) { p.Options.DepfileTarget = NonEmpty(v, "depfile-target"); }},
    {"prune", 0, TKind::None, "", "", "remove the chunk files an earlier, longer run left",
     [](TParsed& p, const char*) { p.Options.Prune = true; }},
    {"strict", 0, TKind::None, "", "", "treat every warning as an error: write nothing",
     [](TParsed& p, const char*) { p.Options.Strict = true; }},
    {"java-class", 0, TKind::Text, "NAME", "",
     "write NAME.java, a complete class with a static\nload(Object owner), instead of MixImageText.txt; "
     "NAME\nmay "
     "have a package before it (com.example.Sprites)",
     [](TParsed& p, const char* v) { p.Options.Loader.JavaClass = ParseJavaClass(v); }},
    {"java-out", 0, TKind::Folder, "DIR", "",
     "write the class into the Java source tree DIR, in its\npackage's folders "
     "(DIR/com/example/Sprites.java)",
     [](TParsed& p, const char* v) { p.Options.Loader.ClassRoot = NonEmpty(v, "java-out"); }},
    {"resource-path", 0, TKind::Text, "/FOLDER", "", "the chunks' folder in the JAR (default /)",
     [](TParsed& p, const char* v) { p.Options.Loader.ResourceFolder = ParseResourcePath(v); }},
    {"jar-budget", 0, TKind::Text, "KB", "",
     "warn when the chunks, and the class, deflate to more\nthan KB in the JAR",
     [](TParsed& p, const char* v) { p.Options.JarBudgetKb = ParseBudget(v, "JAR budget"); }},
    {"heap-budget", 0, TKind::Text, "KB", "", "warn of an image that decodes to more than KB (default 2048)",
     [](TParsed& p, const char* v) { p.Options.Loader.HeapBudgetKb = ParseBudget(v, "heap budget"); }},
    {"help", 'h', TKind::None, "", "", "display this help and exit",
     [](TParsed& p, const char*) { p.Options.Action = TPackOptions::TAction::ShowHelp; }},
    {"version", 'V', TKind::None, "", "", "output version information and exit",
     [](TParsed& p, const char*) { p.Options.Action = TPackOptions::TAction::ShowVersion; }},
};

// getopt_long's answer for an option: its letter, or else a number above
// every character, so that none can be mistaken for a letter or for
// getopt_long's 1 for an operand.
int IdOf(const TPackOption& known)
{
    // The position comes from the entry's address, so known must refer to the element in Table
    // itself; a copy would give a meaningless number. For example "order" is the sixth entry, at
    // index 5, and gets 261, while "size" gets the code of 's'. The cast keeps a letter from
    // turning negative where char is signed.
    return known.Short != 0 ? static_cast<unsigned char>(known.Short)
                            : 256 + static_cast<int>(&known - Table);
}

// "-" first: operands are returned in place, so "--" and SOURCE names that
// look like options behave as in other GNU programs.
std::string ShortOptions()
{
    // With the present table the result is "-t:s:o:yq0hV"; a colon after a letter tells
    // getopt_long that the option takes a value.
    std::string letters = "-";
    for (const TPackOption& known : Table)
        if (known.Short != 0)
            letters += known.Kind == TKind::None ? std::string(1, known.Short)
                                                 : std::string{known.Short, ':'};
    return letters;
}

// The names point into the string literals of Table, so the vector owns no text. The flag pointer
// is null in each entry, which makes getopt_long return the id from IdOf instead of storing it
// somewhere.
std::vector<option> LongOptions()
{
    std::vector<option> options;
    for (const TPackOption& known : Table)
        options.push_back(
            {known.Long, known.Kind == TKind::None ? no_argument : required_argument, nullptr, IdOf(known)});
    // getopt_long is given no count and stops at this entry of zeros; without it the search would
    // run past the end of the vector.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// Null means that no option has this id. That covers the '?' with which getopt_long reports an
// error, as long as no entry in Table takes '?' for its letter.
const TPackOption* OptionWithId(int id)
{
    for (const TPackOption& known : Table)
        if (IdOf(known) == id)
            return &known;
    return nullptr;
}

// Puts the option getopt_long stopped at in our own words, so that every
// message carries the same program name.
// getopt_long reports an abbreviation that fits several options as it
// reports an unknown one; the message names the options it could mean.
void CheckAmbiguous(const std::string& argument)
{
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the argument begins with "--". Short options cannot be abbreviated and need no check.
    if (argument.rfind("--", 0) != 0)
        return;
    // "--pl=x" has its '=' at 4, so 2 characters are taken and "pl" remains. Without a '=' the
    // count is still far larger than any argument, and substr stops at the end of the text.
    const std::string given = argument.substr(2, argument.find('=') - 2);
    std::string possibilities;
    int matches = 0;
    for (const TPackOption& known : Table) {
        if (std::strncmp(known.Long, given.c_str(), given.size()) != 0)
            continue;
        // A full name is never ambiguous, even when it begins another one: "--depfile" also fits
        // "depfile-target", but its fault must then be something else, such as a missing value.
        if (known.Long == given)
            return;
        possibilities += " '--" + std::string(known.Long) + "'";
        ++matches;
    }
    // "--p" fits plan and prune and is reported here. With one match or none the function returns,
    // and BadOption goes on to find the real fault.
    if (matches > 1)
        throw TUsageError("option '--" + given + "' is ambiguous; possibilities:" + possibilities);
}

// Turns a failed getopt_long call into a TUsageError and never returns, which ParseArguments
// relies on: it uses the table entry right after this call without another null check.
[[noreturn]] void BadOption(int optopt, const std::string& argument)
{
    const bool isLong = argument.rfind("--", 0) == 0;
    // Has to come first, because an ambiguous abbreviation would otherwise end up as "unrecognized
    // option" at the bottom.
    CheckAmbiguous(argument);
    // For a known option used wrongly optopt holds its id; for a long name that cannot be resolved
    // it is 0. An unknown letter is in optopt too but finds no entry, so both of these go on to
    // "unrecognized option".
    if (const TPackOption* known = optopt == 0 ? nullptr : OptionWithId(optopt)) {
        // A long option is named in full even if it was abbreviated: "--siz" without a value is
        // reported as '--size'. For a short one optopt is the letter itself, so "-qs" at the end
        // of the line is reported as '-s'.
        const std::string name = isLong ? "--" + std::string(known->Long)
                                        : "-" + std::string(1, static_cast<char>(optopt));
        // The option is known, so only its value can be at fault. An option that takes one must
        // have lacked it, and one that takes none must have been given one, as in "--quiet=1".
        if (known->Kind != TKind::None)
            throw TUsageError("option '" + name + "' requires an argument");
        throw TUsageError("option '" + name + "' doesn't allow an argument");
    }
    throw TUsageError("unrecognized option '" + argument + "'");
}

// Runs after the last argument, so the order in which options were typed does not matter. The
// first rule broken decides the message. Empty texts can stand for "not given" here because
// NonEmpty, ParseJavaClass and ParseResourcePath let no empty value through.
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
    if (!options.Loader.ClassRoot.empty() && options.Loader.JavaClass.empty())
        throw TUsageError("option '--java-out' only goes with '--java-class'");
    if (options.Plan && !options.DepfilePath.empty())
        throw TUsageError("'--plan' writes nothing; it does not go with '--depfile'");
}

} // namespace

// The span refers to the static table, so it stays valid for the whole run of the program.
std::span<const TPackOption> PackOptionTable()
{
    return Table;
}

TPackOptions ParseArguments(int argc, char* const argv[])
{
    // Built on the first call and kept, since Table does not change between calls.
    static const std::string shortOptions = ShortOptions();
    static const std::vector<option> longOptions = LongOptions();
    TParsedArguments parsed;
    TPackOptions& options = parsed.Options;
    // Keeps getopt_long from printing its own messages; BadOption words them instead.
    opterr = 0;
    optind = 0; // also resets getopt_long's state between calls
    for (;;) {
        // Operands stay in place, so every call reads on from the argument at
        // optind; a failure is named by that argument, whether getopt_long
        // moved past it (as after "-x") or not (as inside "-leading.lbm").
        const int scanned = optind == 0 ? 1 : optind;
        const int id = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
        if (id == -1)
            break;
        // An operand, reported as 1 because the short options begin with "-". Its text is in
        // optarg.
        if (id == 1) {
            options.Sources.emplace_back(optarg);
            continue;
        }
        const TPackOption* known = OptionWithId(id);
        if (known == nullptr)
            BadOption(optopt, argv[scanned]);
        // For an option without a value optarg is null, and the Apply functions of those options
        // ignore it. A bad value throws from here and ends the reading.
        known->Apply(parsed, optarg);
        // --help and --version win at once: what follows them is not read, and CheckCombination is
        // skipped, so "glimpak-pack --help" does not fail for want of a SOURCE. A mistake before
        // them is still reported, because it was met first.
        if (options.Action != TPackOptions::TAction::Pack)
            return options;
    }
    // Reached with arguments left over only after "--", behind which everything is a SOURCE, even
    // "-x.lbm".
    for (; optind < argc; ++optind)
        options.Sources.emplace_back(argv[optind]);
    CheckCombination(options, parsed.FormatGiven);
    return options;
}

namespace {

// An option's column in --help: its names, then its text from column 23, or
// two blanks further when the names are longer.
std::string HelpLines(const TPackOption& known)
{
    constexpr std::size_t textColumn = 23;
    // Either start is 6 characters wide, so the long names line up whether or not there is a
    // letter.
    std::string names = known.Short != 0 ? std::string("  -") + known.Short + ", " : std::string(6, ' ');
    names += "--" + std::string(known.Long) +
             (known.Kind == TKind::None ? "" : "=" + std::string(known.Value));
    // "  -s, --size=KB" has 15 characters and gets 8 blanks. The heap-budget names have 22 and get
    // a single one, and "--resource-path=/FOLDER" brings its line to 29, so its text starts at 31.
    names += names.size() < textColumn ? std::string(textColumn - names.size(), ' ') : "  ";
    std::string lines = names;
    // A line break inside Help is followed by 23 blanks, so further lines start at the text column
    // even when long names pushed the first one to the right. Help texts therefore carry no
    // indentation of their own.
    for (const char* c = known.Help; *c != 0; ++c)
        lines += *c == '\n' ? "\n" + std::string(textColumn, ' ') : std::string(1, *c);
    return lines + "\n";
}

} // namespace

// Only the option lines come from Table. The text around them is written by hand and has to be
// kept in step with the behaviour it describes, such as the exit statuses.
std::string HelpText()
{
    std::string text = "Usage: glimpak-pack [OPTION]... SOURCE...\n"
                       "Pack image files into MixImage_<n>.dat chunk files and write MixImageText.txt,\n"
                       "the Java fragment that loads them, exactly as the GLIMPAK window does.\n"
                       "\n"
                       "Each SOURCE is a folder, whose files of the chosen type are taken (no\n"
                       "subfolders), or a file, taken whatever its type. The files are packed in\n"
                       "name order, the locale's as in the window; a name already taken is skipped.\n"
                       "For the same bytes on every machine, give --order=bytes (or run with\n"
                       "LC_COLLATE=C and LC_ALL unset).\n"
                       "\n";
    for (const TPackOption& known : Table)
        text += HelpLines(known);
    return text + "\n"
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
    // The pieces are joined by the compiler, so both macros must be string literals.
    return "glimpak-pack (GLIMPAK) " GLIMPAK_VERSION "\n" GLIMPAK_LICENCE_TEXT;
}
