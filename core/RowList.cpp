#include "RowList.h"

#include "Collation.h"

#include <algorithm>
#include <stdexcept>

namespace {

struct TEntryOrder {
    template <class TEntry>
    bool operator()(const TEntry& a, const TEntry& b) const
    {
        if (const int byKey = a.Key.compare(b.Key); byKey != 0)
            return byKey < 0;
        return a.Row.Name < b.Row.Name;
    }
};

} // namespace

void TRowList::Add(TFileRow row)
{
    ++FNameCount[row.Name];
    std::string key = CollationKey(row.Name);
    FEntries.push_back(TEntry{std::move(key), std::move(row), false});
    Changed(TChange::Rows);
}

void TRowList::Delete(std::size_t position)
{
    Settle();
    Forget(FEntries.at(position).Row.Name);
    FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(position));
    FSortedCount = FEntries.size();
    Changed(TChange::Rows);
}

void TRowList::DeleteSelected()
{
    Settle();
    const auto kept = std::stable_partition(FEntries.begin(), FEntries.end(),
                                            [](const TEntry& e) { return !e.Selected; });
    if (kept == FEntries.end())
        return;
    for (auto it = kept; it != FEntries.end(); ++it)
        Forget(it->Row.Name);
    FEntries.erase(kept, FEntries.end());
    FSortedCount = FEntries.size();
    Changed(TChange::Rows);
}

void TRowList::Clear()
{
    if (FEntries.empty())
        return;
    FEntries.clear();
    FNameCount.clear();
    FSortedCount = 0;
    Changed(TChange::Rows);
}

const TFileRow& TRowList::Row(std::size_t position) const
{
    Settle();
    return FEntries.at(position).Row;
}

std::vector<TFileRow> TRowList::Rows() const
{
    Settle();
    std::vector<TFileRow> rows;
    rows.reserve(FEntries.size());
    for (const TEntry& e : FEntries)
        rows.push_back(e.Row);
    return rows;
}

bool TRowList::IsSelected(std::size_t position) const
{
    Settle();
    return FEntries.at(position).Selected;
}

void TRowList::SetSelected(std::size_t position, bool selected)
{
    Settle();
    TEntry& entry = FEntries.at(position);
    if (entry.Selected == selected)
        return;
    entry.Selected = selected;
    Changed(TChange::Selection);
}

void TRowList::SelectAll()
{
    for (TEntry& e : FEntries)
        e.Selected = true;
    if (!FEntries.empty())
        Changed(TChange::Selection);
}

void TRowList::ClearSelection()
{
    for (TEntry& e : FEntries)
        e.Selected = false;
    if (!FEntries.empty())
        Changed(TChange::Selection);
}

std::vector<std::size_t> TRowList::SelectedPositions() const
{
    Settle();
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Selected)
            positions.push_back(i);
    return positions;
}

std::vector<TFileRow> TRowList::SelectedRows() const
{
    Settle();
    std::vector<TFileRow> rows;
    for (const TEntry& e : FEntries)
        if (e.Selected)
            rows.push_back(e.Row);
    return rows;
}

bool TRowList::ContainsName(const std::string& name) const
{
    return FNameCount.find(name) != FNameCount.end();
}

void TRowList::Settle() const
{
    if (FSortedCount == FEntries.size())
        return;
    const auto middle = FEntries.begin() + static_cast<std::ptrdiff_t>(FSortedCount);
    // Stable, so that rows of equal name keep their arrival order.
    std::stable_sort(middle, FEntries.end(), TEntryOrder{});
    std::inplace_merge(FEntries.begin(), middle, FEntries.end(), TEntryOrder{});
    FSortedCount = FEntries.size();
}

void TRowList::Changed(TChange change)
{
    ++FRevision;
    if (FListener)
        FListener(change);
}

void TRowList::Forget(const std::string& name)
{
    const auto it = FNameCount.find(name);
    if (it != FNameCount.end() && --it->second == 0)
        FNameCount.erase(it);
}
