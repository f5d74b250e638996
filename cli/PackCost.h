#pragma once

#include "cli/ChunkDeflater.h"
#include "core/ChunkPlan.h"
#include "core/Disk.h"
#include "core/RunRows.h"
#include "core/ImageHead.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a pack costs on the phone. The loader holds one chunk's array at a
// time while it cuts that chunk's images, so the largest chunk is the extra
// peak heap; every image then takes its decoded size, which depends on the
// phone's pixel format; and the chunks add their deflated size to the JAR.
struct TPackCost {
    std::int64_t PeakHeap = 0;
    std::int32_t PeakChunk = 1;                      // the chunk of that array
    std::vector<std::optional<TImageHeader>> Images; // per image: the size its head tells
    std::int64_t Decoded16 = 0; // the images whose head tells their size, at most SizeCeiling
    std::int64_t Decoded32 = 0;
    std::int64_t UnknownImages = 0;
    std::vector<std::int64_t> Deflated; // per chunk; empty when not measured
    std::int64_t DeflatedTotal = 0;
    std::string DeflatedLeftOut; // why Deflated is empty after a run, when it is

    static std::int64_t DecodedSize(const TImageHeader& header, int bitsPerPixel)
    {
        return header.DecodedBytes(bitsPerPixel);
    }
};

// The cost from the plan, the images' heads and, when measured, each chunk's
// deflated size.
TPackCost PackCost(const TChunkPlan& plan, std::vector<std::optional<TImageHeader>> images,
                   std::vector<std::int64_t> deflated);

// Each chunk's deflated size as the sources make it, read now: the rows in
// plan.Files go into their chunks in order. The chunk files themselves are
// not read, since another run may replace them as soon as this one is done.
std::vector<std::int64_t> PlannedDeflatedSizes(const TRunRows& rows, const TChunkPlan& plan);
// The deflated sizes of the chunks 1 to chunks as written in the folder.
std::vector<std::int64_t> WrittenDeflatedSizes(const std::string& outputFolder, std::size_t chunks);
// Up to this many bytes of chunks a run works out their JAR size unasked:
// MIDP phones take JARs of 64 KB to 1 MB, and images, compressed already,
// shrink little in a JAR. Beyond it the figure costs more than the copy and
// can matter to no phone, unless a --jar-budget says it does.
constexpr std::int64_t PhonePackBytes = std::int64_t{4} << 20;
// Why a run has no JAR figure, as the line after it says.
std::string DeflatedLeftOutText(TChunkDeflater::TMissing missing);

// The line after a plan or a run: heap, decoded size and JAR size.
std::string CostText(const TPackCost& cost);
