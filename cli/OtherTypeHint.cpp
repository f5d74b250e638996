/*
 * Counts the files of the other type across the given folders and words the suggestion to switch
 * to it with -t.
 */
#include "cli/OtherTypeHint.h"

#include "core/OtherTypeFiles.h"
#include "core/PrintableText.h"
#include "cli/SourceRows.h"

#include <cstdint>

std::string OtherTypeHint(const std::vector<std::string>& givenFolders, TImageType type,
                          const std::string& currentFolder)
{
    // Asking for both types leaves no other type to suggest.
    if (type == itLbmPng || givenFolders.empty())
        return {};
    TOtherTypeFiles other;
    for (const std::string& folder : givenFolders) {
        // Looked up by absolute path, while the message shows the folder as given.
        const TOtherTypeFiles found = OtherTypeFiles(AbsolutePath(folder, currentFolder), type);
        other.Type = found.Type;
        other.Count += found.Count;
    }
    if (other.Count == 0)
        return {};
    // Several folders share one sum: 3 files in one and 9 in another read as 12.
    const std::string where = givenFolders.size() == 1 ? PrintableText(givenFolders[0]) : "the folders given";
    return ": no ." + TypeName(type) + " files in " + where + ", but " + std::to_string(other.Count) + " ." +
           TypeName(other.Type) + (other.Count == 1 ? " file" : " files") + ": try -t " +
           TypeName(other.Type);
}
