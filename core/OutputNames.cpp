#include "core/OutputNames.h"

#include <charconv>

std::string ChunkName(std::int32_t chunkNo)
{
    return "MixImage_" + std::to_string(chunkNo) + ".dat";
}

std::string PartName(const std::string& textName)
{
    // A file name holds 255 bytes at most: the part of a class with a name
    // that long leaves out ".java", so that any name javac takes gets one.
    const std::string part = "." + textName + ".part";
    const std::size_t dot = textName.rfind('.');
    if (part.size() <= 255 || dot == std::string::npos)
        return part;
    return "." + textName.substr(0, dot) + ".part";
}

std::int32_t ChunkNumber(std::string_view name)
{
    constexpr std::string_view prefix = "MixImage_";
    constexpr std::string_view suffix = ".dat";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return 0;
    std::int32_t number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - suffix.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || number < 1)
        return 0;
    // from_chars skips over leading zeros, so "007" parses as 7; only rebuilding the name and
    // comparing it turns such spellings away.
    return ChunkName(number) == name ? number : 0;
}
