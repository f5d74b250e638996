// Prints glimpak-pack's option table, one option a line, for the checks of
// the man page and of the bash completion:
//   LONG SHORT KIND [WORD]...
// SHORT is "-" for an option with only the long form.
#include "cli/PackOptions.h"

#include <iostream>

namespace {

const char* KindName(TValueKind kind)
{
    switch (kind) {
    case TValueKind::None:
        return "none";
    case TValueKind::Text:
        return "text";
    case TValueKind::File:
        return "file";
    case TValueKind::Folder:
        return "folder";
    case TValueKind::Words:
        return "words";
    }
    return "";
}

} // namespace

int main()
{
    for (const TPackOption& option : PackOptionTable()) {
        std::cout << option.Long << ' ' << (option.Short != 0 ? option.Short : '-') << ' '
                  << KindName(option.Kind);
        if (option.Kind == TValueKind::Words)
            std::cout << ' ' << option.Words;
        std::cout << '\n';
    }
}
