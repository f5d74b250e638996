/*
 * Puts the engine's checks on a list of files into words, giving each file its own list of
 * findings at its index in the input. The name checks come first and take all names together,
 * since a clash shows only against the other names. Each file's head is then read, and its image
 * findings go before the name findings, its size finding after them.
 */
#include "core/FileFindings.h"

#include "core/Error.h"
#include "core/ImageFindings.h"
#include "core/ImageHeads.h"
#include "core/JavaNames.h"
#include "core/LoaderText.h"

std::string NotIdentifierText(const std::string& base)
{
    std::string text = "'img" + base + "' is not a valid Java identifier";
    if (HasUnicodeEscape(base))
        text += " (javac reads it as 'img" + JavacReading(base) + "')";
    return text;
}

std::vector<std::vector<TFinding>> JavaNameFindings(const std::vector<std::string>& fileNames)
{
    std::vector<std::vector<TFinding>> findings(fileNames.size());
    // The views point into fileNames, which outlives the call; the result is read by the same
    // index.
    const std::vector<TDeclarationTrouble> troubles = DeclarationTroubles(
        std::vector<std::string_view>(fileNames.begin(), fileNames.end()));
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        const std::string base = BaseName(fileNames[i]);
        if (troubles[i].NotIdentifier)
            findings[i].push_back({TFinding::TLevel::Warning, NotIdentifierText(base)});
        // Apart from the check above, so one name can earn both warnings. SameAs is an index into
        // fileNames: fine.png and fine.lbm each name the other.
        if (troubles[i].SameAs)
            findings[i].push_back({TFinding::TLevel::Warning, "declares 'img" + JavacSpelling(base) +
                                                                  "', as " + fileNames[*troubles[i].SameAs] +
                                                                  " does too"});
    }
    return findings;
}

std::vector<std::vector<TFinding>> FileFindings(const std::vector<TFileRow>& rows, std::int64_t chunkLimit)
{
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const TFileRow& row : rows)
        names.push_back(row.Name);
    std::vector<std::vector<TFinding>> findings = JavaNameFindings(names);
    TImageHeads heads;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<TFinding>& found = findings[i];
        try {
            const TImageHead head = heads.Read(rows[i].Folder, rows[i].Name);
            const std::vector<TFinding> image = ImageFindings(rows[i].Name, head.Size, head.Bytes);
            found.insert(found.begin(), image.begin(), image.end());
            // Zero still counts as a limit; only a negative one turns the check off.
            if (chunkLimit >= 0)
                if (const std::optional<TFinding> oversize = OversizeFinding(head.Size, chunkLimit))
                    found.push_back(*oversize);
        } catch (const TGlimpakError& e) {
            // The name findings stay behind this warning, as they need no bytes, and the loop goes
            // on with the next file.
            found.insert(found.begin(),
                         {TFinding::TLevel::Warning,
                          "cannot be read" + (e.Reason().empty() ? std::string() : ": " + e.Reason())});
        }
    }
    return findings;
}
