/*
 * Writes a TPacking as JSON text: general facts first, then the images, chunks, stale chunks and
 * outputs as lists. PackingJson builds the general part as one JSON object but makes and prints
 * the list elements one at a time, joining the pieces by hand. Names and paths may be any bytes,
 * so they go through PutText, which adds a Base64 copy where the bytes are not valid UTF-8.
 * Measured costs are put in only when the packing carries them.
 */
#include "cli/PackingJson.h"

#include "cli/Base64.h"
#include "core/JavaNames.h"
#include "core/LoaderText.h"
#include "core/OutputNames.h"
#include "core/Path.h"
#include "core/Utf8.h"
#include "core/Version.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::ordered_json;

// Each byte that starts no valid sequence becomes U+FFFD and is stepped over alone, so good text
// after it survives: the bytes 'a', FF, 'b' give "a", the replacement character and "b".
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

// The library's dump throws on a string that is not UTF-8, so such bytes must not go in as they
// are. The readable form then stands under the key itself and the exact bytes under, say,
// "path_base64"; that second key is missing when the text was valid.
void PutText(ordered_json& object, const std::string& key, const std::string& bytes)
{
    if (IsValidUtf8(bytes)) {
        object[key] = bytes;
        return;
    }
    object[key] = WithReplacementCharacters(bytes);
    object[key + "_base64"] = Base64(bytes);
}

// Calls packing.GivenSource, which must have been set: an empty std::function throws when called.
// The identifiers object is shared by all images of one list, so this is to be called once for
// each image.
ordered_json Image(const TPacking& packing, std::size_t i, const TPlacement& placed,
                   TClassIdentifiers& identifiers)
{
    ordered_json image;
    const std::string name(packing.Rows.Name(i));
    PutText(image, "name", name);
    PutText(image, "java_identifier",
            packing.LoaderIsClass ? identifiers.Next(name) : "img" + BaseName(name));
    PutText(image, "source", packing.GivenSource(i));
    PutText(image, "source_absolute", JoinPath(packing.Rows.Folder(i), name));
    image["chunk"] = placed.Chunk;
    image["offset"] = placed.Offset;
    image["length"] = placed.Length;
    return image;
}

// The image's size from its header and what it takes decoded; null when the
// header does not tell.
ordered_json ImageCost(const std::optional<TImageHeader>& header)
{
    ordered_json cost;
    if (!header) {
        // The same four keys as below, so an image has them whether or not its header could be
        // read.
        for (const char* key : {"width", "height", "decoded_bytes_16bpp", "decoded_bytes_32bpp"})
            cost[key] = nullptr;
        return cost;
    }
    cost["width"] = header->Width;
    cost["height"] = header->Height;
    cost["decoded_bytes_16bpp"] = TPackCost::DecodedSize(*header, 16);
    cost["decoded_bytes_32bpp"] = TPackCost::DecodedSize(*header, 32);
    return cost;
}

// Here number is the chunk's own number, counted from 1, not an index. GivenOutputPath must be
// set.
ordered_json Chunk(const TPacking& packing, std::int32_t number, std::int64_t length)
{
    ordered_json chunk{{"number", number}, {"name", ChunkName(number)}};
    PutText(chunk, "path", packing.GivenOutputPath(ChunkName(number)));
    chunk["length"] = length;
    return chunk;
}

ordered_json CostObject(const TPackCost& cost)
{
    ordered_json object;
    object["peak_heap_bytes"] = cost.PeakHeap;
    object["peak_heap_chunk"] = ChunkName(cost.PeakChunk);
    object["decoded_bytes_16bpp"] = cost.Decoded16;
    object["decoded_bytes_32bpp"] = cost.Decoded32;
    object["images_of_unknown_size"] = cost.UnknownImages;
    // Null tells "not measured" apart from a total of 0 bytes.
    if (cost.Deflated.empty())
        object["deflated_bytes"] = nullptr;
    else
        object["deflated_bytes"] = cost.DeflatedTotal;
    return object;
}

// A list written one element to a line, each element made and written on
// its own, so that a run of many files never holds them all as JSON values.
template <typename TMake>
void AppendList(std::string& text, const char* key, std::size_t count, const TMake& make)
{
    // Dumping the key puts the quotes around it. The text ends without a comma or line break after
    // the list, which PackingJson adds to suit what follows.
    text += "  " + ordered_json(key).dump() + ": [";
    // Calls make once for each index, in rising order; the class identifiers of the images depend
    // on that.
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
    head["schema"] = JsonSchemaVersion;
    head["kind"] = kind;
    head["tool"] = "glimpak-pack";
    head["version"] = GLIMPAK_VERSION;
    head["chunk_size_kb"] = packing.ChunkSize;
    head["chunk_limit_bytes"] = ChunkLimit(packing.ChunkSize);
    PutText(head, "output_folder", packing.GivenOutputFolder);
    PutText(head, "output_folder_absolute", packing.OutputFolder);
    head["loader_text"] = packing.LoaderName;
    PutText(head, "loader_text_path", packing.GivenLoaderPath);
    std::int64_t bytes = 0;
    for (const std::int64_t length : packing.Chunks.ChunkLengths)
        bytes += length;
    head["files"] = packing.Chunks.Files.size();
    head["bytes"] = bytes;
    if (packing.Cost != nullptr)
        head["cost"] = CostObject(*packing.Cost);

    std::string text = "{\n";
    // An ordered_json keeps the order of insertion, so the keys come out as they were set above.
    // Each may end in a comma because the images always follow.
    for (const auto& [key, value] : head.items())
        text += "  " + ordered_json(key).dump() + ": " + value.dump() + ",\n";
    const TChunkPlan& plan = packing.Chunks;
    // The images go in order, as the class spells them.
    TClassIdentifiers identifiers;
    AppendList(text, "images", plan.Files.size(), [&](std::size_t i) {
        ordered_json image = Image(packing, i, plan.Files[i], identifiers);
        // The costs run parallel to the files: Images[i] belongs to Files[i].
        if (packing.Cost != nullptr)
            image["cost"] = ImageCost(packing.Cost->Images[i]);
        return image;
    });
    text += ",\n";
    AppendList(text, "chunks", plan.ChunkLengths.size(), [&](std::size_t i) {
        // Index 0 is chunk 1. The stale chunks below are stored as chunk numbers already and get
        // no such step.
        ordered_json chunk = Chunk(packing, static_cast<std::int32_t>(i + 1), plan.ChunkLengths[i]);
        if (packing.Cost != nullptr && !packing.Cost->Deflated.empty())
            chunk["deflated"] = packing.Cost->Deflated[i];
        return chunk;
    });
    text += ",\n";
    AppendList(text, "stale_chunks", packing.StaleChunks.size(),
               [&](std::size_t i) { return ordered_json(ChunkName(packing.StaleChunks[i])); });
    text += ",\n";
    // Objects rather than bare strings, so that a path that is not UTF-8 has room for its
    // "path_base64".
    AppendList(text, "outputs", packing.Outputs.size(), [&](std::size_t i) {
        ordered_json output;
        PutText(output, "path", packing.Outputs[i]);
        return output;
    });
    return text + "\n}\n";
}
