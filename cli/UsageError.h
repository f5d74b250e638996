#pragma once

#include <stdexcept>
#include <string>

// A command line the program cannot act on; the message says what is wrong.
class TUsageError : public std::runtime_error {
public:
    explicit TUsageError(const std::string& message) : std::runtime_error(message) {}
};
