#include "cli/SourceList.h"

#include "core/Collation.h"
#include "core/Disk.h"
#include "core/Path.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

constexpr std::size_t BlockSize = 256 * 1024;
// A collation key takes a microsecond or so: a list of many thousands has
// its keys made, and is sorted, on the cores the machine gives.
constexpr std::size_t MostKeysAThread = 8192;
constexpr std::size_t MostKeyThreads = 8;

// The first bytes of a key, zero-padded: keys hold no zero byte, so these
// compare as the keys' beginnings do, and most comparisons of a sort end
// here without reading the rows.
struct TSlot {
    std::array<char, 24> Prefix;
    std::uint32_t Position;
};

TSlot SlotOf(std::string_view key, std::size_t position)
{
    TSlot slot{{}, static_cast<std::uint32_t>(position)};
    std::memcpy(slot.Prefix.data(), key.data(), std::min(key.size(), slot.Prefix.size()));
    return slot;
}

// Into how many parts, one a thread, work on count rows is split.
std::size_t PartsFor(std::size_t count)
{
    const std::size_t wanted = std::clamp<std::size_t>(count / MostKeysAThread, 1, MostKeyThreads);
    return std::min<std::size_t>(wanted, Disk::CoresToRunOn());
}

// Each part on a thread of its own, the first on this one; the parts no
// thread could be had for are done here too.
void OnThreads(std::size_t parts, const std::function<void(std::size_t part)>& work)
{
    std::vector<std::thread> helpers;
    std::size_t part = 1;
    try {
        for (; part < parts; ++part)
            helpers.emplace_back(work, part);
    } catch (const std::system_error&) {
    }
    work(0);
    for (std::size_t rest = part; rest < parts; ++rest)
        work(rest);
    for (std::thread& helper : helpers)
        helper.join();
}

// Sorted as one sort would: each part on a thread, then the parts merged
// two by two. The order is total (no two slots are equal), so the result is
// the same for any split.
template <typename TLess> void SortOnThreads(std::vector<TSlot>& slots, const TLess& less)
{
    const std::size_t parts = PartsFor(slots.size());
    std::vector<std::size_t> bounds;
    for (std::size_t part = 0; part <= parts; ++part)
        bounds.push_back(slots.size() * part / parts);
    const auto at = [&](std::size_t part) {
        return slots.begin() + static_cast<std::ptrdiff_t>(bounds[part]);
    };
    OnThreads(parts, [&](std::size_t part) { std::sort(at(part), at(part + 1), less); });
    for (std::size_t width = 1; width < parts; width *= 2)
        OnThreads((parts + 2 * width - 1) / (2 * width), [&](std::size_t merge) {
            const std::size_t low = 2 * width * merge;
            if (low + width < parts)
                std::inplace_merge(at(low), at(low + width), at(std::min(low + 2 * width, parts)), less);
        });
}

} // namespace

const char* TSourceList::TBlocks::Keep(std::string_view text)
{
    const std::size_t needed = text.size() + 1;
    // A text that does not fit leaves the rest of the block unused: with 10 bytes free, a 12-byte
    // name needs 13 and opens a new block. One longer than BlockSize gets a block of its own size.
    // Growing FBlocks moves only the owning pointers, so pointers handed out earlier stay valid.
    if (needed > FFree) {
        const std::size_t size = std::max(needed, BlockSize);
        FBlocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        FNext = FBlocks.back().get();
        FFree = size;
    }
    char* kept = FNext;
    std::memcpy(kept, text.data(), text.size());
    kept[text.size()] = '\0';
    FNext += needed;
    FFree -= needed;
    return kept;
}

std::string_view TSourceList::Name(std::size_t position) const
{
    const TRow& row = FRows[position];
    return {row.Name, row.NameLength};
}

const std::string& TSourceList::Folder(std::size_t position) const
{
    return FFolders[FRows[position].Folder];
}

std::vector<std::int64_t> TSourceList::Sizes() const
{
    std::vector<std::int64_t> sizes;
    sizes.reserve(FRows.size());
    for (const TRow& row : FRows)
        sizes.push_back(row.Size);
    return sizes;
}

std::string TSourceList::Path(std::size_t position) const
{
    return JoinPath(Folder(position), std::string(Name(position)));
}

void TSourceList::BeginFolder(const std::string& folder)
{
    if (FFolders.empty() || FFolders.back() != folder)
        FFolders.push_back(folder);
}

void TSourceList::Add(std::string_view name, std::int64_t size)
{
    // Without a folder, the index taken below as size minus one would wrap.
    if (FFolders.empty())
        throw std::logic_error("a source row without a folder");
    if (name.size() > UINT32_MAX || FRows.size() >= UINT32_MAX)
        throw std::length_error("too many source files");
    FRows.push_back(TRow{FNames.Keep(name), static_cast<std::uint32_t>(name.size()),
                         static_cast<std::uint32_t>(FFolders.size() - 1), size});
}

void TSourceList::DropFrom(std::size_t first, const std::function<bool(std::size_t position)>& drop)
{
    // The write index never passes i, so the test still sees row i unmoved. The dropped names'
    // bytes stay in their blocks.
    std::size_t kept = first;
    for (std::size_t i = first; i < FRows.size(); ++i)
        if (!drop(i))
            FRows[kept++] = FRows[i];
    FRows.resize(kept);
}

std::vector<std::size_t> TSourceList::SortedPositions(std::size_t first) const
{
    // Each key made once, and none at all where the locale orders by bytes.
    const bool byBytes = IsByteCollation();
    std::vector<TBlocks> keyBytes;
    const std::vector<std::string_view> keys = byBytes ? std::vector<std::string_view>()
                                                       : CollationKeys(first, keyBytes);
    std::vector<TSlot> slots;
    slots.reserve(FRows.size() - first);
    for (std::size_t i = first; i < FRows.size(); ++i)
        slots.push_back(SlotOf(byBytes ? Name(i) : keys[i - first], i));
    const auto keyOf = [&](std::uint32_t position) {
        return byBytes ? Name(position) : keys[position - first];
    };
    SortOnThreads(slots, [&](const TSlot& a, const TSlot& b) {
        if (const int byPrefix = std::memcmp(a.Prefix.data(), b.Prefix.data(), a.Prefix.size());
            byPrefix != 0)
            return byPrefix < 0;
        if (const int byKey = keyOf(a.Position).compare(keyOf(b.Position)); byKey != 0)
            return byKey < 0;
        if (const int byName = Name(a.Position).compare(Name(b.Position)); byName != 0)
            return byName < 0;
        return a.Position < b.Position;
    });
    std::vector<std::size_t> positions;
    positions.reserve(slots.size());
    for (const TSlot& slot : slots)
        positions.push_back(slot.Position);
    return positions;
}

std::vector<std::string_view> TSourceList::CollationKeys(std::size_t first, std::vector<TBlocks>& kept) const
{
    const std::size_t count = FRows.size() - first;
    const std::size_t parts = PartsFor(count);
    kept.resize(parts);
    std::vector<std::string_view> keys(count);
    OnThreads(parts, [&](std::size_t part) {
        for (std::size_t i = first + count * part / parts; i < first + count * (part + 1) / parts; ++i) {
            const std::string key = CollationKey(std::string(Name(i)));
            keys[i - first] = std::string_view(kept[part].Keep(key), key.size());
        }
    });
    return keys;
}

void TSourceList::Sort()
{
    // Rows are copied to a second vector because writing in place would overwrite some not yet
    // read.
    std::vector<TRow> sorted;
    sorted.reserve(FRows.size());
    for (const std::size_t position : SortedPositions(0))
        sorted.push_back(FRows[position]);
    FRows = std::move(sorted);
}
