/*
 * Pins down both halves of the depfile code: the text DepfileText writes and the paths
 * CheckDepfilePath refuses. Names to be escaped are first shown to be accepted, then compared with
 * the whole text they produce. Refused names are compared with the whole message, so the order of
 * the checks counts too: "a<b>" must be refused for its '<'.
 */
#include "cli/Depfile.h"

#include "cli/UsageError.h"

#include <gtest/gtest.h>

namespace {

// An accepted path gives an empty string; an exception of another type passes through and fails
// the test.
std::string RefusalOf(const std::string& path)
{
    try {
        CheckDepfilePath(path);
    } catch (const TUsageError& e) {
        return e.what();
    }
    return "";
}

// make and ninja read these back as the names; the real programs check that
// in the build tool tests.
TEST(Depfile, NamesAreEscapedSoThatMakeAndNinjaReadThemBack)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"src/a.lbm", "src/a.lbm"},
        {"my images/a b.lbm", "my\\ images/a\\ b.lbm"},
        {" lead", "\\ lead"},
        {"cost$5.lbm", "cost$$5.lbm"},
        {"#1.lbm", "\\#1.lbm"},
        {"a:b.lbm", "a\\:b.lbm"},
        {"a: b", "a\\:\\ b"},
        {"a\\ b", "a\\\\\\ b"},
        {"a\\\\ b", "a\\\\\\\\\\ b"},
        {"a\\b", "a\\b"},
        {"!(x)+,-.@]_{}", "!(x)+,-.@]_{}"},
        {"a[b", "a[b"},
        {"\xED\x95\x9C \xFF.lbm", "\xED\x95\x9C\\ \xFF.lbm"},
    };
    for (const auto& [name, escaped] : cases) {
        EXPECT_EQ(RefusalOf(name), "") << name;
        // The name must be escaped alike in both places, the prerequisite list and its own empty
        // rule.
        EXPECT_EQ(DepfileText("t", {name}), "t: \\\n " + escaped + "\n\n" + escaped + ":\n") << name;
    }
}

TEST(Depfile, OneTargetThenEveryPrerequisiteWithAnEmptyRuleOfItsOwn)
{
    // The target's blank is escaped by the same rules, and both parts keep the prerequisites in
    // the order given.
    EXPECT_EQ(DepfileText("out dir/MixImageText.txt", {"src", "src/a.lbm"}),
              "out\\ dir/MixImageText.txt: \\\n src \\\n src/a.lbm\n"
              "\nsrc:\n\nsrc/a.lbm:\n");
}

// The closing list holds near misses: "a]b[" closes before it opens, "(b)" has no archive name
// before the parenthesis, ".a.b.c" has one dot too many for a suffix rule, and "./" is not
// stripped down to an empty name.
TEST(Depfile, NamesThatMakeOrNinjaReadAsSomethingElseAreRefusedWithTheReason)
{
    const std::string controls = "ninja cannot read a control character in a name";
    // "././~/a.lbm" shows that repeated leading "./" is dropped before the '~' is looked for.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"new\nline.lbm", controls},
        {"carriage\rreturn.lbm", controls},
        {"tab\there", controls},
        {"bell\x07", controls},
        {"del\x7F", controls},
        {"100%.lbm", "make reads '%' as a pattern"},
        {"hp=100.lbm", "make reads '=' as a variable assignment"},
        {"a;b.lbm", "ninja cannot read ';' in a name"},
        {"a|b.lbm", "ninja cannot read '|' in a name"},
        {"it's.lbm", "ninja cannot read ''' in a name"},
        {"a\"b", "ninja cannot read '\"' in a name"},
        {"a&b", "ninja cannot read '&' in a name"},
        {"a*b", "ninja cannot read '*' in a name"},
        {"a?b", "ninja cannot read '?' in a name"},
        {"a<b>", "ninja cannot read '<' in a name"},
        {"a^b", "ninja cannot read '^' in a name"},
        {"a`b", "ninja cannot read '`' in a name"},
        {"end\\", "make and ninja read a backslash at its end as a line continuation"},
        {"a\\#b", "make and ninja count backslashes before '#', ':' or '$' differently"},
        {"a\\:b", "make and ninja count backslashes before '#', ':' or '$' differently"},
        {"a\\$b", "make and ninja count backslashes before '#', ':' or '$' differently"},
        {"blank ", "make drops a blank at its end"},
        {"colon:", "ninja cannot read a ':' at its end"},
        {"~/a.lbm", "make reads a leading '~' as a home folder"},
        {"~", "make reads a leading '~' as a home folder"},
        {"././~/a.lbm", "make reads a leading '~' as a home folder"},
        {"[b].lbm", "make reads '[...]' as a wildcard pattern"},
        {"lib(member)", "make reads 'name(member)' as a member of an archive"},
        {".SILENT", "make reads a name of the form '.NAME' or '.A.B' as a special target or a "
                    "suffix rule"},
        {".c.o", "make reads a name of the form '.NAME' or '.A.B' as a special target or a "
                 "suffix rule"},
        {"./.IGNORE", "make reads a name of the form '.NAME' or '.A.B' as a special target or a "
                      "suffix rule"},
    };
    for (const auto& [path, reason] : cases)
        EXPECT_EQ(RefusalOf(path), "cannot name '" + path + "' in a depfile: " + reason + " (--depfile)")
            << path;
    // The same bytes where make and ninja read them as names.
    for (const std::string path : {"x~/a", "a]b[", "(b)", "./(b)", "a(b).lbm", "./", ".a.b.c", "..", "."})
        EXPECT_EQ(RefusalOf(path), "") << path;
}

} // namespace
