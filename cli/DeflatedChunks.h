#pragma once

#include "cli/DeflatedSize.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Feeds chunk number index's bytes (from 0) to its deflater, through a
// buffer of its own; throws to give up the figures.
using TChunkFeed = std::function<void(std::size_t index, TDeflatedSize& deflated, std::vector<char>& buffer)>;

// Each chunk's deflated size, the chunks deflated side by side on the
// machine's cores: every chunk is a stream of its own, so the sizes are
// those of deflating them one after the other. The first failure of a feed
// is thrown once all have stopped. Alone, this thread deflates them all.
std::vector<std::int64_t> DeflatedChunks(std::size_t count, const TChunkFeed& feed, bool alone = false);
