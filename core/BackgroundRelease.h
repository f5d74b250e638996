#pragma once

#include <functional>

// Runs work that only lets memory go on a thread of its own, so that the
// caller does not wait for it: a million rows take a good part of a second to
// free. The work must touch nothing that another thread uses without a lock
// or an atomic count. Work handed over before the program ends is done
// before it ends.
void ReleaseInBackground(std::function<void()> release);
