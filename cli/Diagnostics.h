#pragma once

#include <string>

// One line on standard error, after the program's name, as GNU programs write them.
void PrintError(const std::string& message);
void PrintWarning(const std::string& message);
