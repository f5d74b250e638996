/*
 * Writes one-line messages to standard error behind the program's name. The print functions fetch
 * the stream through StandardError, so its failed state is cleared before each line.
 */
#include "cli/Diagnostics.h"

#include "core/Error.h"
#include "core/PrintableText.h"

#include <iostream>

void PrintError(const std::string& message)
{
    StandardError() << "glimpak-pack: " << PrintableText(message) << '\n';
}

void PrintWarning(const std::string& message)
{
    StandardError() << "glimpak-pack: warning: " << PrintableText(message) << '\n';
}

void PrintNote(const std::string& message)
{
    StandardError() << "glimpak-pack: note: " << PrintableText(message) << '\n';
}

void PrintFailure(const std::exception& failure)
{
    // An error of another type, or one with an empty reason, prints without a trailing colon.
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
