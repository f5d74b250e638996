#pragma once

#include "core/Disk.h"

#include <functional>
#include <optional>
#include <string>

// A file glimpak-pack writes beside the run's output on request (the
// manifest, the depfile), opened before the run: a name that cannot be
// written fails before anything is, and the file is written later through
// what was opened then, wherever its name has gone meanwhile.
// "-" and "/dev/stdout" are standard output. A symbolic link is followed: the file it leads to
// is replaced and the link stays. A pipe or a character device is written
// into as it is, and so is a name of an open file ("/dev/fd/63" from a
// shell's ">(...)"), named or led to by a link. A regular file, or a new one,
// is written whole under a short temporary name beside it and renamed over it
// in one step.
class TCompanionFile {
public:
    // What the file may be: a build tool reads some back from a file.
    enum class TTakes { FilesAndStreams, FilesOnly };

    // Throws TGlimpakError "Cannot write file PATH" with the system's reason
    // for a name that cannot be written: a folder, a socket, a block device,
    // a missing folder, a loop of links; for FilesOnly also standard output
    // and a pipe.
    TCompanionFile(std::string path, TTakes takes);
    // Whether the path leads, through any links, to a file of its own or to
    // none yet, which a run would write whole: not to standard output, an
    // open descriptor, a pipe or a device. Opens nothing.
    static bool LeadsToAFile(const std::string& path);
    // Makes sure that a file to be written whole can be, before the run:
    // throws "Cannot write file PATH" where its folder may not be written.
    void TryWriting() const;

    const std::string& Path() const { return FPath; }
    // The identity of the file the name leads to, when there is one.
    const std::optional<Disk::TFileId>& Id() const { return FId; }
    // The folder a replaced file is written into, and its name there.
    const std::optional<Disk::TFileId>& FolderId() const { return FFolderId; }
    const std::string& Name() const { return FName; }
    // Whether two companions would write one file.
    bool SameFileAs(const TCompanionFile& other) const;

    // A regular file that holds the bytes already is not written again.
    // Throws TGlimpakError "Cannot write file PATH" with the system's reason.
    // False when a signal stopped the write into a pipe or device that made
    // it wait, and stopped() said to give up.
    bool Write(const std::string& bytes, const std::function<bool()>& stopped) const;

private:
    void Resolve();
    [[noreturn]] void Fail(const std::string& reason) const;
    void OpenStandardOutput();
    void OpenStream(const std::string& folder, const std::string& name, Disk::TKind kind);
    std::string CreateTemporary(Disk::THandle& file) const;
    bool WriteStream(const std::string& bytes, const std::function<bool()>& stopped) const;

    std::string FPath;
    TTakes FTakes;
    std::string FName;
    Disk::THandle FFolder;
    Disk::THandle FStream;
    std::optional<Disk::TFileId> FId;
    std::optional<Disk::TFileId> FFolderId;
};
