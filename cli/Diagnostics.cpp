#include "Diagnostics.h"

#include <iostream>

void PrintError(const std::string& message)
{
    StandardError() << "glimpak-pack: " << message << '\n';
}

void PrintWarning(const std::string& message)
{
    StandardError() << "glimpak-pack: warning: " << message << '\n';
}

std::ostream& StandardError()
{
    std::cerr.clear();
    return std::cerr;
}
