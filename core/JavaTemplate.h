#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One part of a loader's template: literal text with ${NAME} fields in it.
class TTemplateSection {
public:
    explicit TTemplateSection(std::string_view text);

    // Hands text(std::string_view) each literal run and field(std::string_view)
    // each field's name, in order: the caller writes the field's value.
    template <typename TText, typename TField> void Render(const TText& text, const TField& field) const
    {
        for (const TPiece& piece : FPieces) {
            if (!piece.Literal.empty())
                text(std::string_view(piece.Literal));
            if (!piece.Field.empty())
                field(std::string_view(piece.Field));
        }
    }

private:
    struct TPiece {
        std::string Literal;
        std::string Field; // empty after the last literal
    };
    std::vector<TPiece> FPieces;
};

// A loader's source as its template file (core/templates/*.java.in) gives
// it, built into the program: a line "@@ NAME" begins the section NAME,
// which runs, line feeds and all, to the next such line or the end. Lines
// before the first section are the file's own comments.
class TJavaTemplate {
public:
    explicit TJavaTemplate(std::string_view text);

    // Throws std::logic_error for a section the template lacks: a fault of
    // the build, not of a run.
    const TTemplateSection& Section(std::string_view name) const;

private:
    std::vector<std::pair<std::string, TTemplateSection>> FSections;
};

// A field the form does not fill: throws std::logic_error naming it.
[[noreturn]] void UnknownTemplateField(std::string_view name);
