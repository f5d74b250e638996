#include "Diagnostics.h"

#include <iostream>

void PrintError(const std::string& message)
{
    std::cerr << "glimpak-pack: " << message << '\n';
}

void PrintWarning(const std::string& message)
{
    std::cerr << "glimpak-pack: warning: " << message << '\n';
}
