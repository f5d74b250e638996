#include "core/Collation.h"

#include <clocale>
#include <cstring>

std::string CollationKey(const std::string& text)
{
    // Keys of the usual locales run to about seven bytes a character; the
    // scratch space is reused, so the key handed back is exactly its size.
    thread_local std::string scratch;
    if (scratch.size() < text.size() * 8 + 32)
        scratch.resize(text.size() * 8 + 32);
    std::size_t needed = std::strxfrm(scratch.data(), text.c_str(), scratch.size());
    if (needed >= scratch.size()) {
        scratch.resize(needed + 1);
        needed = std::strxfrm(scratch.data(), text.c_str(), scratch.size());
    }
    return scratch.substr(0, needed);
}

void CollateByBytes()
{
    // The C locale's collation is the bytes' order.
    std::setlocale(LC_COLLATE, "C");
}

bool IsByteCollation()
{
    const char* name = std::setlocale(LC_COLLATE, nullptr);
    return name != nullptr && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}
