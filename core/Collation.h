#pragma once

#include <string>

// A key whose byte order is the order of the current LC_COLLATE locale.
std::string CollationKey(const std::string& text);

// From now on keys order texts by their bytes, whatever the locale says, as
// under LC_COLLATE=C.
void CollateByBytes();

// Whether the current LC_COLLATE orders by bytes alone ("C", "POSIX"): then a
// text is its own key.
bool IsByteCollation();
