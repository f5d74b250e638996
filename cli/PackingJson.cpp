#include "PackingJson.h"

#include "Base64.h"
#include "OutputNames.h"
#include "Path.h"
#include "Utf8.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::ordered_json;

std::string WithReplacementCharacters(const std::string& bytes)
{
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, at);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            ++at;
        } else {
            text.append(bytes, at, length);
            at += length;
        }
    }
    return text;
}

void PutText(ordered_json& object, const std::string& key, const std::string& bytes)
{
    if (IsValidUtf8(bytes)) {
        object[key] = bytes;
        return;
    }
    object[key] = WithReplacementCharacters(bytes);
    object[key + "_base64"] = Base64(bytes);
}

ordered_json Image(const TRunRows& rows, std::size_t i, const TPlacement& placed)
{
    ordered_json image;
    const std::string name(rows.Name(i));
    PutText(image, "name", name);
    PutText(image, "source", JoinPath(rows.Folder(i), name));
    image["chunk"] = placed.Chunk;
    image["offset"] = placed.Offset;
    image["length"] = placed.Length;
    return image;
}

ordered_json Chunk(std::int32_t number, std::int64_t length)
{
    return ordered_json{{"number", number}, {"name", ChunkName(number)}, {"length", length}};
}

// A list written one element to a line, each element made and written on
// its own, so that a run of many files never holds them all as JSON values.
template <typename TMake>
void AppendList(std::string& text, const char* key, std::size_t count, const TMake& make)
{
    text += "  " + ordered_json(key).dump() + ": [";
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "\n    " : ",\n    ";
        text += make(i).dump();
    }
    text += count == 0 ? "]" : "\n  ]";
}

} // namespace

std::string PackingJson(const std::string& kind, const TPacking& packing)
{
    ordered_json head;
    head["kind"] = kind;
    head["tool"] = "glimpak-pack";
    head["version"] = GLIMPAK_VERSION;
    head["chunk_size_kb"] = packing.ChunkSize;
    head["chunk_limit_bytes"] = ChunkLimit(packing.ChunkSize);
    PutText(head, "output_folder", packing.OutputFolder);
    head["loader_text"] = TextFileName;
    std::int64_t bytes = 0;
    for (const std::int64_t length : packing.Chunks.ChunkLengths)
        bytes += length;
    head["files"] = packing.Chunks.Files.size();
    head["bytes"] = bytes;

    std::string text = "{\n";
    for (const auto& [key, value] : head.items())
        text += "  " + ordered_json(key).dump() + ": " + value.dump() + ",\n";
    const TChunkPlan& plan = packing.Chunks;
    AppendList(text, "images", plan.Files.size(),
               [&](std::size_t i) { return Image(packing.Rows, i, plan.Files[i]); });
    text += ",\n";
    AppendList(text, "chunks", plan.ChunkLengths.size(), [&](std::size_t i) {
        return Chunk(static_cast<std::int32_t>(i + 1), plan.ChunkLengths[i]);
    });
    text += ",\n";
    AppendList(text, "stale_chunks", packing.StaleChunks.size(),
               [&](std::size_t i) { return ordered_json(ChunkName(packing.StaleChunks[i])); });
    return text + "\n}\n";
}
