/*
 * Turns a run's rows and the places the plan gives them into messages about Java source that will
 * not compile. JavaWarnings needs the whole plan at once and goes file by file, name before
 * numbers, with the image count last. NameWarnings, PlacementWarnings and ImageCountWarning give
 * the same messages in parts to a caller that learns the sizes while packing. Rows, troubles and
 * plan.Files are matched by index, so they must keep one order and length.
 */
#include "cli/JavaWarnings.h"

#include "core/JavaNames.h"
#include "core/LoaderCodeSize.h"
#include "core/OutputNames.h"
#include "core/Path.h"

#include <limits>
#include <utility>

namespace {

constexpr std::int64_t JavaIntMax = std::numeric_limits<std::int32_t>::max();

// The views own no text: the rows must outlive the vector.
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

// Why two different names declare the same variable.
std::string SameVariableReason(const std::string& base, const std::string& otherBase)
{
    // Equal base names, as of two files tree.png from different folders, explain the clash by
    // themselves, so no reason is added.
    if (base == otherBase)
        return {};
    if (HasUnicodeEscape(base) || HasUnicodeEscape(otherBase))
        return ": javac reads each \\uXXXX in a name as the character it stands for";
    return ": javac reads the names without their invisible characters";
}

void WarnDeclaration(const TRunRows& rows, std::size_t i, const TDeclarationTrouble& trouble,
                     std::vector<std::string>& warnings)
{
    if (!trouble.Any())
        return;
    const std::string path = PathOf(rows, i);
    const std::string base(BaseNameView(rows.Name(i)));
    if (trouble.NotIdentifier)
        warnings.push_back(path + ": " + NotIdentifierText(base));
    // A clash is told at the later file of the two, so a pair is not reported from both ends. With
    // rows 2 and 7 alike, row 7 names row 2; an index above i is passed over here.
    if (!trouble.SameAs || *trouble.SameAs > i)
        return;
    const std::size_t first = *trouble.SameAs;
    warnings.push_back(path + " and " + PathOf(rows, first) + " both declare 'img" + JavacSpelling(base) +
                       "'" + SameVariableReason(base, std::string(BaseNameView(rows.Name(first)))));
}

void WarnNumbers(const TRunRows& rows, std::size_t i, const TPlacement& placed,
                 std::vector<std::string>& warnings)
{
    // PlacementWarnings makes the same test; making it here first spares building a path for every
    // file that fits.
    if (placed.Offset + placed.Length > JavaIntMax)
        for (std::string& warning : PlacementWarnings(PathOf(rows, i), placed))
            warnings.push_back(std::move(warning));
}

} // namespace

std::vector<std::string> PlacementWarnings(const std::string& path, const TPlacement& placed)
{
    std::vector<std::string> warnings;
    // The end is tested, not the offset alone: an end of exactly 2147483647 still fits, one byte
    // more does not.
    if (placed.Offset + placed.Length <= JavaIntMax)
        return warnings;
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
    // Offset 2000000000 with length 200000000 ends at 2200000000: both numbers fit, the chunk does
    // not, so this message is given. A later file in that chunk has an offset past the limit and
    // gets the offset message instead.
    if (end > JavaIntMax && placed.Offset <= JavaIntMax && placed.Length <= JavaIntMax)
        warnings.push_back(path + ": " + chunk + " grows to " + std::to_string(end) +
                           " bytes with this file, which does not fit a Java int");
    return warnings;
}

std::vector<std::string> NameWarnings(const TRunRows& rows, const TLoaderTemplate& loader)
{
    std::vector<std::string> warnings;
    if (!loader.WritesNamesAsGiven())
        return warnings;
    const std::vector<TDeclarationTrouble> troubles = DeclarationTroubles(FileNames(rows));
    for (std::size_t i = 0; i < rows.Count(); ++i)
        WarnDeclaration(rows, i, troubles[i], warnings);
    return warnings;
}

std::optional<std::string> ImageCountWarning(const TChunkPlan& plan, const TLoaderTemplate& loader)
{
    const auto images = static_cast<std::int64_t>(plan.Files.size());
    const TLoaderCodeSize& size = loader.CodeSize();
    const std::int64_t most = MaxLoaderImages(plan, size);
    if (images <= most)
        return std::nullopt;
    // The chunks those images take, not the whole pack's.
    const std::int32_t chunks = most == 0 ? 1 : plan.Files[static_cast<std::size_t>(most - 1)].Chunk;
    // The chunk number of the last image that fits serves as the count: if image 5000 is the last
    // and lies in chunk 3, the text says 5000 images in 3 chunks. With most at 0 there is no such
    // image to index, hence the fixed 1.
    return loader.FileName() + ": " + std::to_string(images) + " images are too many for one Java " +
           size.Limit() + " above " + std::to_string(most) + " images in " + std::to_string(chunks) +
           (chunks == 1 ? " chunk" : " chunks") + size.Remedy(plan);
}

std::vector<std::string> JavaWarnings(const TRunRows& rows, const TChunkPlan& plan,
                                      const TLoaderTemplate& loader)
{
    std::vector<std::string> warnings;
    const bool names = loader.WritesNamesAsGiven();
    // A loader that spells its own names skips the comparison of names but still gets one default
    // entry per row, which keeps troubles[i] valid below.
    const std::vector<TDeclarationTrouble> troubles = names ? DeclarationTroubles(FileNames(rows))
                                                            : std::vector<TDeclarationTrouble>(rows.Count());
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        WarnDeclaration(rows, i, troubles[i], warnings);
        WarnNumbers(rows, i, plan.Files[i], warnings);
    }
    if (std::optional<std::string> tooMany = ImageCountWarning(plan, loader))
        warnings.push_back(std::move(*tooMany));
    return warnings;
}

std::string EncodingNotice(const TRunRows& rows, std::size_t packed, const TLoaderTemplate& loader,
                           const std::string& resourceFolder)
{
    if (!loader.WritesNamesAsGiven())
        return {};
    const std::string loaderName = loader.FileName();
    // Rows from packed on are not looked at, since their names are not in the loader text; packed
    // must not exceed the row count. The first hit returns, because one notice covers the whole
    // text.
    for (std::size_t i = 0; i < packed; ++i) {
        const std::string_view base = BaseNameView(rows.Name(i));
        // A name that is no identifier at all has had its warning.
        if (!IsAscii(base) && DeclaresIdentifier(base))
            return loaderName + " declares names that are not ASCII: compile it with 'javac -encoding UTF-8'";
    }
    // Reached when no name called for the notice, so the two reasons are never told together.
    if (!IsAscii(resourceFolder))
        return loaderName + " reads the chunks from a resource path that is not ASCII (" + resourceFolder +
               "): compile it with 'javac -encoding UTF-8'";
    return {};
}
