#pragma once

#include "core/PiecedText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A growing text with numbers in it that are known only later, such as a
// chunk's length in the lines that open it: each goes in when the text is
// written out. The text is held in pieces (PiecedText.h): a loader for a
// million images runs to tens of megabytes.
class TSlottedText {
public:
    using TSink = std::function<void(const char* bytes, std::size_t size)>;

    void Clear();
    void Append(std::string_view text) { FText.Append(text); }
    // A number to come, named by its key.
    void AppendSlot(std::int32_t key);
    // The number of the latest slot with this key.
    void Fill(std::int32_t key, std::int64_t value);

    void WriteTo(const TSink& sink) const;
    std::size_t Size() const { return FText.Size() + FSlots.size() * 8; }

private:
    struct TSlot {
        std::int32_t Key;
        std::size_t At;
        std::int64_t Value;
    };

    TPiecedText FText;
    std::vector<TSlot> FSlots; // in the order of At
};
