#pragma once

#include "core/Path.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TFileRow;
class TRowList;

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& name) const { return JoinPath(FPath, name); }

private:
    std::string FPath;
};

// A UTF-8 path as the standard library's file functions take it (on Windows
// a plain string would be read in the ANSI code page).
std::filesystem::path FsPath(const std::string& path);
// The path's UTF-8 bytes (on Linux the bytes as they are).
std::string Utf8(const std::filesystem::path& path);
// The device that reads as empty and swallows writes: /dev/null, or NUL.
std::string NullDevice();
void MakeFolder(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// Bytes 0, 1, 2, ... of the given length, offset by seed, so that files differ.
std::string Pattern(std::size_t length, unsigned seed);
// The first 33 bytes of a PNG of that size: its signature and IHDR chunk
// (8-bit RGBA, not interlaced; the CRC is not computed).
std::string PngHead(std::uint32_t width, std::uint32_t height);

// The names of the list's rows, in the list's order.
std::vector<std::string> Names(TRowList& list);
// The selected rows, in the list's order, and whether one row is selected.
std::vector<TFileRow> SelectedRows(TRowList& list);
bool IsSelected(TRowList& list, std::size_t position);

// The folder of the locales compiled for the tests: the build tree's, or the
// copy that GLIMPAK_LOCALE_DIR in the environment names (a test run as
// another user may not reach the build tree).
std::string TestLocaleDir();
// Switches the C library (and the collation, number and time formats the
// engine uses) to one of the locales compiled for the tests; fails the
// calling test when it is not there.
void PinLocale(const std::string& name);
// Sets the local time zone for the test.
void PinTimeZone(const std::string& tz);
