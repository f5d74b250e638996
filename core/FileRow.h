#pragma once

#include <string>

// One row of either file list. Every column holds bytes exactly as the
// directory listing gave them; nothing is re-encoded.
struct TFileRow {
    std::string Name;   // file name without folder
    std::string Size;   // size column text
    std::string Date;   // date column text
    std::string Folder; // folder the file was listed from, full path

    friend bool operator==(const TFileRow&, const TFileRow&) = default;
};
