#pragma once

#include "Disk.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The old files a run replaces or prunes, renamed aside in its locked output
// folder and removed on threads of their own while the run goes on: once a
// file's blocks are on the disk, the kernel may take far longer to free them
// than the run takes to write a new chunk, and it frees several files at a
// time only when asked from several threads. The removals begin with
// Begin, once the run is past its questions; everything set aside is removed
// before the object is gone, whether the run ends, fails or is stopped.
// What a killed run left is for the next run to remove.
class TAsideFiles {
public:
    explicit TAsideFiles(const Disk::THandle& folder);
    // Waits for every removal.
    ~TAsideFiles();
    TAsideFiles(const TAsideFiles&) = delete;
    TAsideFiles& operator=(const TAsideFiles&) = delete;

    // Renames the file aside and has it removed. Fails, changing nothing,
    // when it cannot be renamed.
    Disk::TStatus SetAside(const std::string& name);
    // Has a name that is aside already removed.
    void Remove(const std::string& asideName);
    void Begin();

private:
    void AddRemover();
    // Removes what is queued; a thread of its own waits for more until the end.
    void Work(bool waitForMore);

    const Disk::THandle& FFolder;
    const std::string FTag;
    std::size_t FNamed = 0;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<std::string> FQueue;
    bool FBegun = false;
    bool FEnding = false;
    std::vector<std::thread> FRemovers;
};
