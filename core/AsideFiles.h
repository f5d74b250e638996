#pragma once

#include "core/Disk.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The old files a run replaces or prunes, moved aside into a folder of the
// run's own inside its locked output folder and removed there on threads of
// their own while the run goes on. Once a file's blocks are on the disk, the
// kernel may take far longer to free them than the run takes to write a new
// chunk, and it frees several files at a time only when asked from several
// threads; in a folder of their own, the removals do not wait on the new
// chunks' creation for the output folder. The removals begin with Begin
// (or at the end). Everything set aside, and the folder,
// is removed before the object is gone, whether the run ends, fails or is
// stopped; what a killed run left is removed with RemoveLeftover by the next.
class TAsideFiles {
public:
    explicit TAsideFiles(const Disk::THandle& folder);
    // Waits for every removal.
    ~TAsideFiles();
    TAsideFiles(const TAsideFiles&) = delete;
    TAsideFiles& operator=(const TAsideFiles&) = delete;

    // Moves the file aside and has it removed. Fails, changing nothing, when
    // it cannot be moved.
    Disk::TStatus SetAside(const std::string& name);
    // Moves the file aside and keeps it there, unremoved, until it is put
    // back under its name or released to be removed with the others (at the
    // latest at the end).
    Disk::TStatus Hold(const std::string& name);
    // False when the held file cannot go back (the name was taken meanwhile).
    bool PutBack(const std::string& name);
    void Release(const std::string& name);
    // Removes the file at once while removals are quick, as they are while
    // the old files' blocks are still only in memory (moving one aside costs
    // more than removing it then); once they take long on average, and
    // wherever removing a file may not free its name (Windows), sets the
    // files aside instead.
    Disk::TStatus Remove(const std::string& name);
    void Begin();
    // Waits until everything set aside is removed, and the folder it was in.
    void Finish();
    // Removes, now, a folder that a killed run set files aside in, and
    // those files; any other entry of a name like it is left alone.
    void RemoveLeftover(const std::string& name);

private:
    Disk::TStatus OpenAside();
    Disk::TStatus MoveAside(const std::string& name, std::string& aside);
    void Queue(const std::string& aside);
    void AddRemover();
    // Removes what is queued; a thread of its own waits for more until the end.
    void Work(bool waitForMore);

    const Disk::THandle& FFolder;
    const std::string FAsideName;
    Disk::THandle FAside;
    std::size_t FMoved = 0;
    // Held files by their names, with their names aside.
    std::map<std::string, std::string> FHeld;
    // The removals done at once so far, and the time they took.
    std::size_t FRemoved = 0;
    std::chrono::steady_clock::duration FRemovalTime{};
    bool FSlow = false;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<std::string> FQueue;
    std::size_t FIdle = 0;
    bool FBegun = false;
    bool FEnding = false;
    std::vector<std::thread> FRemovers;
};
