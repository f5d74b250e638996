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

ordered_json Images(const TPacking& packing)
{
    ordered_json images = ordered_json::array();
    for (std::size_t i = 0; i < packing.Chunks.Files.size(); ++i) {
        const TFileRow& row = packing.Rows[i];
        const TPlacement& placed = packing.Chunks.Files[i];
        ordered_json image;
        PutText(image, "name", row.Name);
        PutText(image, "source", JoinPath(row.Folder, row.Name));
        image["chunk"] = placed.Chunk;
        image["offset"] = placed.Offset;
        image["length"] = placed.Length;
        images.push_back(std::move(image));
    }
    return images;
}

ordered_json Chunks(const TPacking& packing)
{
    ordered_json chunks = ordered_json::array();
    for (std::size_t i = 0; i < packing.Chunks.ChunkLengths.size(); ++i) {
        const auto number = static_cast<std::int32_t>(i + 1);
        chunks.push_back(ordered_json{{"number", number},
                                      {"name", ChunkName(number)},
                                      {"length", packing.Chunks.ChunkLengths[i]}});
    }
    return chunks;
}

} // namespace

std::string PackingJson(const std::string& kind, const TPacking& packing)
{
    ordered_json document;
    document["kind"] = kind;
    document["tool"] = "glimpak-pack";
    document["version"] = GLIMPAK_VERSION;
    document["chunk_size_kb"] = packing.ChunkSize;
    document["chunk_limit_bytes"] = ChunkLimit(packing.ChunkSize);
    PutText(document, "output_folder", packing.OutputFolder);
    document["loader_text"] = TextFileName;
    std::int64_t bytes = 0;
    for (const std::int64_t length : packing.Chunks.ChunkLengths)
        bytes += length;
    document["files"] = packing.Chunks.Files.size();
    document["bytes"] = bytes;
    document["images"] = Images(packing);
    document["chunks"] = Chunks(packing);
    ordered_json stale = ordered_json::array();
    for (const std::int32_t number : packing.StaleChunks)
        stale.push_back(ChunkName(number));
    document["stale_chunks"] = std::move(stale);
    return document.dump(2) + "\n";
}
