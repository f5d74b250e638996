#pragma once

#include <map>
#include <string>

// What a folder holds, one level deep, by name: "file:" and the bytes of a
// plain file, "folder" for a folder, "link:" and the target of a symbolic link.
using TListing = std::map<std::string, std::string>;
TListing Listing(const std::string& folder);

// The listing with each entry's modification time and mode added, and the
// folder's own under ".": rewriting a file with the same bytes, or creating
// and removing one, shows as a change.
TListing StampedListing(const std::string& folder);

// Sets the times of the folder and of everything in it (links themselves, not
// their targets) to a day long past, so that any later write shows in a
// StampedListing however coarse the clock.
void AgeAll(const std::string& folder);
