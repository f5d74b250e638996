#include "cli/CompanionFile.h"

#include "core/Error.h"
#include "core/FileComparison.h"
#include "core/OutputFile.h"
#include "core/Path.h"
#include "core/ReplacedFile.h"

namespace {

// As many links as the system itself follows before it calls them a loop.
constexpr int MostLinks = 40;

// Names of the program's own open files, as a shell's process substitution
// gives them: written into as they are, never replaced.
bool NamesAnOpenFile(const std::string& path)
{
    return path == "/dev/stderr" || path.starts_with("/dev/fd/") || path.starts_with("/proc/self/fd/");
}

// Where a link's target is, from the folder the link is in.
std::string LinkTarget(const std::string& folder, const std::string& target)
{
    if (IsAbsolutePath(target) || folder.empty())
        return target;
    return JoinPath(folder, target);
}

} // namespace

TCompanionFile::TCompanionFile(std::string path) : FPath(std::move(path))
{
    if (FPath == "-" || FPath == "/dev/stdout") {
        const Disk::TStatus opened = Disk::OpenStandardOutput(FStream);
        Disk::TEntry entry;
        if (!opened.Ok() || !Disk::StatOpen(FStream, entry).Ok())
            throw TGlimpakError("Cannot write file " + FPath, opened.Reason());
        FId = entry.Id;
        return;
    }
    Resolve();
}

void TCompanionFile::Resolve()
{
    const auto fail = [this](const std::string& reason) -> void {
        throw TGlimpakError("Cannot write file " + FPath, reason);
    };
    if (NamesAnOpenFile(FPath)) {
        OpenStream(FolderPart(FPath), NamePart(FPath));
        return;
    }
    std::string path = FPath;
    for (int links = 0; links <= MostLinks; ++links) {
        const std::string folder = FolderPart(path);
        FName = NamePart(path);
        if (const Disk::TStatus opened = Disk::OpenFolderForLookup(folder.empty() ? "." : folder, FFolder);
            !opened.Ok())
            fail(opened.Reason());
        Disk::TEntry entry;
        if (Disk::StatOpen(FFolder, entry).Ok())
            FFolderId = entry.Id;
        const Disk::TStatus found = Disk::StatAt(FFolder, FName, false, entry);
        if (found.NotFound())
            return;
        if (!found.Ok())
            fail(found.Reason());
        if (entry.Kind == Disk::TKind::Link) {
            std::string target;
            if (const Disk::TStatus read = Disk::ReadLinkAt(FFolder, FName, target); !read.Ok())
                fail(read.Reason());
            path = LinkTarget(folder, target);
            continue;
        }
        if (Disk::IsStream(entry.Kind)) {
            OpenStream(folder, FName);
            return;
        }
        if (entry.Kind != Disk::TKind::File)
            fail(Disk::WhyNotAFile(entry.Kind));
        FId = entry.Id;
        return;
    }
    fail(Disk::TooManyLinks().Reason());
}

void TCompanionFile::OpenStream(const std::string& folder, const std::string& name)
{
    Disk::TEntry entry;
    Disk::TStatus opened = Disk::OpenFolderForLookup(folder.empty() ? "." : folder, FFolder);
    if (opened.Ok())
        opened = Disk::OpenStreamAt(FFolder, name, FStream);
    if (opened.Ok())
        opened = Disk::StatOpen(FStream, entry);
    if (!opened.Ok())
        throw TGlimpakError("Cannot write file " + FPath, opened.Reason());
    FId = entry.Id;
    FFolderId.reset();
}

bool TCompanionFile::SameFileAs(const TCompanionFile& other) const
{
    if (FId && other.FId)
        return *FId == *other.FId;
    return !FStream.IsOpen() && !other.FStream.IsOpen() && FFolderId && FFolderId == other.FFolderId &&
           FName == other.FName;
}

bool TCompanionFile::Write(const std::string& bytes, const std::function<bool()>& stopped) const
{
    if (FStream.IsOpen())
        return WriteStream(bytes, stopped);
    // A file that holds these bytes already is left as it is, times and all.
    TFileComparison old = CompareWithFileAt(FFolder, FName);
    old.Put(bytes.data(), bytes.size());
    if (old.Same())
        return true;
    // Short, so that a name that is valid stays valid with it.
    const std::string base = "." + Disk::ProcessTag() + ".glimpak";
    std::string temporary = base;
    Disk::THandle file;
    Disk::TStatus created;
    for (int tries = 1; (created = Disk::CreateAt(FFolder, temporary, file)).Taken(); ++tries)
        temporary = base + std::to_string(tries);
    if (!created.Ok())
        throw TGlimpakError("Cannot write file " + FPath, created.Reason());
    TReplacedFile replaced(FFolder, TOutputFile(std::move(file), FPath), temporary, FName, FPath);
    replaced.File().Write(bytes.data(), bytes.size());
    replaced.PutInPlace();
    return true;
}

bool TCompanionFile::WriteStream(const std::string& bytes, const std::function<bool()>& stopped) const
{
    for (std::size_t done = 0; done < bytes.size();) {
        // A signal that came during a write that still wrote something is
        // seen here, before the next write waits.
        if (stopped())
            return false;
        std::size_t written = 0;
        const Disk::TStatus status = Disk::WriteSome(FStream, bytes.data() + done, bytes.size() - done,
                                                     written);
        if (status.Interrupted() && stopped())
            return false;
        if (!status.Ok() && !status.Interrupted())
            throw TGlimpakError("Cannot write file " + FPath, status.Reason());
        done += written;
    }
    return true;
}
