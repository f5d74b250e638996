#pragma once

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

// One image line of a loader text, read back.
struct TCut {
    std::string Base;
    int Chunk;
    std::int64_t Offset;
    std::int64_t Length;
};

// The image lines of a loader text (CR LF line ends), in order. A base name
// may hold anything but a tab, line breaks included.
inline std::vector<TCut> Cuts(const std::string& text)
{
    static const std::regex line(
        R"(\timg([^\t]*?) = Image\.createImage\(ByteImage_(\d+), (\d+), (\d+)\);\r\n)");
    std::vector<TCut> cuts;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
        cuts.push_back({(*it)[1], std::stoi((*it)[2]), std::stoll((*it)[3]), std::stoll((*it)[4])});
    return cuts;
}
