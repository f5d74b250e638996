#pragma once

#include <functional>
#include <string>

// Seconds taken by one call.
double TimeOnce(const std::function<void()>& work);
// The median of several timed calls, each preceded by an untimed setup.
double MedianTime(int runs, const std::function<void()>& setup, const std::function<void()>& work);
// Medians of two kinds of work timed in turn, ours then the peer's, each
// after its untimed setup, so that whatever else the machine is doing weighs
// on both alike.
struct TInterleaved {
    double Ours;
    double Peer;
};
TInterleaved InterleavedMedians(int runs, const std::function<void()>& oursSetup,
                                const std::function<void()>& ours, const std::function<void()>& peerSetup,
                                const std::function<void()>& peer);
// The best of several timed calls: for short work that other processes on
// the machine can only slow down.
double BestTime(int runs, const std::function<void()>& setup, const std::function<void()>& work);

// Pushes the lists out of the processor's caches, so that every run starts
// as a user's command does after other work, whatever the list's size: a
// small list would otherwise be timed straight from the cache its setup
// just filled, and a large one from memory.
void EvictCaches();

// Writes everything out and empties the page cache; false without the right
// to (it needs root).
bool DropCaches();

// A scratch folder under the temporary folder, removed at the end.
class TScratchDir {
public:
    explicit TScratchDir(const std::string& label);
    ~TScratchDir();
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// Runs a shell command; throws when it fails.
void Shell(const std::string& command);
std::string ShellQuote(const std::string& text);
void RemoveFolderContents(const std::string& folder);

// A folder of empty-ish files with mixed-case, numbered names, half ending in
// "png" and half in the other extension, so that the filter and the
// collation both have work to do.
void MakeSpriteFolder(const std::string& folder, int count, const std::string& otherExtension,
                      int bytesEach = 8);
// A sprite folder of empty files that outlives the run: made once under the
// temporary folder and found there again by later runs (a million files take
// a while to make).
std::string CachedSpriteFolder(int count, const std::string& otherExtension);

// This process's resident memory now and at its peak, in KiB.
long ResidentKiB();
long PeakResidentKiB();

// One line of the side-by-side report.
void Report(const std::string& what, double ours, const std::string& peer, double theirs,
            const std::string& target);
// The same, judged: the ratio against the highest it may be.
void ReportRatio(const std::string& what, double ours, const std::string& peer, double theirs, double limit);
// One line of the report for a figure held against a limit.
void ReportLimit(const std::string& what, double figure, const std::string& unit, double limit);
// Switches to the locale the benchmarks compare under (the tests' en_US.UTF-8
// when it was built, else C.UTF-8) and returns its name.
std::string BenchLocale();
