/*
 * Turns --files-from lists into file names. Each list is read whole, brought to UTF-8 and only
 * then cut at its separators, so that a UTF-16 list is split at characters and not at single
 * bytes. A list that cannot be read, or UTF-16 cut short, ends in a TUsageError that names the
 * list.
 */
#include "cli/FilesFrom.h"

#include "cli/UsageError.h"
#include "core/Disk.h"
#include "core/Utf16.h"
#include "core/Utf8.h"

#include <iterator>

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleMark = "\xFF\xFE";
constexpr std::string_view Utf16BigMark = "\xFE\xFF";

std::string ListName(const std::string& path)
{
    return path == "-" ? "standard input" : path;
}

// UTF-16 after its mark, as UTF-8; an unpaired surrogate keeps the bytes
// UTF-8 would give it, as a Windows name of one does.
std::string FromUtf16(const std::string& bytes, bool bigEndian, const std::string& list)
{
    // The mark is two bytes itself, so the whole length must be even; this also keeps bytes[i + 1]
    // below within the string.
    if (bytes.size() % 2 != 0)
        throw TUsageError("cannot read '" + list + "' (--files-from): UTF-16 with an odd number of bytes");
    std::wstring units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // After a little-endian mark the bytes 00 AC give (0xAC << 8) | 0x00 = 0xAC00; after a
        // big-endian one AC 00 gives the same unit.
        units += static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return Utf8Name(units);
}

std::string AsUtf8(const std::string& bytes, const std::string& list)
{
    if (bytes.starts_with(Utf8Mark))
        return bytes.substr(Utf8Mark.size());
    // The marks are looked for before the UTF-8 check: FF and FE never occur in valid UTF-8, so a
    // UTF-16 list would otherwise be taken for local text.
    if (bytes.starts_with(Utf16LittleMark) || bytes.starts_with(Utf16BigMark))
        return FromUtf16(bytes, bytes.starts_with(Utf16BigMark), list);
    return IsValidUtf8(bytes) ? bytes : Disk::LocalTextAsUtf8(bytes);
}

std::string ReadAll(const std::string& path)
{
    Disk::THandle file;
    Disk::TStatus status = path == "-" ? Disk::OpenStandardInput(file) : Disk::OpenForReading(path, file);
    std::string bytes;
    char block[65536];
    // Starting got at 1 lets the first read happen; a read that succeeds with 0 bytes is the end
    // of the list.
    for (std::size_t got = 1; status.Ok() && got > 0;) {
        status = Disk::Read(file, block, sizeof block, got);
        bytes.append(block, status.Ok() ? got : 0);
    }
    if (!status.Ok())
        throw TUsageError("cannot read '" + ListName(path) + "' (--files-from): " + status.Reason());
    return bytes;
}

} // namespace

std::vector<std::string> ListedNames(const std::string& bytes, bool nullSeparated, const std::string& list)
{
    const std::string text = AsUtf8(bytes, list);
    const char separator = nullSeparated ? '\0' : '\n';
    std::vector<std::string> names;
    // "a\n\nb" gives "a", then an empty name that is dropped, then "b", which ends at the text's
    // end; start then becomes 5, past the size of 4, and the loop stops.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        std::string name = text.substr(start, end - start);
        // One CR is taken off before the test for an empty name, so that a blank line ending in CR
        // LF is dropped too.
        if (!nullSeparated && name.ends_with('\r'))
            name.pop_back();
        if (!name.empty())
            names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

std::vector<std::string> ReadFilesFrom(const std::string& path, bool nullSeparated)
{
    return ListedNames(ReadAll(path), nullSeparated, ListName(path));
}

// Names keep the order of the lists, and one listed twice stays twice. The first list that cannot
// be read throws, and no names are returned.
std::vector<std::string> ReadFilesFrom(const std::vector<std::string>& paths, bool nullSeparated)
{
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        std::vector<std::string> listed = ReadFilesFrom(path, nullSeparated);
        names.insert(names.end(), std::make_move_iterator(listed.begin()),
                     std::make_move_iterator(listed.end()));
    }
    return names;
}

std::string NoneListedText(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "--files-from " : " and --files-from ") + path;
    return text + (paths.size() == 1 ? " lists none" : " list none");
}
