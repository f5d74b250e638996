/*
 * Keeps text with numbers filled in later: a slot remembers the text size when it was made, and
 * WriteTo puts its value there, between the pieces.
 */
#include "core/SlottedText.h"

void TSlottedText::Clear()
{
    FText.Clear();
    FSlots.clear();
}

void TSlottedText::AppendSlot(std::int32_t key)
{
    FSlots.push_back({key, FText.Size(), 0});
}

// An unknown key changes nothing; a slot never filled is written as 0.
void TSlottedText::Fill(std::int32_t key, std::int64_t value)
{
    // The slot to fill is nearly always the last one made.
    for (auto slot = FSlots.rbegin(); slot != FSlots.rend(); ++slot)
        if (slot->Key == key) {
            slot->Value = value;
            return;
        }
}

void TSlottedText::WriteTo(const TSink& sink) const
{
    std::size_t written = 0;
    for (const TSlot& slot : FSlots) {
        FText.WriteRange(written, slot.At, sink);
        const std::string value = std::to_string(slot.Value);
        sink(value.data(), value.size());
        written = slot.At;
    }
    FText.WriteRange(written, FText.Size(), sink);
}
