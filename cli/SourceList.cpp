#include "cli/SourceList.h"

#include "core/Collation.h"
#include "core/Disk.h"
#include "core/Path.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

constexpr std::size_t BlockSize = 256 * 1024;
// A collation key takes a microsecond or so: a list of many thousands has
// its keys made on the cores the machine gives.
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

} // namespace

const char* TSourceList::TBlocks::Keep(std::string_view text)
{
    const std::size_t needed = text.size() + 1;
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
    if (FFolders.empty())
        throw std::logic_error("a source row without a folder");
    if (name.size() > UINT32_MAX || FRows.size() >= UINT32_MAX)
        throw std::length_error("too many source files");
    FRows.push_back(TRow{FNames.Keep(name), static_cast<std::uint32_t>(name.size()),
                         static_cast<std::uint32_t>(FFolders.size() - 1), size});
}

void TSourceList::DropFrom(std::size_t first, const std::function<bool(std::size_t position)>& drop)
{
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
    std::sort(slots.begin(), slots.end(), [&](const TSlot& a, const TSlot& b) {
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
    const std::size_t threads = std::clamp<std::size_t>(count / MostKeysAThread, 1, MostKeyThreads);
    const std::size_t threadsToUse = std::min<std::size_t>(threads, Disk::CoresToRunOn());
    kept.resize(threadsToUse);
    std::vector<std::string_view> keys(count);
    const auto make = [&](std::size_t part) {
        for (std::size_t i = first + count * part / threadsToUse;
             i < first + count * (part + 1) / threadsToUse; ++i) {
            const std::string key = CollationKey(std::string(Name(i)));
            keys[i - first] = std::string_view(kept[part].Keep(key), key.size());
        }
    };
    std::vector<std::thread> helpers;
    std::size_t part = 1;
    try {
        for (; part < threadsToUse; ++part)
            helpers.emplace_back(make, part);
    } catch (const std::system_error&) {
        // The parts no thread took are made here.
    }
    make(0);
    for (std::size_t rest = part; rest < threadsToUse; ++rest)
        make(rest);
    for (std::thread& helper : helpers)
        helper.join();
    return keys;
}

void TSourceList::Sort()
{
    std::vector<TRow> sorted;
    sorted.reserve(FRows.size());
    for (const std::size_t position : SortedPositions(0))
        sorted.push_back(FRows[position]);
    FRows = std::move(sorted);
}
