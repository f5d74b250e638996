/*
 * Times two kinds of work in pairs and returns the median of each, in seconds. Each setup runs
 * just before its own work and outside the measured span.
 */
#include "Interleaved.h"

#include "BenchSupport.h"

#include <algorithm>
#include <vector>

namespace {

// Takes a copy, so sorting leaves the caller's list alone; the list must not be empty.
double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

TMedians InterleavedMedians(int runs, const std::function<void()>& setupOurs, const std::function<void()>& ours,
                            const std::function<void()>& setupTheirs, const std::function<void()>& theirs)
{
    std::vector<double> oursTimes;
    std::vector<double> theirTimes;
    for (int i = 0; i < runs; ++i) {
        // Who goes first alternates too: the second of a pair meets what the first left.
        for (int turn = 0; turn < 2; ++turn) {
            // Ours runs when both tests agree: pair 0 goes ours, theirs and pair 1 theirs, ours.
            if ((turn == 0) == (i % 2 == 0)) {
                setupOurs();
                oursTimes.push_back(TimeOnce(ours));
            } else {
                setupTheirs();
                theirTimes.push_back(TimeOnce(theirs));
            }
        }
    }
    return TMedians{Median(oursTimes), Median(theirTimes)};
}
