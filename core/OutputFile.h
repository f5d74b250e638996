#pragma once

#include "core/Disk.h"

#include <string>

// An output file the run created. Every failure throws TGlimpakError naming
// the file, with the system's reason; the destructor closes a file that was
// not closed explicitly.
class TOutputFile {
public:
    TOutputFile(Disk::THandle handle, std::string path);
    TOutputFile(TOutputFile&&) = default;
    TOutputFile& operator=(TOutputFile&&) = default;

    void Write(const char* data, std::size_t length);
    [[noreturn]] void WriteFailed(const Disk::TStatus& status) const;
    void Close();
    const Disk::THandle& Handle() const { return FHandle; }

private:
    Disk::THandle FHandle;
    std::string FPath;
};
