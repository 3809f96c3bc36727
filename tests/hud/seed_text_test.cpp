// What a player may type as a course seed.

#include "hud/seed_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace uptilt::hud {
namespace {

struct Typed {
  std::string text;
  std::optional<int32_t> seed;
};

void PrintTo(const Typed& t, std::ostream* os) {
  *os << '"' << t.text << '"';
}

class SeedText : public testing::TestWithParam<Typed> {};

TEST_P(SeedText, ParsesOnlySigned32BitDecimals) {
  EXPECT_EQ(parse_seed(GetParam().text), GetParam().seed) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SeedText,
    testing::Values(Typed{"12345", 12345}, Typed{"  12345  ", 12345}, Typed{"\t7\r\n", 7},
                    Typed{"-42", -42}, Typed{"+42", 42}, Typed{" -0 ", 0},
                    Typed{"2147483647", 2147483647}, Typed{"-2147483648", INT32_MIN},
                    Typed{"000000000000000000001", 1}, Typed{"", std::nullopt},
                    Typed{"   ", std::nullopt}, Typed{"-", std::nullopt},
                    Typed{"+-1", std::nullopt}, Typed{"12a", std::nullopt},
                    Typed{"a12", std::nullopt}, Typed{"1 2", std::nullopt},
                    Typed{"1.5", std::nullopt}, Typed{"2147483648", std::nullopt},
                    Typed{"-2147483649", std::nullopt}, Typed{"99999999999999999999", std::nullopt},
                    Typed{"- 1", std::nullopt}));

}  // namespace
}  // namespace uptilt::hud
