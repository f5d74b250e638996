#pragma once

#include <string>

// The packing run's own texts, which the window shows as they stand and the
// command line passes on.

inline constexpr const char* EmptyListWarning = "믹싱될 파일을 선택해 주십시오";
inline constexpr const char* EmptyListCaption = " 주의";

// The question before an existing file is replaced.
std::string OverwriteQuestion(const std::string& path);
