/*
 * Decides whether a file name passes a type filter by comparing its lower-cased three-character
 * key with the types the filter lets in.
 */
#include "core/ImageType.h"

#include <cctype>

std::string ExtensionKey(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t start = dot == std::string::npos ? 0 : dot + 1;
    // A name ending in a dot makes start equal the length, which substr accepts: the key is then
    // empty.
    std::string key = fileName.substr(start, 3);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool TypeAccepts(TImageType type, const std::string& fileName)
{
    const std::string key = ExtensionKey(fileName);
    switch (type) {
    case itLbm:
        return key == "lbm";
    case itPng:
        return key == "png";
    case itLbmPng:
        return key == "lbm" || key == "png";
    }
    return false;
}
