#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// What a folder holds, one level deep, by name (the raw bytes): "file:" and
// the bytes of a plain file, "folder" for a folder, "link:" and the target of
// a symbolic link. A folder that is not there lists as NoFolder.
using TListing = std::map<std::string, std::string>;
TListing Listing(const std::string& folder);
extern const TListing NoFolder;
// The listing entry of a plain file with these bytes.
std::string FileEntry(std::string_view bytes);
// The same for any bytes that know their data and size (a QByteArray).
template <typename TBytes>
requires requires(const TBytes& bytes)
{
    bytes.data();
    bytes.size();
}
std::string FileEntry(const TBytes& bytes)
{
    return FileEntry(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
}

// The listing with each entry's modification time and mode put in front, and
// the folder's own under ".": rewriting a file with the same bytes, or
// creating and removing one, shows as a change.
TListing StampedListing(const std::string& folder);

// One line per entry, a file told by its size and a checksum, every byte of a
// name that is not printable ASCII escaped: for differences a reader can take in.
std::vector<std::string> Lines(const TListing& listing);
// The lines of entries of after that are new or differ from before; entries
// that went away are not counted.
std::vector<std::string> Touched(const TListing& before, const TListing& after);

// Sets the times of the folder and of everything in it (links themselves, not
// their targets) to a day long past, so that any later write shows in a
// StampedListing however coarse the clock.
void AgeAll(const std::string& folder);
