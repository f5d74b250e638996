// The loader text, fed the way a packing run feeds it, read back: every
// chunk's images lie back to back from offset 0 and add up to the chunk's
// size, its array is read at that size, and the text has its fixed frame
// around them.
#include "core/ChunkPlan.h"
#include "core/LoaderText.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct TImage {
    std::string Name;
    std::int64_t Length;
};

// Input: a limit byte, then images as (length byte, name length byte, name bytes).
std::vector<TImage> Images(const std::uint8_t* data, std::size_t size, std::int64_t& limit)
{
    std::vector<TImage> images;
    if (size == 0)
        return images;
    limit = data[0] * 7 - 100;
    for (std::size_t i = 1; i + 1 < size;) {
        const std::int64_t length = data[i] * 13;
        const std::size_t nameLength = std::min<std::size_t>(data[i + 1], size - i - 2);
        std::string name(reinterpret_cast<const char*>(data + i + 2), nameLength);
        // Names that would break a line cannot be read back by line; the rest go in raw.
        if (name.find_first_of("\r\n") == std::string::npos)
            images.push_back({name, length});
        i += 2 + nameLength;
    }
    return images;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int64_t limit = 0;
    const std::vector<TImage> images = Images(data, size, limit);

    // Fed the way the run feeds it, by the run's own chunk rule.
    TLoaderText loader;
    loader.Begin();
    TChunker chunker;
    std::vector<std::int64_t> lengths;
    for (const TImage& image : images) {
        const TPlacement placed = chunker.Place(image.Length, limit);
        if (chunker.OpenedChunk()) {
            loader.AppendChunkEnd(placed.Chunk - 1, chunker.ClosedLength());
            loader.AppendChunkStart(placed.Chunk);
        }
        loader.AppendImage(image.Name, placed.Chunk, placed.Offset, placed.Length);
        lengths.push_back(image.Length);
    }
    const std::int32_t chunk = chunker.ChunkNo();
    loader.Finish(chunk, chunker.ChunkLength());
    const TChunkPlan plan = PlanChunks(lengths, limit);
    Check(plan.ChunkLengths.size() == static_cast<std::size_t>(chunk));
    const std::string text = loader.Compose();

    static const std::regex imageLine(
        "^\\timg.* = Image\\.createImage\\(ByteImage_(\\d+), (\\d+), (\\d+)\\);$");
    static const std::regex chunkLine(
        "^\\tis = getClass\\(\\)\\.getResourceAsStream\\(\"/MixImage_(\\d+)\\.dat\"\\);$");
    static const std::regex arrayLine("^\\tbyte\\[\\] ByteImage_(\\d+) = new byte\\[(\\d+)\\];$");
    static const std::regex readLine(
        "^\\tnew java\\.io\\.DataInputStream\\(is\\)\\.readFully\\(ByteImage_(\\d+)\\);$");
    std::map<std::int32_t, std::int64_t> seen;
    std::map<std::int32_t, std::int64_t> allocated;
    std::vector<std::int32_t> loaded;
    std::size_t reads = 0;
    std::size_t declarations = 0;
    std::size_t lines = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        ++lines;
        std::smatch m;
        if (line.rfind("Image img", 0) == 0 && line.back() == ';' && loaded.empty()) {
            ++declarations;
        } else if (std::regex_match(line, m, chunkLine)) {
            loaded.push_back(std::stoi(m[1]));
        } else if (std::regex_match(line, m, arrayLine)) {
            const std::int32_t n = std::stoi(m[1]);
            Check(!loaded.empty() && loaded.back() == n && allocated.count(n) == 0);
            allocated[n] = std::stoll(m[2]);
        } else if (std::regex_match(line, m, readLine)) {
            Check(!loaded.empty() && std::stoi(m[1]) == loaded.back());
            ++reads;
        } else if (std::regex_match(line, m, imageLine)) {
            const std::int32_t n = std::stoi(m[1]);
            Check(!loaded.empty() && loaded.back() == n);
            Check(std::stoll(m[2]) == seen[n]); // back to back from 0
            seen[n] += std::stoll(m[3]);
        }
    }
    Check(start == text.size()); // the text ends with a line end
    Check(declarations == images.size());
    Check(loaded.size() == static_cast<std::size_t>(chunk));
    Check(reads == loaded.size());
    for (std::int32_t n = 1; n <= chunk; ++n) {
        Check(loaded[static_cast<std::size_t>(n - 1)] == n);
        const std::int64_t chunkLength = plan.ChunkLengths[static_cast<std::size_t>(n - 1)];
        Check(seen[n] == chunkLength);
        Check(allocated[n] == chunkLength); // every array as long as its chunk
    }
    Check(text.find("\n\tByteImage_" + std::to_string(chunk) + " = null;\n}catch(Exception e)") !=
          std::string::npos);
    Check(lines >= images.size() * 2 + 20);
    return 0;
}
