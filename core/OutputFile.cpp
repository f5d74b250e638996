#include "core/OutputFile.h"

#include "core/Error.h"

TOutputFile::TOutputFile(Disk::THandle handle, std::string path)
    : FHandle(std::move(handle)), FPath(std::move(path))
{
}

void TOutputFile::Write(const char* data, std::size_t length)
{
    if (const Disk::TStatus written = Disk::Write(FHandle, data, length); !written.Ok())
        WriteFailed(written);
}

void TOutputFile::WriteFailed(const Disk::TStatus& status) const
{
    throw TGlimpakError("Cannot write file " + FPath, status.Reason());
}

void TOutputFile::Close()
{
    // A file whose folder was removed during the run takes every write and
    // then vanishes with its last descriptor: that is a failed write too.
    const Disk::TStatus named = Disk::StillNamed(FHandle);
    const Disk::TStatus closed = FHandle.Close();
    if (!closed.Ok())
        WriteFailed(closed);
    if (!named.Ok())
        WriteFailed(named);
}
