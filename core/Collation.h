#pragma once

#include <string>

// A key whose byte order is the order of the current LC_COLLATE locale.
std::string CollationKey(const std::string& text);

// Whether the current LC_COLLATE orders by bytes alone ("C", "POSIX"): then a
// text is its own key.
bool CollatesByBytes();
