#include "core/RowList.h"

#include "core/BackgroundRelease.h"
#include "core/Collation.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Fewer rows are let go at once, which costs less than handing them over.
constexpr std::size_t ReleaseInBackgroundFrom = 10000;
// How many rows ahead a walk asks for the rows' blocks.
constexpr std::size_t PrefetchAhead = 16;

// Eight bytes of a key from the offset on, big-endian, so that comparing
// them compares the bytes; a key that has ended reads as zeros, which no key
// byte is.
std::uint64_t PrefixOf(std::string_view key, std::size_t offset = 0)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = offset; i < offset + 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

std::array<std::uint64_t, 3> KeyPrefixOf(std::string_view key)
{
    return {PrefixOf(key), PrefixOf(key, 8), PrefixOf(key, 16)};
}

} // namespace

// Collation key, then the name's bytes: a total order. The rows themselves
// are read only when the prefixes kept beside them are equal.
struct TRowList::TEntryOrder {
    bool operator()(const TEntry& a, const TEntry& b) const
    {
        if (a.KeyPrefix != b.KeyPrefix)
            return a.KeyPrefix < b.KeyPrefix;
        return Rest(a.Row.Key(), a.Row.Name(), b.Row.Key(), b.Row.Name());
    }
    static bool Rest(std::string_view aKey, std::string_view aName, std::string_view bKey,
                     std::string_view bName)
    {
        if (const int byKey = aKey.compare(bKey); byKey != 0)
            return byKey < 0;
        return aName < bName;
    }
};

void TRowList::Add(TFileRow row)
{
    FinishAdding();
    FinishReaders();
    BeforeRowsChange();
    const std::string key = CollationKey(row.Name);
    if (!FLastFolder || *FLastFolder != row.Folder)
        FLastFolder = std::make_shared<const std::string>(std::move(row.Folder));
    FEntries.push_back(TEntry{KeyPrefixOf(key), TSharedRow(row, key, FLastFolder), false});
    Changed(TChange::Rows);
}

// A walk along both lists, which are in the same order, so that it answers
// every "is the name here already" at once; equal names sit side by side, so
// a repeat within the other list's selection only needs to meet the
// candidate before it.
struct TRowList::TAdding {
    TRowList* From;
    std::size_t Existing;             // this list's rows before the adding
    std::size_t Next = 0;             // the next candidate of the other list
    std::size_t Here = 0;             // where the walk stands among the existing rows
    const TEntry* Previous = nullptr; // the last candidate: found here, or added
};

TRowList::TRowList() = default;

TRowList::~TRowList()
{
    FinishReaders();
    if (FAdding)
        FAdding->From->FAddingInto = nullptr;
}

void TRowList::AddSelectedMissingFrom(TRowList& other)
{
    StartAddingSelectedMissingFrom(other);
    AddSomeMissing(other.FEntries.size());
}

void TRowList::StartAddingSelectedMissingFrom(TRowList& other)
{
    if (&other == this)
        return;
    Settle();
    FinishReaders();
    other.Settle();
    other.FinishReaders();
    BeforeRowsChange();
    FEntries.reserve(FEntries.size() +
                     static_cast<std::size_t>(std::count_if(other.FEntries.begin(), other.FEntries.end(),
                                                            [](const TEntry& e) { return e.Selected; })));
    FAdding = std::make_unique<TAdding>(TAdding{&other, FEntries.size()});
    other.FAddingInto = this;
}

bool TRowList::AddSomeMissing(std::size_t candidates)
{
    return WalkOn(candidates);
}

bool TRowList::WalkOn(std::size_t candidates)
{
    if (!FAdding)
        return true;
    BeforeRowsChange();
    TAdding& walk = *FAdding;
    const std::vector<TEntry>& others = walk.From->FEntries;
    const std::size_t count = others.size();
    const std::size_t end = count - walk.Next > candidates ? walk.Next + candidates : count;
    for (std::size_t c = walk.Next; c < end; ++c) {
        const TEntry& candidate = others[c];
        // Each row copied is counted in its block, which may lie anywhere
        // in memory: ask for the blocks a little ahead of need.
        if (c + PrefetchAhead < count)
            others[c + PrefetchAhead].Row.Prefetch();
        if (!candidate.Selected)
            continue;
        // Equal names have equal prefixes, so most rows are told apart
        // without reading their names.
        const auto sameName = [&candidate](const TEntry& e) {
            return e.KeyPrefix == candidate.KeyPrefix && e.Row.Name() == candidate.Row.Name();
        };
        if (walk.Previous != nullptr && sameName(*walk.Previous))
            continue;
        walk.Previous = &candidate;
        // The common case, the name found where the walk stands, needs no key.
        if (walk.Here < walk.Existing && !sameName(FEntries[walk.Here]))
            while (walk.Here < walk.Existing && TEntryOrder{}(FEntries[walk.Here], candidate))
                ++walk.Here;
        if (walk.Here < walk.Existing && sameName(FEntries[walk.Here])) {
            ++walk.Here;
            continue;
        }
        FEntries.push_back(TEntry{candidate.KeyPrefix, candidate.Row, false});
    }
    walk.Next = end;
    if (end < count)
        return false;
    const bool added = FEntries.size() != walk.Existing;
    // The rows came in the other list's order, which is this list's: into
    // an empty list they are in order already.
    if (walk.Existing == 0)
        FSortedCount = FEntries.size();
    walk.From->FAddingInto = nullptr;
    FAdding.reset();
    if (added)
        Changed(TChange::Rows);
    return true;
}

void TRowList::FinishAdding()
{
    if (FAdding)
        WalkOn(FAdding->From->FEntries.size());
}

// Before this list changes, a list adding from it takes the rest.
void TRowList::FinishReaders()
{
    if (FAddingInto != nullptr)
        FAddingInto->FinishAdding();
}

void TRowList::Delete(std::size_t position)
{
    Settle();
    if (position >= FEntries.size())
        throw std::out_of_range("row position out of range");
    FinishReaders();
    BeforeRowsChange();
    FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(position));
    FSortedCount = FEntries.size();
    Changed(TChange::Rows);
}

void TRowList::DeleteSelected()
{
    Settle();
    if (std::none_of(FEntries.begin(), FEntries.end(), [](const TEntry& e) { return e.Selected; }))
        return;
    FinishReaders();
    BeforeRowsChange();
    const auto kept = std::remove_if(FEntries.begin(), FEntries.end(),
                                     [](const TEntry& e) { return e.Selected; });
    FEntries.erase(kept, FEntries.end());
    FSortedCount = FEntries.size();
    Changed(TChange::Rows);
}

void TRowList::Clear()
{
    FinishAdding();
    FinishReaders();
    if (FEntries.empty())
        return;
    BeforeRowsChange();
    if (FEntries.size() < ReleaseInBackgroundFrom)
        FEntries.clear();
    else
        ReleaseInBackground([rows = std::move(FEntries)]() mutable {
            // In the order the rows were made, which is their order in
            // memory: in name order every row would be a miss in the caches.
            std::sort(rows.begin(), rows.end(),
                      [](const TEntry& a, const TEntry& b) { return a.Row.MadeBefore(b.Row); });
            rows.clear();
        });
    FEntries = {};
    FSortedCount = 0;
    Changed(TChange::Rows);
}

TFileRow TRowList::Row(std::size_t position)
{
    Settle();
    return FEntries.at(position).Row.ToFileRow();
}

std::vector<TFileRow> TRowList::Rows()
{
    Settle();
    std::vector<TFileRow> rows;
    rows.reserve(FEntries.size());
    for (const TEntry& e : FEntries)
        rows.push_back(e.Row.ToFileRow());
    return rows;
}

void TRowList::SetSelected(std::size_t position, bool selected)
{
    Settle();
    SetSettledSelected(position, selected);
}

void TRowList::SetSettledSelected(std::size_t position, bool selected)
{
    FinishAdding();
    if (position >= FSortedCount)
        throw std::out_of_range("row position out of range");
    TEntry& entry = FEntries[position];
    if (entry.Selected == selected)
        return;
    FinishReaders();
    entry.Selected = selected;
    Changed(TChange::Selection);
}

void TRowList::SelectAll()
{
    FinishAdding();
    FinishReaders();
    for (TEntry& e : FEntries)
        e.Selected = true;
    if (!FEntries.empty())
        Changed(TChange::Selection);
}

std::vector<std::size_t> TRowList::SelectedPositions()
{
    Settle();
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Selected)
            positions.push_back(i);
    return positions;
}

std::unordered_set<std::string> TRowList::SelectedNames()
{
    FinishAdding();
    std::unordered_set<std::string> names;
    for (const TEntry& e : FEntries)
        if (e.Selected)
            names.emplace(e.Row.Name());
    return names;
}

void TRowList::SelectNamed(const std::unordered_set<std::string>& names)
{
    Settle();
    FinishReaders();
    bool changed = false;
    for (TEntry& e : FEntries)
        if (!e.Selected && names.contains(std::string(e.Row.Name()))) {
            e.Selected = true;
            changed = true;
        }
    if (changed)
        Changed(TChange::Selection);
}

bool TRowList::ContainsName(const std::string& name)
{
    Settle();
    const std::string key = CollationKey(name);
    const TKeyPrefix prefix = KeyPrefixOf(key);
    const auto it = std::lower_bound(FEntries.begin(), FEntries.end(), 0, [&](const TEntry& e, int) {
        if (e.KeyPrefix != prefix)
            return e.KeyPrefix < prefix;
        return TEntryOrder::Rest(e.Row.Key(), e.Row.Name(), key, name);
    });
    return it != FEntries.end() && it->Row.Name() == name;
}

void TRowList::Settle()
{
    FinishAdding();
    if (FSortedCount == FEntries.size())
        return;
    BeforeRowsChange();
    SortTail();
    const auto middle = FEntries.begin() + static_cast<std::ptrdiff_t>(FSortedCount);
    if (FSortedCount > 0 && TEntryOrder{}(*middle, *(middle - 1)))
        MergeTail();
    FSortedCount = FEntries.size();
}

// Merges the sorted new rows into the sorted list, from the back: each new
// row finds its place by galloping back from where the last one went, so a
// few new rows among many old ones cost a few comparisons each (a plain merge
// would compare every old row, and each comparison may have to read a key
// from far away in memory); the old rows only move.
void TRowList::MergeTail()
{
    const auto begin = FEntries.begin();
    std::vector<TEntry> tail(std::make_move_iterator(begin + static_cast<std::ptrdiff_t>(FSortedCount)),
                             std::make_move_iterator(FEntries.end()));
    std::size_t old = FSortedCount;    // old rows not yet placed: [0, old)
    std::size_t out = FEntries.size(); // everything from out on is placed
    for (std::size_t t = tail.size(); t-- > 0;) {
        // The first old row after the new one, old rows first among equals.
        std::size_t low = old;
        std::size_t high = old;
        for (std::size_t step = 1; low > 0 && TEntryOrder{}(tail[t], FEntries[low - 1]); step *= 2) {
            high = low - 1;
            low = low > step ? low - step : 0;
        }
        const auto place = std::upper_bound(begin + static_cast<std::ptrdiff_t>(low),
                                            begin + static_cast<std::ptrdiff_t>(high), tail[t],
                                            TEntryOrder{});
        const auto placeAt = static_cast<std::size_t>(place - begin);
        std::move_backward(place, begin + static_cast<std::ptrdiff_t>(old),
                           begin + static_cast<std::ptrdiff_t>(out));
        out -= old - placeAt;
        FEntries[--out] = std::move(tail[t]);
        old = placeAt;
    }
}

// Sorts the rows that arrived since the last look. Rows copied from another
// list usually arrive in order already.
//
// The sort works on small slots that carry the first 32 bytes of each key,
// read in one pass in arrival order, so nearly every comparison is decided
// without going back to the rows; then each row is moved once.
void TRowList::SortTail()
{
    const auto middle = FEntries.begin() + static_cast<std::ptrdiff_t>(FSortedCount);
    if (std::is_sorted(middle, FEntries.end(), TEntryOrder{}))
        return;
    std::vector<TKeySlot> slots;
    slots.reserve(static_cast<std::size_t>(FEntries.end() - middle));
    for (std::size_t i = FSortedCount; i < FEntries.size(); ++i) {
        TKeySlot slot{{}, i};
        for (std::size_t w = 0; w < slot.Words.size(); ++w)
            slot.Words[w] = PrefixOf(FEntries[i].Row.Key(), w * 8);
        slots.push_back(slot);
    }
    // Stable, so that rows of equal name keep their arrival order.
    std::stable_sort(slots.begin(), slots.end(), [this](const TKeySlot& a, const TKeySlot& b) {
        if (a.Words != b.Words)
            return a.Words < b.Words;
        return TEntryOrder{}(FEntries[a.Position], FEntries[b.Position]);
    });

    std::vector<TEntry> sorted;
    sorted.reserve(slots.size());
    for (const TKeySlot& slot : slots)
        sorted.push_back(std::move(FEntries[slot.Position]));
    std::move(sorted.begin(), sorted.end(), middle);
}

void TRowList::BeforeRowsChange()
{
    if (FBeforeRowsChange)
        FBeforeRowsChange();
}

void TRowList::Changed(TChange change)
{
    ++FRevision;
    if (FListener)
        FListener(change);
}
