#pragma once

#include "core/Error.h"

#include <string>

// A run stopped in the middle on request: the chunks written so far stay,
// the loader text is not written.
class TRunAborted : public TGlimpakError {
public:
    explicit TRunAborted(const std::string& outputFolder)
        : TGlimpakError("Interrupted: the output in " + outputFolder + " is incomplete")
    {
    }
};
