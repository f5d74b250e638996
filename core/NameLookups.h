#pragma once

#include "core/Disk.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A listed name, and what its lookup found.
struct TListedName {
    std::string Name;
    Disk::TKind Listed = Disk::TKind::Unknown;
    bool Wanted = false; // to be looked up
    Disk::TEntry Entry;
    Disk::TStatus Found;
};

// Looks up the names of a listing on threads of their own while the listing
// goes on, a slice of names at a time, and hands the slices back in the
// order the names came. Threads start only once there are enough names to
// be worth them; until then, and where none can be had, the caller's thread
// looks the names up as it takes the slices back.
class TNameLookups {
public:
    TNameLookups(const Disk::TListing& listing, unsigned threads);
    ~TNameLookups();
    TNameLookups(const TNameLookups&) = delete;
    TNameLookups& operator=(const TNameLookups&) = delete;

    // The next name of the listing; true when it completed a slice. Waits,
    // helping, while many slices are not yet looked up.
    bool Add(const char* name, Disk::TKind listed, bool wanted);
    // After the last name.
    void Finish();
    // The oldest slice not yet taken, once all its names are looked up:
    // false when it is not ready and wait is false, or when there is none
    // (after Finish, at the end).
    bool Take(std::vector<TListedName>& slice, bool wait);

private:
    struct TSlice {
        std::vector<TListedName> Names;
        bool Taken = false; // by a thread, to look its names up
        bool Done = false;
    };

    void Give();
    void StartThreads();
    void Work();
    void LookUp(std::vector<TListedName>& names, const Disk::THandle* folder) const;
    // Looks up the oldest slice no thread has taken; false when there is none.
    bool Help(std::unique_lock<std::mutex>& lock);

    const Disk::TListing& FListing;
    const unsigned FThreads;
    std::vector<TListedName> FFilling; // the caller's own
    std::mutex FMutex;
    std::condition_variable FWork;
    std::condition_variable FDone;
    std::deque<TSlice> FSlices;   // given and not yet taken back, oldest first
    std::deque<TSlice*> FWaiting; // not yet taken by a thread
    std::size_t FGiven = 0;
    bool FStopping = false;
    std::vector<std::thread> FWorkers;
};
