// The packing order on Windows: the user locale's string comparison, as
// CompareStringEx makes it, through the sort keys LCMapStringEx gives for
// it; byte order under the C locale, as on every system.
#include "core/Collation.h"

#include "core/Utf16.h"

#include <windows.h>

#include <clocale>
#include <cstring>

bool IsByteCollation()
{
    const char* collate = std::setlocale(LC_COLLATE, nullptr);
    return collate == nullptr || std::strcmp(collate, "C") == 0;
}

std::string CollationKey(const std::string& text)
{
    if (IsByteCollation())
        return text;
    const std::wstring wide = Utf16Name(text);
    const int length = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY, wide.c_str(),
                                     static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr, 0);
    std::string key(static_cast<std::size_t>(length), '\0');
    LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY, wide.c_str(), static_cast<int>(wide.size()),
                  reinterpret_cast<wchar_t*>(key.data()), length, nullptr, nullptr, 0);
    // The key ends in a zero byte, which no comparison needs.
    if (!key.empty() && key.back() == '\0')
        key.pop_back();
    return key;
}

void CollateByBytes()
{
    // The C locale's collation is the bytes' order, here as everywhere.
    std::setlocale(LC_COLLATE, "C");
}
