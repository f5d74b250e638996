// The renderer of the loader templates: sections cut at their marker lines
// with every line feed kept, and fields handed back in order.
#include "core/JavaTemplate.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The section with each field written as <NAME>.
std::string Shown(const TJavaTemplate& text, std::string_view section)
{
    std::string shown;
    text.Section(section).Render(
        [&shown](std::string_view literal) { shown += literal; },
        [&shown](std::string_view field) { shown += "<" + std::string(field) + ">"; });
    return shown;
}

TEST(JavaTemplate, SectionsKeepTheirLinesAsWritten)
{
    const TJavaTemplate text("// the file's own comment, in no section\n"
                             "@@ one\n"
                             "\tfirst ${a};\n"
                             "\n"
                             "@@ empty\n"
                             "@@ two words\n"
                             "${a}${b} $ {x} ${a\n"
                             "@@ last\n"
                             "no line feed at the end");
    EXPECT_EQ(Shown(text, "one"), "\tfirst <a>;\n\n");
    EXPECT_EQ(Shown(text, "empty"), "");
    // Fields side by side; a "$" or "${" that opens no field is text.
    EXPECT_EQ(Shown(text, "two words"), "<a><b> $ {x} ${a\n");
    EXPECT_EQ(Shown(text, "last"), "no line feed at the end");
}

TEST(JavaTemplate, AMarkerOnlyAtTheStartOfALine)
{
    const TJavaTemplate text("@@ first\na @@ b\n@@c\n");
    EXPECT_EQ(Shown(text, "first"), "a @@ b\n@@c\n");
}

TEST(JavaTemplate, WhatTheTemplateLacksIsAFaultOfTheBuild)
{
    const TJavaTemplate text("@@ one\n${a}\n");
    EXPECT_THROW(text.Section("two"), std::logic_error);
    EXPECT_THROW(UnknownTemplateField("a"), std::logic_error);
}

} // namespace
