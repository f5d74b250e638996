#pragma once

#include <QtGlobal>

#include <string>

// What the window asks of the size field before a run: a whole number of
// kilobytes (the standard error box says "'5O' is not a valid integer value"
// otherwise) of at least 1. The command line also takes 0 and less, for a
// chunk per file; in the window they come from a slip of the finger, and a
// negative size once filled a folder with 50,001 files.
void CheckChunkSize(const std::string& text);

// In Korean; the error carries it in the window's language.
inline constexpr const char* SizeBelowOneMessage = QT_TRANSLATE_NOOP(
    "ChunkSizeCheck", "용량(kb)은 1 이상이어야 합니다.\nThe chunk size must be at least 1 kilobyte.");
