#pragma once

#include <string>

// A key whose byte order is the order of the current LC_COLLATE locale.
std::string CollationKey(const std::string& text);
