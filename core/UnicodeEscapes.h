#pragma once

#include <string>
#include <string_view>

// A piece of Java source as javac reads it after its first step, which turns
// every \uXXXX escape (any number of u's, four hex digits, its backslash not
// itself escaped by one before it) into the character it stands for. The
// text stays a view of the source when it holds no backslash: nothing is
// copied for a name that needs no translation.
class TUnicodeEscapes {
public:
    explicit TUnicodeEscapes(std::string_view source);

    // UTF-8. An escape javac refuses (too few hex digits, a surrogate
    // without its partner) stays as written, backslash and all.
    std::string_view Text() const { return FTranslated ? std::string_view(FText) : FSource; }
    // Whether at least one escape was translated.
    bool Translated() const { return FTranslated; }

private:
    std::string_view FSource;
    std::string FText;
    bool FTranslated = false;
};
