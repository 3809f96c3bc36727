// A damaged file: every readable entry is kept, the file is copied aside untouched and the
// load reports it once.

#include <string>

#include "platform/prefs/pref_store.h"
#include "prefs_test_util.h"

namespace uptilt {
namespace {

using namespace std::string_literals;
using test::read_bytes;
using test::write_bytes;
using Entries = std::vector<std::pair<std::string, int32_t>>;

const std::string header = "uptilt-prefs 1\n";

struct DamageCase {
  const char* name;
  std::string bytes;
  Entries kept;  // sorted by key
};

std::vector<DamageCase> damage_cases() {
  const std::string junk = "\x00\xff\xfe\x13=\x80\x01\x02zz\x00\x7f"s;
  return {
      {"GarbageLinesInTheMiddle",
       header + "a=1\nthis is not an entry\nbad=12x\nbig=2147483648\nsmall=-2147483649\n"
                "plus=+5\nspace= 5\nb=2\nend 2\n",
       {{"a", 1}, {"b", 2}}},
      // Cut inside "b=12345": the cut entry must not come back as 12.
      {"CutInsideAValue", header + "a=1\nb=12", {{"a", 1}}},
      {"CutAtALineEnd", header + "a=1\nb=2\n", {{"a", 1}, {"b", 2}}},
      {"BinaryJunkBetweenEntries",
       header + "a=1\n" + junk + "\nb=2\nend 2\n",
       {{"a", 1}, {"b", 2}}},
      {"OnlyBinaryJunk", junk + junk, {}},
      {"EmptyFile", "", {}},
      {"HeaderMissing", "a=1\nb=2\nend 2\n", {{"a", 1}, {"b", 2}}},
      {"UnknownVersion", "uptilt-prefs 9\na=1\nend 1\n", {{"a", 1}}},
      {"CountWrong", header + "a=1\nend 2\n", {{"a", 1}}},
      {"LinesAfterTheEnd", header + "a=1\nend 1\nb=2\n", {{"a", 1}, {"b", 2}}},
      {"BadEscapeAndRawControlInKey",
       header + "a=1\nbad\\q=2\nraw\tTab=3\ntail\\=4\nend 4\n",
       {{"a", 1}}},
      {"CarriageReturnInsideALine", header + "a=1\rb=2\nc=3\nend 2\n", {{"c", 3}}},
      {"ChecksumWrong", header + "a=1\nend 1\nsum 00000000\n", {{"a", 1}}},
      {"ChecksumInCapitals", header + "a=1\nend 1\nsum 5A2B9C3E\n", {{"a", 1}}},
      {"DuplicateKeyLaterWins", header + "a=1\na=5\nend 2\n", {{"a", 5}}},
  };
}

class PrefDamage : public test::TempDirTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefDamage, KeepsReadableEntriesCopiesFileAsideAndWarnsOnce) {
  const DamageCase& c = GetParam();
  const auto file = dir_ / "prefs";
  write_bytes(file, c.bytes);

  PrefStore store;
  const LoadReport report = store.load(file);
  EXPECT_TRUE(report.damaged);
  EXPECT_NE(report.warning.find(file.string()), std::string::npos) << report.warning;
  EXPECT_EQ(report.warning.find('\n'), std::string::npos) << "one line: " << report.warning;
  EXPECT_EQ(store.entries(), c.kept);

  ASSERT_FALSE(report.kept_aside.empty()) << report.warning;
  EXPECT_EQ(report.kept_aside.parent_path(), dir_);
  EXPECT_TRUE(report.kept_aside.filename().string().starts_with("prefs.damaged-"));
  EXPECT_NE(report.warning.find(report.kept_aside.string()), std::string::npos);
  EXPECT_EQ(read_bytes(report.kept_aside), c.bytes);
  EXPECT_EQ(read_bytes(file), c.bytes) << "the damaged file itself stays until the next flush";

  // The next flush repairs the file with what was kept.
  ASSERT_TRUE(store.flush());
  PrefStore again;
  EXPECT_FALSE(again.load(file).damaged);
  EXPECT_EQ(again.entries(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefDamage, ::testing::ValuesIn(damage_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

using PrefDamageAside = test::TempDirTest;

TEST_F(PrefDamageAside, SecondDamagedLoadNeverOverwritesTheFirstCopy) {
  const auto file = dir_ / "prefs";
  write_bytes(file, "first damage\n");
  PrefStore store;
  const auto first = store.load(file).kept_aside;
  write_bytes(file, "second damage\n");
  const auto second = store.load(file).kept_aside;

  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(read_bytes(first), "first damage\n");
  EXPECT_EQ(read_bytes(second), "second damage\n");
}

TEST_F(PrefDamageAside, UnreadableFileIsReportedAsDamaged) {
  // A directory where the file should be: open succeeds, read fails.
  const auto file = dir_ / "prefs";
  std::filesystem::create_directory(file);
  PrefStore store;
  const LoadReport report = store.load(file);
  EXPECT_TRUE(report.damaged);
  EXPECT_NE(report.warning.find("read failed"), std::string::npos) << report.warning;
}

}  // namespace
}  // namespace uptilt
