#include "Collation.h"

#include <cstring>

std::string CollationKey(const std::string& text)
{
    std::string key(text.size() * 4 + 16, '\0');
    std::size_t needed = std::strxfrm(key.data(), text.c_str(), key.size());
    if (needed >= key.size()) {
        key.assign(needed + 1, '\0');
        needed = std::strxfrm(key.data(), text.c_str(), key.size());
    }
    key.resize(needed);
    return key;
}
