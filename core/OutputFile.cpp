#include "OutputFile.h"

#include "Error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TOutputFile::TOutputFile(std::string path) : FPath(std::move(path))
{
    FFd = open(FPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FFd < 0)
        throw TGlimpakError("Cannot create file " + FPath);
}

TOutputFile::~TOutputFile()
{
    if (FFd >= 0)
        close(FFd);
}

void TOutputFile::Write(const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(FFd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw TGlimpakError("Cannot write file " + FPath);
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void TOutputFile::Close()
{
    const int fd = FFd;
    FFd = -1;
    // A file whose folder was removed during the run takes every write and
    // then vanishes with its last descriptor: that is a failed write too.
    struct stat info {};
    const bool removed = fstat(fd, &info) == 0 && info.st_nlink == 0;
    // Some file systems report a failed write only here.
    const bool closeFailed = close(fd) != 0 && errno != EINTR;
    if (removed || closeFailed)
        throw TGlimpakError("Cannot write file " + FPath);
}

bool FileExistsForUpdate(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}
