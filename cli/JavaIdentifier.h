#pragma once

#include <string>

// Whether the bytes, read as UTF-8 (the loader text is compiled with
// "javac -encoding UTF-8"), may follow the start of a Java identifier: every
// character one that Java accepts inside an identifier. Bytes that are not
// valid UTF-8 never may. An empty text may.
bool IsJavaIdentifierTail(const std::string& utf8);
