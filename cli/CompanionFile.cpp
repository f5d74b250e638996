#include "cli/CompanionFile.h"

#include "cli/Diagnostics.h"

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
    // With an empty folder the link is in the current one, so its target already reads correctly
    // from there.
    if (IsAbsolutePath(target) || folder.empty())
        return target;
    return JoinPath(folder, target);
}

// Names of the program's standard output.
bool IsStandardOutput(const std::string& path)
{
    return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

// Why a file that make or ninja reads back cannot be a stream.
const char* const NotReadBack = "make and ninja read it back from a file, not from a pipe or standard output";

} // namespace

TCompanionFile::TCompanionFile(std::string path, TTakes takes) : FPath(std::move(path)), FTakes(takes)
{
    Resolve();
}

void TCompanionFile::Fail(const std::string& reason) const
{
    throw TGlimpakError("Cannot write file " + FPath, reason);
}

void TCompanionFile::Resolve()
{
    std::string path = FPath;
    for (int links = 0; links <= MostLinks; ++links) {
        if (IsStandardOutput(path)) {
            OpenStandardOutput();
            return;
        }
        const std::string folder = FolderPart(path);
        FName = NamePart(path);
        if (const Disk::TStatus opened = Disk::OpenFolderForLookup(folder.empty() ? "." : folder, FFolder);
            !opened.Ok())
            Fail(opened.Reason());
        Disk::TEntry entry;
        if (Disk::StatOpen(FFolder, entry).Ok())
            FFolderId = entry.Id;
        // The name of an open file, given or led to by a link, is what it
        // opens to, which only the system can follow; and so is a link that
        // leads to a pipe or a device by any way. One not open is no file
        // to make.
        const bool openFile = NamesAnOpenFile(path);
        const Disk::TStatus found = Disk::StatAt(FFolder, FName, false, entry);
        if (found.NotFound() && !openFile)
            return;
        if (!found.Ok())
            Fail(found.Reason());
        if (entry.Kind == Disk::TKind::Link || openFile) {
            Disk::TEntry followed;
            const bool seen = Disk::StatAt(FFolder, FName, true, followed).Ok();
            if (openFile || (seen && Disk::IsSpecial(followed.Kind))) {
                OpenStream(folder, FName, seen ? followed.Kind : Disk::TKind::Unknown);
                return;
            }
        }
        if (entry.Kind == Disk::TKind::Link) {
            std::string target;
            if (const Disk::TStatus read = Disk::ReadLinkAt(FFolder, FName, target); !read.Ok())
                Fail(read.Reason());
            path = LinkTarget(folder, target);
            continue;
        }
        if (Disk::IsSpecial(entry.Kind)) {
            OpenStream(folder, FName, entry.Kind);
            return;
        }
        if (entry.Kind != Disk::TKind::File)
            Fail(Disk::WhyNotAFile(entry.Kind));
        FId = entry.Id;
        return;
    }
    Fail(Disk::TooManyLinks().Reason());
}

bool TCompanionFile::LeadsToAFile(const std::string& given)
{
    std::string path = given;
    for (int links = 0; links <= MostLinks; ++links) {
        if (IsStandardOutput(path) || NamesAnOpenFile(path))
            return false;
        Disk::TEntry entry;
        // None yet, or a fault the run names.
        if (!Disk::Stat(path, false, entry).Ok())
            return true;
        if (entry.Kind != Disk::TKind::Link)
            return !Disk::IsSpecial(entry.Kind);
        // A link to no file yet leads to the file the run makes.
        if (!Disk::Stat(path, true, entry).Ok())
            return true;
        if (Disk::IsSpecial(entry.Kind))
            return false;
        const std::string folder = FolderPart(path);
        Disk::THandle lookup;
        std::string target;
        if (!Disk::OpenFolderForLookup(folder.empty() ? "." : folder, lookup).Ok() ||
            !Disk::ReadLinkAt(lookup, NamePart(path), target).Ok())
            return true;
        path = LinkTarget(folder, target);
    }
    return true;
}

void TCompanionFile::OpenStandardOutput()
{
    if (FTakes == TTakes::FilesOnly)
        Fail(NotReadBack);
    Disk::WritesIntoClosedPipesFail();
    const Disk::TStatus opened = Disk::OpenStandardOutput(FStream);
    Disk::TEntry entry;
    if (!opened.Ok() || !Disk::StatOpen(FStream, entry).Ok())
        Fail(opened.Reason());
    FId = entry.Id;
}

// Opens what the name leads to for writing into it as it is; kind is what
// the name was seen to lead to, Unknown where it could not be seen.
void TCompanionFile::OpenStream(const std::string& folder, const std::string& name, Disk::TKind kind)
{
    if (Disk::IsSpecial(kind) && !Disk::IsStream(kind))
        Fail(Disk::WhyNotAFile(kind));
    if (kind == Disk::TKind::Pipe && FTakes == TTakes::FilesOnly)
        Fail(NotReadBack);
    // A reader that quits is a failed write, which the run reports.
    Disk::WritesIntoClosedPipesFail();
    Disk::TEntry entry;
    Disk::TStatus opened = Disk::OpenFolderForLookup(folder.empty() ? "." : folder, FFolder);
    if (opened.Ok())
        opened = Disk::OpenStreamAt(FFolder, name, FStream);
    if (opened.Ok())
        opened = Disk::StatOpen(FStream, entry);
    if (!opened.Ok())
        Fail(opened.Reason());
    FId = entry.Id;
    FFolderId.reset();
}

bool TCompanionFile::SameFileAs(const TCompanionFile& other) const
{
    if (FId && other.FId)
        return *FId == *other.FId;
    // Without both identities, a file is known by its folder's identity and its name, so "a" and
    // "./a" match before either exists. The test of FFolderId keeps two unknown folders from
    // counting as equal.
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
    Disk::THandle file;
    const std::string temporary = CreateTemporary(file);
    TReplacedFile replaced(FFolder, TOutputFile(std::move(file), FPath), temporary, FName, FPath);
    replaced.File().Write(bytes.data(), bytes.size());
    replaced.PutInPlace();
    return true;
}

// A new file under a short temporary name beside the final one, its name
// returned.
std::string TCompanionFile::CreateTemporary(Disk::THandle& file) const
{
    // Short, so that a name that is valid stays valid with it.
    const std::string base = "." + Disk::ProcessTag() + ".glimpak";
    std::string temporary = base;
    Disk::TStatus created;
    for (int tries = 1; (created = Disk::CreateAt(FFolder, temporary, file)).Taken(); ++tries)
        temporary = base + std::to_string(tries);
    if (!created.Ok())
        Fail(created.Reason());
    return temporary;
}

// Made and removed again: held through the run, a temporary would outlive a
// run that is killed.
void TCompanionFile::TryWriting() const
{
    if (FStream.IsOpen())
        return;
    Disk::THandle file;
    const std::string temporary = CreateTemporary(file);
    file.Close();
    Disk::RemoveAt(FFolder, temporary);
}

bool TCompanionFile::WriteStream(const std::string& bytes, const std::function<bool()>& stopped) const
{
    // The warnings before it, where standard error and this stream are one log.
    ReleaseHeldLines();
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
            Fail(status.Reason());
        done += written;
    }
    return true;
}
