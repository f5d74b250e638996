// Writes glimpak-pack's bash completion from its option table: after an
// option that takes a value, the value is completed as the option's kind
// says (one of its words, a folder, a file, or nothing for a free text);
// after "-", the options themselves. The build runs it and installs the
// script it writes.
//   glimpak_pack_completion OUTPUT_FILE
#include "cli/PackOptions.h"

#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The script up to the completion of an option's value.
constexpr const char* SHead =
    R"(# bash completion for glimpak-pack                          -*- shell-script -*-
# Written by the build from glimpak-pack's option table.

# Folders (-d) or files and folders (-f) whose names begin with $cur, one
# word each whatever they hold, shown as file names: quoted as the shell
# reads them back, a folder with "/" after it and no blank, so that Tab goes
# on into it.
_glimpak_pack_paths()
{
    local typed=$cur
    # The word as the shell will read it, which is what compgen matches:
    # without its opening quote, or its backslashes.
    case $typed in
    \'*) typed=${typed#\'} ;;
    \"*) typed=${typed#\"} ;;
    *\\*) typed=$(sed 's/\\\(.\)/\1/g' <<< "$typed") ;;
    esac
    mapfile -t COMPREPLY < <(compgen "$1" -- "$typed")
    compopt -o filenames 2> /dev/null
}

_glimpak_pack()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits "--type=p" into "--type", "=" and "p".
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = && COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == -* ]]; then
        prev=
    fi
    case $prev in
)";

// Between the values' completion and the list of the options.
constexpr const char* SMiddle = R"(    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W ')";

constexpr const char* STail = R"(' -- "$cur"))
        # An option that takes a value goes on with it, no blank between.
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace 2> /dev/null
        return
    fi
    # A SOURCE: a folder or a file.
    _glimpak_pack_paths -f
} && complete -F _glimpak_pack glimpak-pack
)";

// The option's names as the case pattern reads them: "-t | --type".
std::string Pattern(const TPackOption& option)
{
    const std::string shortName = option.Short != 0 ? std::string("-") + option.Short + " | " : "";
    return shortName + "--" + option.Long;
}

// One arm of "case $prev": the options' names, the lines that complete
// their value, and the return that ends the completion there.
std::string Arm(const std::vector<std::string>& patterns, const std::string& body)
{
    std::string names;
    for (const std::string& pattern : patterns)
        names += (names.empty() ? "" : " | ") + pattern;
    return "    " + names + ")\n" + body + "        return\n        ;;\n";
}

// A list of words is each option's own; the other kinds share an arm each,
// their options in the table's order.
std::string ValueArms(std::span<const TPackOption> table)
{
    std::string arms;
    for (const TPackOption& option : table)
        if (option.Kind == TValueKind::Words)
            arms += Arm({Pattern(option)}, "        COMPREPLY=($(compgen -W '" + std::string(option.Words) +
                                               "' -- \"$cur\"))\n");
    const std::pair<TValueKind, const char*> shared[] = {
        {TValueKind::Text, ""},
        {TValueKind::Folder, "        _glimpak_pack_paths -d\n"},
        {TValueKind::File, "        _glimpak_pack_paths -f\n"},
    };
    for (const auto& [kind, body] : shared) {
        std::vector<std::string> patterns;
        for (const TPackOption& option : table)
            if (option.Kind == kind)
                patterns.push_back(Pattern(option));
        if (!patterns.empty())
            arms += Arm(patterns, body);
    }
    return arms;
}

// Every long option, "=" after one that takes a value, in lines no wider
// than the rest of the script; the first goes on from COLUMN.
std::string LongOptionWords(std::span<const TPackOption> table, std::size_t column)
{
    constexpr std::size_t width = 100;
    constexpr std::size_t indent = 12;
    std::string words;
    for (const TPackOption& option : table) {
        const std::string word = std::string("--") + option.Long +
                                 (option.Kind == TValueKind::None ? "" : "=");
        if (!words.empty() && column + 1 + word.size() > width) {
            words += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (!words.empty()) {
            words += ' ';
            ++column;
        }
        words += word;
        column += word.size();
    }
    return words;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: glimpak_pack_completion OUTPUT_FILE\n";
        return 2;
    }
    const std::span<const TPackOption> table = PackOptionTable();
    std::ofstream out(argv[1], std::ios::binary);
    const std::string_view middle = SMiddle;
    out << SHead << ValueArms(table) << middle
        << LongOptionWords(table, middle.size() - middle.rfind('\n') - 1) << STail;
    out.close();
    if (!out) {
        std::cerr << "glimpak_pack_completion: cannot write " << argv[1] << '\n';
        return 1;
    }
}
