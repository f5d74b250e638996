#include "JavaWarnings.h"

#include "JavaNames.h"
#include "LoaderCodeSize.h"
#include "LoaderText.h"
#include "OutputNames.h"
#include "Path.h"

#include <limits>

namespace {

constexpr std::int64_t JavaIntMax = std::numeric_limits<std::int32_t>::max();

std::vector<std::string_view> FileNames(const TRunRows& rows)
{
    std::vector<std::string_view> names;
    names.reserve(rows.Count());
    for (std::size_t i = 0; i < rows.Count(); ++i)
        names.push_back(rows.Name(i));
    return names;
}

std::string PathOf(const TRunRows& rows, std::size_t i)
{
    return JoinPath(rows.Folder(i), std::string(rows.Name(i)));
}

void WarnDeclaration(const TRunRows& rows, std::size_t i, const TDeclarationTrouble& trouble,
                     std::vector<std::string>& warnings)
{
    if (!trouble.Any())
        return;
    const std::string path = PathOf(rows, i);
    const std::string base = BaseName(std::string(rows.Name(i)));
    if (trouble.NotIdentifier)
        warnings.push_back(path + ": 'img" + base + "' is not a valid Java identifier");
    if (!trouble.SameAs || *trouble.SameAs > i)
        return;
    const std::size_t first = *trouble.SameAs;
    std::string warning = path + " and " + PathOf(rows, first) + " both declare 'img" + JavacSpelling(base) + "'";
    if (base != BaseName(std::string(rows.Name(first))))
        warning += ": javac reads the names without their invisible characters";
    warnings.push_back(warning);
}

void WarnNumbers(const TRunRows& rows, std::size_t i, const TPlacement& placed, std::vector<std::string>& warnings)
{
    if (placed.Offset + placed.Length <= JavaIntMax)
        return;
    const std::string path = PathOf(rows, i);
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

std::vector<std::string> JavaWarnings(const TRunRows& rows, const TChunkPlan& plan)
{
    std::vector<std::string> warnings;
    const std::vector<TDeclarationTrouble> troubles = DeclarationTroubles(FileNames(rows));
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        WarnDeclaration(rows, i, troubles[i], warnings);
        WarnNumbers(rows, i, plan.Files[i], warnings);
    }

    const auto images = static_cast<std::int64_t>(rows.Count());
    const auto chunks = static_cast<std::int64_t>(plan.ChunkLengths.size());
    const std::int64_t most = MaxLoaderImages(chunks);
    if (images > most)
        warnings.push_back(std::string(TextFileName) + ": " + std::to_string(images) +
                           " images are too many for one Java method: javac stops with \"code too large\" above " +
                           std::to_string(most) + " images in " + std::to_string(chunks) +
                           (chunks == 1 ? " chunk" : " chunks"));
    return warnings;
}

std::string EncodingNotice(const TRunRows& rows, std::size_t packed)
{
    for (std::size_t i = 0; i < packed; ++i) {
        const std::string base = BaseName(std::string(rows.Name(i)));
        // A name that is no identifier at all has had its warning.
        if (!IsAscii(base) && IsJavaIdentifierTail(base))
            return std::string(TextFileName) +
                   " declares names that are not ASCII: compile it with 'javac -encoding UTF-8'";
    }
    return {};
}
