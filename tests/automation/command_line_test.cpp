#include <gtest/gtest.h>

#include "platform/automation/command_line.h"

namespace uptilt {
namespace {

TEST(CommandLine, WordsQuotesAndTheRestOfTheLine) {
  CommandLine c(R"(setfield "Lampa 1"  CanvasGroup alpha  two  words )");
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[1], "Lampa 1");
  EXPECT_TRUE(c.quoted(1));
  EXPECT_EQ(c.rest(4), "two  words");
  EXPECT_EQ(c.span(2, 4), "CanvasGroup alpha");
  EXPECT_EQ(c.span(1, 2), "Lampa 1");
  EXPECT_EQ(c.rest(9), "");

  CommandLine escaped(R"(type field "say \"hi\"")");
  EXPECT_EQ(escaped[2], "say \"hi\"");
  EXPECT_EQ(escaped.rest(2), "say \"hi\"");
  EXPECT_TRUE(CommandLine("get \"open").malformed());
  EXPECT_EQ(CommandLine("   ").size(), 0u);
}

}  // namespace
}  // namespace uptilt
