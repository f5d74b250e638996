#pragma once

#include <string>

// An output file created (or truncated) for writing. Every failure throws
// TGlimpakError naming the file; nothing is written through a file that did
// not open, and the destructor closes a file that was not closed explicitly.
class TOutputFile {
public:
    explicit TOutputFile(std::string path);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    void Write(const char* data, std::size_t length);
    void Close();
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
    int FFd = -1;
};

// Whether the file can be opened for reading and writing: the existence test
// before asking to overwrite. A read-only file does not count.
bool FileExistsForUpdate(const std::string& path);
