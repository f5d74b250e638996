#pragma once

#include "core/FileRow.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// One row of a file list, frozen, with the collation key of its name: the
// texts and the key sit in one block of exactly their size, and the folder
// text is shared with the other rows listed from the same folder. Copies
// share the block, so a row held by both lists costs its bytes once; the
// block is never changed, so sharing it cannot be seen from outside.
//
// The count of holders is atomic, so that a list's rows can be let go on
// another thread while another list still shares them.
class TSharedRow {
public:
    TSharedRow(const TFileRow& row, std::string_view key, std::shared_ptr<const std::string> folder);
    TSharedRow(const TSharedRow& other) noexcept;
    TSharedRow(TSharedRow&& other) noexcept : FBlock(other.FBlock) { other.FBlock = nullptr; }
    TSharedRow& operator=(TSharedRow other) noexcept;
    ~TSharedRow();

    std::string_view Name() const;
    std::string_view Size() const;
    std::string_view Date() const;
    const std::string& Folder() const;
    std::string_view Key() const;

    TFileRow ToFileRow() const;
    // Asks the processor to fetch the block, for a walk that will need it soon.
    void Prefetch() const { __builtin_prefetch(FBlock, 1); }
    // An order of rows close to the order in which they were made: that of
    // their blocks in memory.
    bool MadeBefore(const TSharedRow& other) const { return std::less<>{}(FBlock, other.FBlock); }

private:
    struct TBlock;
    TBlock* FBlock;
};
