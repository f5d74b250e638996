/*
 * Gives tests temporary folders, whole-file reading and writing, generated bytes, views of a row
 * list, and a pinned locale and time zone. Paths travel as UTF-8 strings and pass through FsPath
 * before the standard library touches the disk. A TTempDir owns its folder for as long as the
 * object lives. PinLocale and PinTimeZone change the environment of the whole process, and nothing
 * here puts it back.
 */
#include "testsupport/TestSupport.h"

#include "core/RowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifdef _WIN32
// Windows's C library has no mkdtemp; a folder made anew under a random name
// is as good.
TTempDir::TTempDir()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("glimpak-test-" + std::to_string(random()));
        // False means that the name is already taken, so another number is drawn; other errors
        // throw from here.
        if (std::filesystem::create_directory(path)) {
            const std::u8string utf8 = path.u8string();
            FPath.assign(utf8.begin(), utf8.end());
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

namespace {

void SetVariable(const char* name, const std::string& value)
{
    _putenv_s(name, value.c_str());
}

} // namespace
#else
TTempDir::TTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "glimpak-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and it
    // creates the folder for its owner alone.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

namespace {

void SetVariable(const char* name, const std::string& value)
{
    setenv(name, value.c_str(), 1);
}

} // namespace
#endif

TTempDir::~TTempDir()
{
    // Each file system call below takes this error code, so that a failed clean-up does not throw
    // out of the destructor.
    std::error_code ignored;
    // Tests take permissions away from folders, this one included; give
    // them back first.
    std::filesystem::permissions(FsPath(FPath), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (auto it = std::filesystem::recursive_directory_iterator(FsPath(FPath), ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // The iterator enters a folder only when it is incremented, so the rights given here come
        // in time for that step. Links are left out because permissions would follow them to a
        // folder that may lie elsewhere.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(FsPath(FPath), ignored);
}

std::filesystem::path FsPath(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::string NullDevice()
{
#ifdef _WIN32
    return "NUL";
#else
    return "/dev/null";
#endif
}

void MakeFolder(const std::string& path)
{
    std::filesystem::create_directory(FsPath(path));
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool Exists(const std::string& path)
{
    std::error_code ignored;
    // The status is that of a link itself, so a link whose target is gone still counts as
    // existing.
    return std::filesystem::exists(std::filesystem::symlink_status(FsPath(path), ignored));
}

// Starts at 31 times the seed and steps by 7, modulo 256: seed 1 gives 31, 38, 45. The sequence
// repeats after 256 bytes, and seeds 256 apart give the same bytes.
std::string Pattern(std::size_t length, unsigned seed)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed * 31) & 0xFF);
    return bytes;
}

std::vector<std::string> Names(TRowList& list)
{
    std::vector<std::string> names;
    for (const TFileRow& row : list.Rows())
        names.push_back(row.Name);
    return names;
}

std::vector<TFileRow> SelectedRows(TRowList& list)
{
    std::vector<TFileRow> rows;
    for (const std::size_t position : list.SelectedPositions())
        rows.push_back(list.Row(position));
    return rows;
}

bool IsSelected(TRowList& list, std::size_t position)
{
    const std::vector<std::size_t> selected = list.SelectedPositions();
    return std::find(selected.begin(), selected.end(), position) != selected.end();
}

std::string TestLocaleDir()
{
    const char* copy = std::getenv("GLIMPAK_LOCALE_DIR");
    return copy != nullptr && *copy != '\0' ? copy : GLIMPAK_LOCALE_DIR;
}

#ifdef _WIN32
// The packing order follows the user's locale there, or byte order when
// LC_ALL names C; the C library has no locales to switch to.
void PinLocale(const std::string& name)
{
    SetVariable("LC_ALL", name);
}
#else
void PinLocale(const std::string& name)
{
    SetVariable("LOCPATH", TestLocaleDir());
    // LOCPATH has to be set before this call, which searches it. When the assertion fails it
    // leaves only this function, so the calling test runs on.
    const char* set = std::setlocale(LC_ALL, name.c_str());
    ASSERT_NE(set, nullptr) << "test locale " << name << " is missing from " << TestLocaleDir();
}
#endif

void PinTimeZone(const std::string& tz)
{
    SetVariable("TZ", tz);
    tzset();
}

std::string PngHead(std::uint32_t width, std::uint32_t height)
{
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // The high byte goes first, as PNG wants it: a width of 300 becomes 00 00 01 2C.
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            head += static_cast<char>((value >> shift) & 0xFF);
    head += std::string("\x08\x06\0\0\0crc!", 9);
    return head;
}
