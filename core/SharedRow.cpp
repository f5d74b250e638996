/*
 * Holds a row as a counted pointer to one allocation: a header, then the text bytes without
 * terminators. The constructor writes the texts in a fixed order, and the readers find each by
 * adding up the lengths before it. Copies add a holder and the last one to go frees the block. A
 * moved-from row has no block, so it may only be assigned to or destroyed.
 */
#include "core/SharedRow.h"

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>

// The header; the name, size, date and key bytes follow it in that order.
struct TSharedRow::TBlock {
    std::atomic<std::size_t> Holders;
    std::shared_ptr<const std::string> Folder;
    std::uint32_t NameLength;
    std::uint32_t SizeLength;
    std::uint32_t DateLength;
    std::uint32_t KeyLength;

    const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

std::uint32_t Length(std::size_t length)
{
    // A length cut to 32 bits would misplace the texts after it.
    if (length > UINT32_MAX)
        throw std::length_error("row text too long");
    return static_cast<std::uint32_t>(length);
}

} // namespace

TSharedRow::TSharedRow(const TFileRow& row, std::string_view key, std::shared_ptr<const std::string> folder)
{
    // Name "a.lbm", size "1K", no date and a 6-byte key take 13 bytes; the key starts at 7.
    const std::size_t bytes = row.Name.size() + row.Size.size() + row.Date.size() + key.size();
    void* memory = ::operator new(sizeof(TBlock) + bytes);
    FBlock = new (memory) TBlock{1,
                                 std::move(folder),
                                 Length(row.Name.size()),
                                 Length(row.Size.size()),
                                 Length(row.Date.size()),
                                 Length(key.size())};
    char* out = FBlock->Bytes();
    for (const std::string_view text :
         {std::string_view(row.Name), std::string_view(row.Size), std::string_view(row.Date), key}) {
        // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
}

TSharedRow::TSharedRow(const TSharedRow& other) noexcept : FBlock(other.FBlock)
{
    if (FBlock != nullptr)
        FBlock->Holders.fetch_add(1, std::memory_order_relaxed);
}

// The parameter already holds its own share, so self-assignment works; the old block goes with it.
TSharedRow& TSharedRow::operator=(TSharedRow other) noexcept
{
    std::swap(FBlock, other.FBlock);
    return *this;
}

TSharedRow::~TSharedRow()
{
    // fetch_sub gives the count before: above 1, others still hold the block.
    if (FBlock == nullptr || FBlock->Holders.fetch_sub(1, std::memory_order_acq_rel) > 1)
        return;
    // Placement new needs the destructor called by hand; it releases the folder.
    FBlock->~TBlock();
    ::operator delete(FBlock);
}

std::string_view TSharedRow::Name() const
{
    return {FBlock->Bytes(), FBlock->NameLength};
}

std::string_view TSharedRow::Size() const
{
    return {FBlock->Bytes() + FBlock->NameLength, FBlock->SizeLength};
}

std::string_view TSharedRow::Date() const
{
    return {FBlock->Bytes() + FBlock->NameLength + FBlock->SizeLength, FBlock->DateLength};
}

std::string_view TSharedRow::Key() const
{
    return {FBlock->Bytes() + FBlock->NameLength + FBlock->SizeLength + FBlock->DateLength,
            FBlock->KeyLength};
}

const std::string& TSharedRow::Folder() const
{
    return *FBlock->Folder;
}

TFileRow TSharedRow::ToFileRow() const
{
    return TFileRow{std::string(Name()), std::string(Size()), std::string(Date()), Folder()};
}
