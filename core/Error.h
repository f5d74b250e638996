#pragma once

#include <stdexcept>
#include <string>

// A failure the user sees: the message is the exact text shown to them.
class TGlimpakError : public std::runtime_error {
public:
    explicit TGlimpakError(const std::string& message) : std::runtime_error(message) {}
};
