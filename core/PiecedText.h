#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// A long text built by appending, held in pieces that grow with it up to a
// fixed size: growing it never copies what is written, nor holds it twice
// for a moment, as one string growing to tens of megabytes would, and a short
// text takes little.
class TPiecedText {
public:
    using TSink = std::function<void(const char* bytes, std::size_t size)>;

    void Append(std::string_view text);
    void Clear();
    std::size_t Size() const { return FSize; }
    // The bytes from one offset to another, piece by piece.
    void WriteRange(std::size_t from, std::size_t to, const TSink& sink) const;

private:
    struct TPiece {
        std::unique_ptr<char[]> Bytes;
        std::size_t Start;
        std::size_t Capacity;
    };
    std::vector<TPiece> FPieces;
    std::size_t FSize = 0;
};
