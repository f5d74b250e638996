#pragma once

#include <string>

// Something the engine noticed about one file before or during a run. A
// warning is about a file that will fail on a phone or in javac; a note is
// about one that fails only on some phones. Neither changes a packed byte.
struct TFinding {
    enum class TLevel { Warning, Note };

    TLevel Level = TLevel::Warning;
    // About the file, without its name, to follow it after a colon:
    // "is empty: ...".
    std::string Text;

    friend bool operator==(const TFinding&, const TFinding&) = default;
};
