/*
 * Writes a file under a temporary name and renames it over the real one. The folder is opened once
 * and its handle serves the creation, the rename and the removal, so the steps stay in one folder
 * even if its path changes meanwhile.
 */
#include "ReplacedFile.h"

#include "Disk.h"
#include "Error.h"
#include "Path.h"

#include <chrono>

namespace {

// A new file beside the path, under a name nothing has yet.
std::string CreateTemporary(const Disk::THandle& folder, const std::string& path, Disk::THandle& file)
{
    const std::string name = NamePart(path);
    const auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Tries up to 101 names, with numbers counted on from the clock's. A failure while the name is
    // free has another cause and ends the tries.
    for (unsigned attempt = 0;; ++attempt) {
        const std::string temporary = name + "." + std::to_string((seed + attempt) % 1000000) + ".tmp";
        const Disk::TStatus created = Disk::CreateAt(folder, temporary, file);
        if (created.Ok())
            return temporary;
        // Only a name in use is worth another try.
        if (attempt == 100 || Disk::FreeAt(folder, temporary).Ok())
            throw TGlimpakError("Cannot write file " + path, created.Reason());
    }
}

} // namespace

void ReplaceFile(const std::string& path, const std::string& bytes)
{
    const std::string given = FolderPart(path);
    Disk::THandle folder;
    if (const Disk::TStatus opened = Disk::OpenFolderForLookup(given.empty() ? "." : given, folder); !opened.Ok())
        throw TGlimpakError("Cannot write file " + path, opened.Reason());
    const std::string name = NamePart(path);
    Disk::THandle file;
    const std::string temporary = CreateTemporary(folder, path, file);
    Disk::TStatus done = Disk::Write(file, bytes.data(), bytes.size());
    // The file is closed whether or not the write succeeded, before the rename; the first error is
    // the one kept.
    if (const Disk::TStatus closed = file.Close(); done.Ok())
        done = closed;
    if (done.Ok())
        done = Disk::RenameAt(folder, temporary, name);
    if (!done.Ok()) {
        // Its result is ignored, so that the error reported is the one that stopped the work.
        Disk::RemoveAt(folder, temporary);
        throw TGlimpakError("Cannot write file " + path, done.Reason());
    }
}
