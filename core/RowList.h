#pragma once

#include "core/FileRow.h"
#include "core/SharedRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// The rows behind one file list: always sorted by Name under the locale's
// collation (ties broken by the bytes, so the order is total), any number of
// them selected.
//
// Rows are kept in arrival order until someone looks at the list, then sorted
// in one go, so that filling a list row by row stays linear. Rows are stored
// frozen and shared: a row copied into another list shares its bytes with
// the original, and rows added one after another from the same folder share
// one folder text. Row() and the other readers hand out copies.
class TRowList {
public:
    enum class TChange { Rows, Selection };
    using TListener = std::function<void(TChange)>;

    TRowList();
    ~TRowList();
    TRowList(const TRowList&) = delete;
    TRowList& operator=(const TRowList&) = delete;

    void Add(TFileRow row);
    void Delete(std::size_t position);
    void DeleteSelected();
    void Clear();

    std::size_t Count() const { return FEntries.size(); }
    bool Empty() const { return FEntries.empty(); }
    // The readers in order put the rows that came since in order first.
    TFileRow Row(std::size_t position);
    std::vector<TFileRow> Rows();

    // Puts the rows that arrived since the last look in order now.
    void Settle();
    // The rows as they stood when last put in order, without sorting in those
    // that came since: what a view shows between two catch-ups, at no cost.
    std::size_t SettledCount() const { return FSortedCount; }
    const TSharedRow& SettledRow(std::size_t position) const { return FEntries.at(position).Row; }

    void SetSelected(std::size_t position, bool selected);
    // The same for a settled row: the position is one of the rows as last put
    // in order, as a view shows them, whatever came in since.
    void SetSettledSelected(std::size_t position, bool selected);
    void SelectAll();
    std::vector<std::size_t> SelectedPositions();
    // The selected rows' names, and the rows of such names selected, in one
    // change: a list filled afresh keeps the selection its rows had.
    std::unordered_set<std::string> SelectedNames();
    void SelectNamed(const std::unordered_set<std::string>& names);

    // Exact, byte-wise, case-sensitive.
    bool ContainsName(const std::string& name);

    // Adds each selected row of the other list, in its order, unless this
    // list already holds a row of that name (one added here included).
    void AddSelectedMissingFrom(TRowList& other);
    // The same, a slice at a time, so that a window can go on between two:
    // AddSomeMissing looks at the next candidates of the other list and says
    // whether the other list's rows are all looked at. Until then the rows
    // added are not settled (SettledCount stays) and no change is heard;
    // anything that changes either list, or reads this one in order,
    // finishes the adding at once first, so that every result is the one
    // AddSelectedMissingFrom would have given.
    void StartAddingSelectedMissingFrom(TRowList& other);
    bool AddSomeMissing(std::size_t candidates);
    bool Adding() const { return FAdding != nullptr; }

    // Bumped by every change of rows or selection (one call that adds many
    // rows is one change). The one listener belongs to the list's view; the
    // count lets anyone else tell how often the list changed.
    std::uint64_t Revision() const { return FRevision; }
    // Hears every change of rows or selection.
    void SetListener(TListener listener) { FListener = std::move(listener); }
    // Hears, before it happens, every change that moves rows, adds or lets
    // go of them (not a selection), so that whoever reads the settled rows
    // on another thread can stop first.
    void SetBeforeRowsChange(std::function<void()> hook) { FBeforeRowsChange = std::move(hook); }

private:
    // The key's first bytes, kept beside the row so that most comparisons
    // need not read the key itself from memory far away: 24 bytes of a key
    // cover the first 15 to 20 characters of a name.
    using TKeyPrefix = std::array<std::uint64_t, 3>;
    struct TEntry {
        TKeyPrefix KeyPrefix;
        TSharedRow Row;
        bool Selected = false;
    };
    struct TEntryOrder;
    struct TKeySlot {
        std::array<std::uint64_t, 4> Words;
        std::size_t Position;
    };

    void SortTail();
    void MergeTail();
    struct TAdding;
    void Changed(TChange change);
    void BeforeRowsChange();
    bool WalkOn(std::size_t candidates);
    void FinishAdding();
    void FinishReaders();

    std::vector<TEntry> FEntries;
    std::size_t FSortedCount = 0;
    // The folder of the last row added, shared with the next when it is the same.
    std::shared_ptr<const std::string> FLastFolder;
    std::uint64_t FRevision = 0;
    TListener FListener;
    // The handshake of an adding, held by both lists: in the list adding, its
    // walk along the list it adds from; in that list, the list adding from it,
    // so that a change of its rows first lets the adding take the rest. A
    // list is adding, or being added from, or neither; only the list's own
    // changing methods start, advance or end either.
    std::unique_ptr<TAdding> FAdding;
    TRowList* FAddingInto = nullptr;
    std::function<void()> FBeforeRowsChange;
};
