#include "Depfile.h"

#include "UsageError.h"

#include <gtest/gtest.h>

namespace {

// make and ninja read these back as the names; the real programs check that
// in the build tool tests.
TEST(Depfile, NamesAreEscapedAsGccEscapesThem)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"src/a.lbm", "src/a.lbm"},
        {"my images/a b.lbm", "my\\ images/a\\ b.lbm"},
        {"tab\there", "tab\\\there"},
        {"cost$5.lbm", "cost$$5.lbm"},
        {"#1.lbm", "\\#1.lbm"},
        {"a\\ b", "a\\\\\\ b"},
        {"a\\b", "a\\b"},
    };
    for (const auto& [name, escaped] : cases)
        EXPECT_EQ(DepfileText({"t"}, {name}), "t: \\\n " + escaped + "\n\n" + escaped + ":\n") << name;
}

TEST(Depfile, TargetsThenEveryPrerequisiteWithAnEmptyRuleOfItsOwn)
{
    EXPECT_EQ(DepfileText({"out/MixImageText.txt", "out/MixImage_1.dat"}, {"src", "src/a.lbm"}),
              "out/MixImageText.txt out/MixImage_1.dat: \\\n src \\\n src/a.lbm\n"
              "\nsrc:\n\nsrc/a.lbm:\n");
}

TEST(Depfile, LineEndsCannotBeNamed)
{
    for (const std::string path : {"new\nline.lbm", "carriage\rreturn.lbm"})
        EXPECT_THROW(CheckDepfilePath(path), TUsageError) << path;
    EXPECT_NO_THROW(CheckDepfilePath("odd $#\\ \t.lbm"));
}

} // namespace
