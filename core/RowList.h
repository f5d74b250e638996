#pragma once

#include "FileRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The rows behind one file list: always sorted by Name under the locale's
// collation (ties broken by the bytes, so the order is total), any number of
// them selected.
//
// Rows are kept in arrival order until someone looks at the list, then sorted
// in one go, so that filling a list row by row stays linear. A reference
// returned by Row() is valid until the list changes.
class TRowList {
public:
    enum class TChange { Rows, Selection };
    using TListener = std::function<void(TChange)>;

    void Add(TFileRow row);
    void Delete(std::size_t position);
    void DeleteSelected();
    void Clear();

    std::size_t Count() const { return FEntries.size(); }
    bool Empty() const { return FEntries.empty(); }
    const TFileRow& Row(std::size_t position) const;
    std::vector<TFileRow> Rows() const;

    void SetSelected(std::size_t position, bool selected);
    void SelectAll();
    void ClearSelection();
    std::vector<std::size_t> SelectedPositions() const;

    // Exact, byte-wise, case-sensitive.
    bool ContainsName(const std::string& name) const;

    // Adds a copy of each selected row of the other list, in its order, unless
    // this list already holds a row of that name (one added here included).
    void AddSelectedMissingFrom(const TRowList& other);

    // Hears every change of rows or selection.
    void SetListener(TListener listener) { FListener = std::move(listener); }

private:
    struct TEntry {
        std::uint64_t KeyPrefix; // the key's first bytes, for quick comparisons
        std::string Key;         // collation key of Row.Name
        TFileRow Row;
        bool Selected = false;
    };
    struct TEntryOrder;
    struct TKeySlot {
        std::array<std::uint64_t, 4> Words;
        std::size_t Position;
    };

    void Settle() const;
    void SortTail() const;
    void Changed(TChange change);

    mutable std::vector<TEntry> FEntries;
    mutable std::size_t FSortedCount = 0;
    TListener FListener;
};
