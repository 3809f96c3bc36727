// What must never happen to the player's settings: a file that could not be read written over,
// a changed byte loaded without a warning, a link replaced by a plain file, temporary files
// piling up, or a file-size limit killing the game.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/prefs/pref_file_format.h"
#include "platform/prefs/pref_store.h"
#include "prefs_test_util.h"

namespace uptilt {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::write_bytes;
using PrefHardening = test::TempDirTest;

PrefStore sample_store(const fs::path& file, int count) {
  PrefStore s;
  s.set_path(file);
  for (int i = 0; i < count; ++i) s.write("key " + std::to_string(i), i * 37 - 500);
  return s;
}

TEST_F(PrefHardening, EverySingleByteChangeOfAStoredFileIsDetected) {
  const auto file = dir_ / "prefs";
  PrefStore store = sample_store(file, 12);
  store.write("stabilizer", 2);
  store.write("odd\\key=\n", -2147483647 - 1);
  ASSERT_TRUE(store.flush());
  const std::string good = read_bytes(file);
  ASSERT_FALSE(pref_file::parse(good).damaged());

  size_t changes = 0, missed = 0;
  for (size_t at = 0; at < good.size(); ++at) {
    for (int byte = 0; byte < 256; ++byte) {
      if (static_cast<char>(byte) == good[at]) continue;
      std::string bad = good;
      bad[at] = static_cast<char>(byte);
      ++changes;
      if (!pref_file::parse(bad).damaged()) {
        ++missed;
        ADD_FAILURE() << "byte " << at << " set to " << byte << " went unseen";
      }
    }
  }
  EXPECT_EQ(missed, 0u);
  RecordProperty("single_byte_changes", static_cast<int>(changes));

  // Through the store too: warned, copied aside, readable entries kept.
  std::string bad = good;
  bad[good.find("key 3=-389") + 8] = '9';  // -399: still readable, but changed
  write_bytes(file, bad);
  PrefStore loaded;
  const LoadReport report = loaded.load(file);
  EXPECT_TRUE(report.damaged);
  EXPECT_NE(report.warning.find("checksum wrong"), std::string::npos) << report.warning;
  EXPECT_FALSE(report.kept_aside.empty());
  EXPECT_EQ(loaded.entries().size(), store.entries().size());
}

struct Legacy {
  const char* name;
  std::string bytes;
  std::vector<std::pair<std::string, int32_t>> entries;
};
void PrintTo(const Legacy& c, std::ostream* os) {
  *os << c.name;
}
class PrefFormats : public test::TempDirTest, public ::testing::WithParamInterface<Legacy> {};

TEST_P(PrefFormats, LoadWithoutAWarning) {
  const auto file = dir_ / "prefs";
  write_bytes(file, GetParam().bytes);
  PrefStore store;
  const LoadReport report = store.load(file);
  EXPECT_FALSE(report.damaged) << report.warning;
  EXPECT_EQ(store.entries(), GetParam().entries);
  EXPECT_EQ(listing(), std::vector<std::string>{"prefs"}) << "nothing copied aside";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefFormats,
    ::testing::Values(
        // Written before the checksum line existed.
        Legacy{"WithoutChecksum", "uptilt-prefs 1\na=1\nb=-2\nend 2\n", {{"a", 1}, {"b", -2}}},
        Legacy{"EmptyWithoutChecksum", "uptilt-prefs 1\nend 0\n", {}},
        // An editor's CR LF conversion, with and without the checksum line.
        Legacy{"CrLfWithoutChecksum",
               "uptilt-prefs 1\r\na=1\r\nb=-2\r\nend 2\r\n",
               {{"a", 1}, {"b", -2}}},
        Legacy{"CrLfWithChecksum",
               "uptilt-prefs 1\r\na b=1\r\ntwo\\nlines\\\\=3\r\nx=y=-2\r\nend 3\r\n"
               "sum 7c918082\r\n",
               {{"a b", 1}, {"two\nlines\\", 3}, {"x=y", -2}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A store whose file could not be read keeps that file untouched through every flush.
void expect_left_alone(const fs::path& file, PrefStore& store, const LoadReport& report) {
  EXPECT_TRUE(report.damaged);
  EXPECT_TRUE(report.file_protected);
  EXPECT_NE(report.warning.find("will not be saved"), std::string::npos) << report.warning;
  store.write("rates", 1);
  std::string error;
  EXPECT_FALSE(store.flush(&error));
  EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

TEST_F(PrefHardening, AFileThatCannotBeReadIsNeverWrittenOver) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  const auto file = dir_ / "prefs";
  PrefStore full = sample_store(file, 3000);
  ASSERT_TRUE(full.flush());
  const std::string bytes = read_bytes(file);
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  PrefStore store;
  const LoadReport report = store.load(file);
  expect_left_alone(file, store, report);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(read_bytes(file), bytes) << "all 3000 entries still there";
}

TEST_F(PrefHardening, ALinkLoopThatCannotBeOpenedIsNeverWrittenOver) {
  // Readable for root too: open fails with ELOOP, where a rename would still succeed.
  const auto file = dir_ / "prefs";
  fs::create_symlink(dir_ / "other", file);
  fs::create_symlink(file, dir_ / "other");
  PrefStore store;
  const LoadReport report = store.load(file);
  expect_left_alone(file, store, report);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), dir_ / "other");
}

TEST_F(PrefHardening, ADirectoryInThePlaceOfTheFileIsNeverWrittenOver) {
  const auto file = dir_ / "prefs";
  fs::create_directory(file);
  write_bytes(file / "keep", "x");
  PrefStore store;
  const LoadReport report = store.load(file);
  expect_left_alone(file, store, report);
  EXPECT_EQ(read_bytes(file / "keep"), "x");
}

TEST_F(PrefHardening, ALinkIsWrittenThroughToItsTarget) {
  fs::create_directory(dir_ / "real");
  const auto target = dir_ / "real" / "prefs";
  const auto link = dir_ / "prefs";
  fs::create_symlink(fs::path("real") / "prefs", link);  // relative, as users make them
  PrefStore store;
  EXPECT_FALSE(store.load(link).damaged) << "a dangling link is a missing file";
  store.write("a", 1);
  ASSERT_TRUE(store.flush());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_regular_file(target));

  PrefStore again;
  EXPECT_FALSE(again.load(link).damaged);
  again.write("b", 2);
  ASSERT_TRUE(again.flush());
  EXPECT_TRUE(fs::is_symlink(link));
  PrefStore direct;
  direct.load(target);
  EXPECT_EQ(direct.read("a", 0), 1);
  EXPECT_EQ(direct.read("b", 0), 2);
  EXPECT_EQ(listing(), (std::vector<std::string>{"prefs", "real"}));
}

TEST_F(PrefHardening, StaleTemporaryFilesAreRemovedAtLoadAndNothingElse) {
  const auto file = dir_ / "prefs";
  ASSERT_TRUE(sample_store(file, 3).flush());
  for (const char* name : {"prefs.tmp-a1B2c3", "prefs.tmp-zzzzzz", "prefs.tmp-toolong1",
                           "prefs.tmp-short", "other.tmp-a1B2c3", "prefs.damaged-20260101"})
    write_bytes(dir_ / name, "x");
  PrefStore store;
  EXPECT_FALSE(store.load(file).damaged);
  EXPECT_EQ(listing(),
            (std::vector<std::string>{"other.tmp-a1B2c3", "prefs", "prefs.damaged-20260101",
                                      "prefs.tmp-short", "prefs.tmp-toolong1"}));
  EXPECT_EQ(store.entries().size(), 3u);
}

TEST_F(PrefHardening, AFileSizeLimitIsAReportedErrorNotAKilledProcess) {
  const auto file = dir_ / "prefs";
  ASSERT_TRUE(sample_store(file, 3).flush());
  const std::string old_bytes = read_bytes(file);
  // In a child: the limit and the default SIGXFSZ action (death) must not reach the test.
  const auto flush_over_the_limit = [&file] {
    std::signal(SIGXFSZ, SIG_DFL);
    PrefStore big = sample_store(file, 3000);  // about 34 KB
    rlimit small{};
    small.rlim_cur = small.rlim_max = 20 * 1024;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(3);
    std::string error;
    const bool saved = big.flush(&error);
    _exit(!saved && error.find("File too large") != std::string::npos ? 0 : 1);
  };
  EXPECT_EXIT(flush_over_the_limit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_bytes(file), old_bytes);
  EXPECT_EQ(listing(), std::vector<std::string>{"prefs"}) << "no temporary file left";
}

}  // namespace
}  // namespace uptilt
