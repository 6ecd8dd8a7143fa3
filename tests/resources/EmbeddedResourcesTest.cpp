// The lookup of the program's own resources: made from the files of resources/ at build time, or
// on Windows read from the program file's raw data.
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <string_view>

namespace spanly {
namespace {

TEST(ProgramResources, AreFoundInTheProgramFileByNameInAnyCase) {
    const auto layout = FindEmbeddedResource("TFORM1");
    ASSERT_TRUE(layout.has_value());
    EXPECT_NE(layout->find("[Form1: TForm1]"), std::string_view::npos);
    EXPECT_TRUE(FindEmbeddedResource("SpinUp").has_value());
    EXPECT_FALSE(FindEmbeddedResource("NoSuchResource").has_value());
}

}  // namespace
}  // namespace spanly
