#pragma once

#include <stdexcept>
#include <string>

// A failure the user sees: what() is the exact text shown to them. Reason()
// is the system's own word on it ("No space left on device"), empty when the
// failure is the program's own; the command line prints it after a colon and
// the window shows it as the error box's detail.
class TGlimpakError : public std::runtime_error {
public:
    explicit TGlimpakError(const std::string& message, std::string reason = {})
        : std::runtime_error(message), FReason(std::move(reason))
    {
    }
    const std::string& Reason() const { return FReason; }

private:
    std::string FReason;
};
