#include "JavaWarnings.h"

#include "JavaNames.h"
#include "LoaderCodeSize.h"
#include "LoaderText.h"
#include "OutputNames.h"
#include "Path.h"

#include <limits>

namespace {

constexpr std::int64_t JavaIntMax = std::numeric_limits<std::int32_t>::max();

std::vector<std::string> FileNames(const std::vector<TFileRow>& rows)
{
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const TFileRow& row : rows)
        names.push_back(row.Name);
    return names;
}

// Why two different names declare the same variable.
std::string SameVariableReason(const std::string& base, const std::string& otherBase)
{
    if (base == otherBase)
        return {};
    if (HasUnicodeEscape(base) || HasUnicodeEscape(otherBase))
        return ": javac reads each \\uXXXX in a name as the character it stands for";
    return ": javac reads the names without their invisible characters";
}

void WarnDeclaration(const std::vector<TFileRow>& rows, std::size_t i, const TDeclarationTrouble& trouble,
                     std::vector<std::string>& warnings)
{
    const std::string path = JoinPath(rows[i].Folder, rows[i].Name);
    const std::string base = BaseName(rows[i].Name);
    if (trouble.NotIdentifier) {
        std::string warning = path + ": 'img" + base + "' is not a valid Java identifier";
        if (HasUnicodeEscape(base))
            warning += " (javac reads it as 'img" + JavacReading(base) + "')";
        warnings.push_back(warning);
    }
    if (!trouble.SameAs || *trouble.SameAs > i)
        return;
    const TFileRow& first = rows[*trouble.SameAs];
    warnings.push_back(path + " and " + JoinPath(first.Folder, first.Name) + " both declare 'img" +
                       JavacSpelling(base) + "'" + SameVariableReason(base, BaseName(first.Name)));
}

void WarnNumbers(const std::string& path, const TPlacement& placed, std::vector<std::string>& warnings)
{
    const std::string chunk = ChunkName(placed.Chunk);
    if (placed.Offset > JavaIntMax)
        warnings.push_back(path + ": offset " + std::to_string(placed.Offset) + " in " + chunk +
                           " does not fit a Java int");
    if (placed.Length > JavaIntMax)
        warnings.push_back(path + ": length " + std::to_string(placed.Length) + " in " + chunk +
                           " does not fit a Java int");
    // The chunk's own length sizes its array; say so at the file that takes
    // it past, unless that file's own length already did.
    const std::int64_t end = placed.Offset + placed.Length;
    if (end > JavaIntMax && placed.Offset <= JavaIntMax && placed.Length <= JavaIntMax)
        warnings.push_back(path + ": " + chunk + " grows to " + std::to_string(end) +
                           " bytes with this file, which does not fit a Java int");
}

} // namespace

std::vector<std::string> JavaWarnings(const std::vector<TFileRow>& rows, const TChunkPlan& plan,
                                      const std::string& loaderName, TLoaderLayout layout)
{
    std::vector<std::string> warnings;
    const std::vector<TDeclarationTrouble> troubles = DeclarationTroubles(FileNames(rows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        WarnDeclaration(rows, i, troubles[i], warnings);
        WarnNumbers(JoinPath(rows[i].Folder, rows[i].Name), plan.Files[i], warnings);
    }

    const auto images = static_cast<std::int64_t>(rows.size());
    const auto chunks = static_cast<std::int64_t>(plan.ChunkLengths.size());
    const std::int64_t most = MaxLoaderImages(plan, layout);
    if (images <= most)
        return warnings;
    std::string warning = loaderName + ": " + std::to_string(images) +
                          " images are too many for one Java method: javac stops with \"code too large\" above " +
                          std::to_string(most) + " images in " + std::to_string(chunks) +
                          (chunks == 1 ? " chunk" : " chunks");
    if (layout == TLoaderLayout::Fragment) {
        const std::int64_t asFields = MaxLoaderImages(plan, TLoaderLayout::FragmentFields);
        warning += asFields >= images ? " (all of them fit with the declarations moved out to fields)"
                                      : " (above " + std::to_string(asFields) +
                                            " with the declarations moved out to fields)";
    }
    warnings.push_back(warning);
    return warnings;
}

std::string EncodingNotice(const std::vector<TFileRow>& packed, const std::string& loaderName)
{
    for (const TFileRow& row : packed) {
        const std::string base = BaseName(row.Name);
        // A name that is no identifier at all has had its warning.
        if (!IsAscii(base) && DeclaresIdentifier(base))
            return loaderName +
                   " declares names that are not ASCII: compile it with 'javac -encoding UTF-8'";
    }
    return {};
}
