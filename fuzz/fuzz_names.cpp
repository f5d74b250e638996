// The extension key and the base name, checked against what they must be.
#include "core/FolderScan.h"
#include "core/LoaderText.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Takes arbitrary bytes as a file name and aborts, which the fuzzer records as a crash, whenever
// ExtensionKey, TypeAccepts or BaseName breaks a rule worked out here. The key is taken after the
// last dot and the base before the first, so 'a.b.JPEG' must give 'jpe' and 'a'.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);

    const std::string key = ExtensionKey(name);
    const std::size_t lastDot = name.rfind('.');
    const std::string tail = lastDot == std::string::npos ? name : name.substr(lastDot + 1);
    Check(key.size() == std::min<std::size_t>(3, tail.size()));
    Check(key == Lower(tail.substr(0, key.size())));
    Check(TypeAccepts(itLbmPng, name) == (TypeAccepts(itLbm, name) || TypeAccepts(itPng, name)));
    Check(!(TypeAccepts(itLbm, name) && TypeAccepts(itPng, name)));

    const std::string base = BaseName(name);
    const std::size_t firstDot = name.find('.');
    Check(base.find('.') == std::string::npos);
    Check(name.compare(0, base.size(), base) == 0);
    // With the two checks above, this forces the base to end exactly at the first dot; a name
    // without a dot must give an empty base.
    Check(firstDot == std::string::npos ? base.empty() : name[base.size()] == '.');
    return 0;
}
