#pragma once

#include "core/FileRow.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The files a run packs, in packing order: all a run reads of each row is
// its name and its folder. A caller with many rows keeps them in whatever
// form is leanest for it and lends them through this.
class TRunRows {
public:
    virtual ~TRunRows() = default;
    virtual std::size_t Count() const = 0;
    virtual std::string_view Name(std::size_t position) const = 0;
    // The full path of the folder the file was listed from.
    virtual const std::string& Folder(std::size_t position) const = 0;
};

// File-list rows lent to a run.
class TFileRowRuns final : public TRunRows {
public:
    explicit TFileRowRuns(const std::vector<TFileRow>& rows) : FRows(rows) {}
    std::size_t Count() const override { return FRows.size(); }
    std::string_view Name(std::size_t position) const override { return FRows[position].Name; }
    const std::string& Folder(std::size_t position) const override { return FRows[position].Folder; }

private:
    const std::vector<TFileRow>& FRows;
};
