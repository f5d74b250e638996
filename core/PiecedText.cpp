/*
 * Appended bytes fill the last piece before another is opened, so the pieces cover the text
 * without gaps, each starting where the one before it ends. WriteRange relies on that order to
 * find its first piece by binary search and then simply walk on.
 */
#include "core/PiecedText.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr std::size_t FirstPiece = 256;
constexpr std::size_t LargestPiece = 256 * 1024;

} // namespace

void TPiecedText::Append(std::string_view text)
{
    while (!text.empty()) {
        if (FPieces.empty() || FSize == FPieces.back().Start + FPieces.back().Capacity) {
            // A new piece is as large as the text so far, within the limits: 256, 256, 512, 1024
            // and so on up to 262144.
            const std::size_t capacity = std::clamp(FSize, FirstPiece, LargestPiece);
            FPieces.push_back(TPiece{std::make_unique_for_overwrite<char[]>(capacity), FSize, capacity});
        }
        TPiece& last = FPieces.back();
        const std::size_t used = FSize - last.Start;
        const std::size_t part = std::min(text.size(), last.Capacity - used);
        std::memcpy(last.Bytes.get() + used, text.data(), part);
        FSize += part;
        text.remove_prefix(part);
    }
}

void TPiecedText::Clear()
{
    // Both go together, as the next piece takes its Start from FSize and the first must start at
    // 0.
    FPieces.clear();
    FSize = 0;
}

void TPiecedText::WriteRange(std::size_t from, std::size_t to, const TSink& sink) const
{
    // Also keeps an empty text away from std::prev below, which needs a piece before it.
    if (from >= to)
        return;
    // The piece that holds "from": the last one that starts at or before it.
    auto piece = std::prev(std::upper_bound(FPieces.begin(), FPieces.end(), from,
                                            [](std::size_t at, const TPiece& p) { return at < p.Start; }));
    for (; from < to; ++piece) {
        const std::size_t used = from - piece->Start;
        const std::size_t part = std::min(to - from, piece->Capacity - used);
        sink(piece->Bytes.get() + used, part);
        from += part;
    }
}
