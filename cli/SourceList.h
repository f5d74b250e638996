#pragma once

#include "core/RunRows.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The files glimpak-pack packs, held lean, for a build may name a folder of
// a million: each row is its name's place, its folder's number and its size
// as listed; the names lie end to end in large blocks, each folder's text
// is held once.
class TSourceList final : public TRunRows {
public:
    std::size_t Count() const override { return FRows.size(); }
    bool Empty() const { return FRows.empty(); }
    std::string_view Name(std::size_t position) const override;
    const std::string& Folder(std::size_t position) const override;
    // The file's size in bytes when it was listed, or UnlistedSize.
    std::int64_t Size(std::size_t position) const { return FRows[position].Size; }
    std::vector<std::int64_t> Sizes() const;
    std::string Path(std::size_t position) const;

    // Rows are added to the folder last begun.
    void BeginFolder(const std::string& folder);
    void Add(std::string_view name, std::int64_t size);
    // Drops the rows from the position on for which the test holds.
    void DropFrom(std::size_t first, const std::function<bool(std::size_t position)>& drop);
    // Puts the rows in the order of the window's lists: by the locale's
    // collation of the names, then by their bytes.
    void Sort();
    // The positions in that order, of the rows from the position on.
    std::vector<std::size_t> SortedPositions(std::size_t first) const;

private:
    struct TRow {
        const char* Name;
        std::uint32_t NameLength;
        std::uint32_t Folder;
        std::int64_t Size;
    };
    // The names' bytes, never moved once written.
    class TBlocks {
    public:
        const char* Keep(std::string_view text);

    private:
        std::vector<std::unique_ptr<char[]>> FBlocks;
        std::size_t FFree = 0;
        char* FNext = nullptr;
    };

    // The collation key of each row from first on, made on several threads
    // for a long list; each thread keeps its keys' bytes in a block of its own.
    std::vector<std::string_view> CollationKeys(std::size_t first, std::vector<TBlocks>& kept) const;

    std::vector<TRow> FRows;
    std::deque<std::string> FFolders;
    TBlocks FNames;
};
