/*
 * Cuts a loader template into named sections, and each section into literal runs and field names.
 * The cutting is done once, in the constructors, and the pieces are copies, so the template text
 * need not outlive them. Section then finds a part by name for the caller to render.
 */
#include "core/JavaTemplate.h"

#include <stdexcept>

// "x${a}y" gives the pieces ("x", "a") and ("y", ""). A "${" with no "}" after it leaves the rest
// as literal text.
TTemplateSection::TTemplateSection(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find("${", at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            FPieces.push_back({std::string(text.substr(at)), {}});
            return;
        }
        FPieces.push_back(
            {std::string(text.substr(at, open - at)), std::string(text.substr(open + 2, close - open - 2))});
        at = close + 1;
    }
}

TJavaTemplate::TJavaTemplate(std::string_view text)
{
    constexpr std::string_view Marker = "@@ ";
    std::size_t at = text.starts_with(Marker) ? 0 : text.find("\n@@ ");
    while (at != std::string_view::npos) {
        // A marker found by its line feed is entered one character further on.
        at += text[at] == '\n' ? 1 : 0;
        const std::size_t nameEnd = text.find('\n', at);
        const std::string name(text.substr(at + Marker.size(), nameEnd - at - Marker.size()));
        const std::size_t start = nameEnd == std::string_view::npos ? text.size() : nameEnd + 1;
        // The search starts at the line feed that ends the marker line, as the next marker may
        // follow at once. The section is then empty.
        const std::size_t next = text.find("\n@@ ", start - 1);
        // The line feed before the next marker still belongs to this section.
        const std::size_t end = next == std::string_view::npos ? text.size() : next + 1;
        FSections.emplace_back(name, TTemplateSection(text.substr(start, end - start)));
        at = next;
    }
}

const TTemplateSection& TJavaTemplate::Section(std::string_view name) const
{
    for (const auto& [sectionName, section] : FSections)
        if (sectionName == name)
            return section;
    throw std::logic_error("the loader template has no section '" + std::string(name) + "'");
}

void UnknownTemplateField(std::string_view name)
{
    throw std::logic_error("the loader template's field '" + std::string(name) + "' is filled by no one");
}
