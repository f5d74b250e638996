#include "SourceFile.h"

#include "Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TFdCloser {
    int Fd;
    ~TFdCloser() { close(Fd); }
};

} // namespace

void TSourceBuffer::Load(const std::string& path)
{
    const auto fail = [&path]() -> void { throw TGlimpakError("Cannot open file " + path); };
    FSize = 0;
    // O_NONBLOCK so that a pipe put in the file's place cannot hang the run.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail();
    const TFdCloser closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        fail();

    // One byte beyond the listed size tells a file that grew from one that did not.
    Reserve(static_cast<std::size_t>(info.st_size) + 1);
    for (;;) {
        if (FSize == FCapacity)
            Reserve(FCapacity * 2);
        const ssize_t got = read(fd, FData.get() + FSize, FCapacity - FSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail();
        if (got == 0)
            return;
        FSize += static_cast<std::size_t>(got);
    }
}

void TSourceBuffer::Reserve(std::size_t capacity)
{
    if (capacity <= FCapacity)
        return;
    // Not zero-filled: every byte used is read into first.
    std::unique_ptr<char[]> larger(new char[capacity]);
    if (FSize > 0)
        std::memcpy(larger.get(), FData.get(), FSize);
    FData = std::move(larger);
    FCapacity = capacity;
}
