#include "CompanionFile.h"

#include "Error.h"
#include "OutputFile.h"
#include "Path.h"
#include "ReplacedFile.h"

namespace {

// As many links as the system itself follows before it calls them a loop.
constexpr int MostLinks = 40;

// The part of a path after its folder part.
std::string NamePart(const std::string& path)
{
    const std::size_t separator = path.rfind(PathSeparator);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Where a link's target is, from the folder the link is in.
std::string LinkTarget(const std::string& folder, const std::string& target)
{
    if (target.starts_with(PathSeparator) || folder.empty())
        return target;
    return JoinPath(folder, target);
}

} // namespace

TCompanionFile::TCompanionFile(std::string path) : FPath(std::move(path))
{
    if (FPath == "-") {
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
        FId = entry.Id;
        if (entry.Kind == Disk::TKind::File)
            return;
        if (entry.Kind != Disk::TKind::Stream)
            fail(Disk::WhyNotAFile(entry.Kind));
        if (const Disk::TStatus opened = Disk::OpenStreamAt(FFolder, FName, FStream); !opened.Ok())
            fail(opened.Reason());
        FFolderId.reset();
        return;
    }
    fail(Disk::TooManyLinks().Reason());
}

bool TCompanionFile::SameFileAs(const TCompanionFile& other) const
{
    if (FId && other.FId)
        return *FId == *other.FId;
    return !FStream.IsOpen() && !other.FStream.IsOpen() && FFolderId && FFolderId == other.FFolderId &&
           FName == other.FName;
}

void TCompanionFile::Write(const std::string& bytes) const
{
    if (FStream.IsOpen()) {
        if (const Disk::TStatus written = Disk::Write(FStream, bytes.data(), bytes.size()); !written.Ok())
            throw TGlimpakError("Cannot write file " + FPath, written.Reason());
        return;
    }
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
}

void TCompanionFile::Touch() const
{
    if (!FStream.IsOpen())
        Disk::TouchAt(FFolder, FName);
}
