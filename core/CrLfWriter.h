#pragma once

#include "core/OutputFile.h"

#include <cstddef>
#include <memory>

// Writes text into a file in text mode, every line feed as carriage return
// and line feed, through a buffer of fixed size: the text is never held
// twice.
class TCrLfWriter {
public:
    explicit TCrLfWriter(TOutputFile& file);
    void Put(const char* data, std::size_t length);
    void Flush();

private:
    void PutRun(const char* data, std::size_t length);

    TOutputFile& FFile;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FUsed = 0;
};
