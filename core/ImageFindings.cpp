/*
 * Judges one image from its name, size and first bytes and returns what may go wrong with it on a
 * phone, as warnings and notes. ImageFindings runs the checks in a fixed order and leaves early
 * where the rest would not apply: an empty file gets one warning, a name whose key is not png only
 * the heap check, and a false PNG no look at its features. OversizeFinding stands apart, as it
 * needs only the size and the chunk limit.
 */
#include "core/ImageFindings.h"

#include "core/ImageHead.h"
#include "core/ImageType.h"

namespace {

// What follows on the phone: the loader's one catch ends the loading there.
constexpr const char* Cascade = "Image.createImage throws on it, and the loader stops there, leaving every "
                                "later image null";
// The same for another format, which many phones decode after all.
constexpr const char* MayCascade =
    "where Image.createImage throws on it, the loader stops there, leaving every "
    "later image null";

TFinding Warning(std::string text)
{
    return {TFinding::TLevel::Warning, std::move(text)};
}

TFinding Note(std::string text)
{
    return {TFinding::TLevel::Note, std::move(text)};
}

// Returns nothing when PngHeader can read the head, so a PNG cut short inside its IHDR is reported
// too. A format OtherFormatOf knows is named and gets the milder ending.
std::optional<TFinding> NotPngFinding(std::string_view head)
{
    if (PngHeader(head))
        return std::nullopt;
    const std::string other = OtherFormatOf(head);
    const std::string what = other.empty() ? "does not start with the PNG signature and an IHDR chunk"
                                           : "is a " + other + " file, not a PNG";
    return Warning(what + ": MIDP phones only promise to decode PNG; " +
                   (other.empty() ? Cascade : MayCascade));
}

std::optional<TFinding> HeapFinding(std::string_view head, std::int64_t heapBudgetKb)
{
    const std::optional<TImageHeader> header = ImageHeaderOf(head);
    // A head with no readable size gives no finding. The budget itself still fits: 1024x512 takes
    // 2097152 bytes, just 2048 KB, and one more row is too much.
    if (!header || header->DecodedBytes(32) <= heapBudgetKb * 1024)
        return std::nullopt;
    return Warning("is " + std::to_string(header->Width) + "x" + std::to_string(header->Height) +
                   " pixels, " + std::to_string(header->DecodedBytes(32)) +
                   " bytes decoded at 4 bytes a pixel, more than the heap budget of " +
                   std::to_string(heapBudgetKb) +
                   " KB: a phone with that heap runs out of memory cutting it, and the loader stops there "
                   "with an IOException that names it");
}

} // namespace

std::vector<TFinding> ImageFindings(const std::string& fileName, std::int64_t size, std::string_view head,
                                    std::int64_t heapBudgetKb)
{
    std::vector<TFinding> findings;
    if (size == 0) {
        findings.push_back(Warning(std::string("is empty (0 bytes): ") + Cascade));
        return findings;
    }
    if (std::optional<TFinding> heap = HeapFinding(head, heapBudgetKb))
        findings.push_back(*heap);
    if (ExtensionKey(fileName) != "png")
        return findings;
    if (std::optional<TFinding> notPng = NotPngFinding(head)) {
        findings.push_back(*notPng);
        return findings;
    }
    // PngHeader has a value here, because NotPngFinding gives nothing only when it does.
    const TImageHeader header = *PngHeader(head);
    // MIDP 2.0 requires both; older phones' decoders may still refuse them.
    if (header.Interlaced)
        findings.push_back(Note("is an interlaced PNG, which some older phones cannot decode"));
    if (header.BitDepth == 16)
        findings.push_back(Note("has 16-bit samples, which some older phones cannot decode"));
    return findings;
}

std::optional<TFinding> OversizeFinding(std::int64_t size, std::int64_t chunkLimit)
{
    // A file of exactly the limit still fits.
    if (size <= chunkLimit)
        return std::nullopt;
    return Warning("is " + std::to_string(size) + " bytes, more than the chunk size of " +
                   std::to_string(chunkLimit) +
                   " bytes: it gets a chunk to itself, and the phone needs an array that large to load it");
}
