#pragma once

#include <cstddef>
#include <memory>
#include <string>

// A reusable buffer that holds one source file at a time, read whole. Files
// are only ever opened for reading; the bytes are those actually read, even
// when the file changed since it was listed.
class TSourceBuffer {
public:
    // Throws TGlimpakError "Cannot open file <path>".
    void Load(const std::string& path);
    const char* Data() const { return FData.get(); }
    std::size_t Size() const { return FSize; }

private:
    void Reserve(std::size_t capacity);

    std::unique_ptr<char[]> FData;
    std::size_t FCapacity = 0;
    std::size_t FSize = 0;
};
