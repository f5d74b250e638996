#pragma once

#include <functional>

// Medians of our work and a peer's, timed in alternating runs so that a
// shared machine's changing load falls on both alike; each run follows its
// own untimed setup.
struct TMedians {
    double Ours = 0;
    double Theirs = 0;
};

TMedians InterleavedMedians(int runs, const std::function<void()>& setupOurs, const std::function<void()>& ours,
                            const std::function<void()>& setupTheirs, const std::function<void()>& theirs);
