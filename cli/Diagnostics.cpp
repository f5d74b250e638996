#include "cli/Diagnostics.h"

#include "core/Error.h"
#include "core/PrintableText.h"

#include <iostream>

namespace {

// One write a line: standard error writes each insertion at once, and a run
// may warn of every file.
void PrintLine(const char* lead, const std::string& message)
{
    StandardError() << (lead + PrintableText(message) + '\n');
}

} // namespace

void PrintError(const std::string& message)
{
    PrintLine("glimpak-pack: ", message);
}

void PrintWarning(const std::string& message)
{
    PrintLine("glimpak-pack: warning: ", message);
}

void PrintNote(const std::string& message)
{
    PrintLine("glimpak-pack: note: ", message);
}

void PrintFailure(const std::exception& failure)
{
    const auto* error = dynamic_cast<const TGlimpakError*>(&failure);
    if (error != nullptr && !error->Reason().empty())
        PrintError(std::string(error->what()) + ": " + error->Reason());
    else
        PrintError(failure.what());
}

std::ostream& StandardError()
{
    std::cerr.clear();
    return std::cerr;
}
