#include "platform/prefs/pref_store.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <limits>
#include <optional>

#include "prefs_test_util.h"

namespace uptilt {
namespace {

using namespace std::string_literals;
using test::read_bytes;
using test::write_bytes;
using Entries = std::vector<std::pair<std::string, int32_t>>;
constexpr int32_t min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t max32 = std::numeric_limits<int32_t>::max();

TEST(PrefStoreMemory, ReadsDefaultUntilWrittenAndAgainAfterDeleteAll) {
  PrefStore store;
  EXPECT_EQ(store.read("rates", 7), 7);
  EXPECT_FALSE(store.has("rates"));

  store.write("rates", 1);
  store.write("Rates", 5);  // keys are case-sensitive
  store.write("rates", 0);  // overwrite, and 0 is a value, not "absent"
  EXPECT_EQ(store.read("rates", 7), 0);
  EXPECT_EQ(store.read("Rates", 7), 5);
  EXPECT_TRUE(store.has("rates"));

  store.delete_all();
  EXPECT_EQ(store.read("rates", 7), 7);
  EXPECT_EQ(store.read("Rates", -3), -3);
  EXPECT_FALSE(store.has("Rates"));
  EXPECT_TRUE(store.entries().empty());
}

TEST(PrefStoreMemory, EntriesAreSortedByKeyAndFlushWithoutPathSucceeds) {
  PrefStore store;
  store.write("b", 2);
  store.write("a", 1);
  store.write("", 0);
  store.write("B", 3);
  EXPECT_EQ(store.entries(), (Entries{{"", 0}, {"B", 3}, {"a", 1}, {"b", 2}}));
  EXPECT_FALSE(store.path().has_value());
  EXPECT_TRUE(store.flush());
}

// A key that remembers its lookup answers every read as the text does, whatever changed the
// store in between: a write by text or by key, delete_all, a move, or another store.
TEST(PrefStoreMemory, AKeyThatRemembersItsLookupSeesEveryChangeAtOnce) {
  PrefStore store;
  const PrefKey rates("rates");
  EXPECT_EQ(store.read(rates, 7), 7);
  store.write("rates", 1);
  EXPECT_EQ(store.read(rates, 7), 1);
  store.write("rates", 0);
  EXPECT_EQ(store.read(rates, 7), 0);
  store.write(rates, 2);
  EXPECT_EQ(store.read("rates", 7), 2);
  EXPECT_EQ(store.read(rates, 7), 2);
  store.write("other", 5);  // another key changes nothing for this one
  EXPECT_EQ(store.read(rates, 7), 2);
  store.delete_all();
  EXPECT_EQ(store.read(rates, 7), 7);
  store.write(rates, 7);  // the default's value written: the key is stored now
  EXPECT_TRUE(store.has("rates"));

  PrefStore other;
  EXPECT_EQ(other.read(rates, -1), -1);
  other.write("rates", 3);
  EXPECT_EQ(store.read(rates, -1), 7);
  EXPECT_EQ(other.read(rates, -1), 3);

  PrefStore moved = std::move(other);
  EXPECT_EQ(moved.read(rates, -1), 3);
  other = PrefStore();
  EXPECT_EQ(other.read(rates, -1), -1);
  other = moved;
  moved.write("rates", 4);
  EXPECT_EQ(other.read(rates, -1), 3);
  EXPECT_EQ(moved.read(rates, -1), 4);
}

class PrefStoreFile : public test::TempDirTest {
 protected:
  std::filesystem::path file() const { return dir_ / "prefs"; }

  // A fresh store loaded from `p`, expecting an undamaged file.
  static PrefStore reload(const std::filesystem::path& p) {
    PrefStore store;
    const LoadReport report = store.load(p);
    EXPECT_FALSE(report.damaged) << report.warning;
    return store;
  }
};

TEST_F(PrefStoreFile, AwkwardKeysAndExtremeValuesSurviveFlushAndLoad) {
  const Entries awkward = {
      {"", 1},
      {"with space", 2},
      {" padded ", 3},
      {"a=b", 4},
      {"=", 5},
      {"ends=", 6},
      {"line\nbreak", 7},
      {"\n", 8},
      {"carriage\rreturn", 9},
      {"back\\slash", 10},
      {"\\n", 11},  // a literal backslash and n, not a newline
      {"trailing\\", 12},
      {"#not a comment", 13},
      {"tab\there", 14},
      {"nul\0byte\x01\x1f\x7f"s, 15},
      {"\xc3\xbcnic\xc3\xb8"
       "de \xe2\x9c\x88",
       16},
      {"\xff\xfe not utf-8", 17},
      {"uptilt-prefs 1", 18},  // looks like the header
      {"end 3", 19},           // looks like the end line
      {std::string(20000, 'k'), 20},
      {"min", min32},
      {"max", max32},
      {"zero", 0},
  };
  PrefStore store;
  store.set_path(file());
  for (const auto& [k, v] : awkward) store.write(k, v);
  std::string error;
  ASSERT_TRUE(store.flush(&error)) << error;

  PrefStore loaded = reload(file());
  EXPECT_EQ(loaded.entries(), store.entries());
  EXPECT_EQ(loaded.entries().size(), awkward.size());
  EXPECT_EQ(loaded.path(), std::optional(file()));
  EXPECT_EQ(loaded.read("min", 0), min32);

  // Flushing what was loaded gives the same bytes: nothing drifts through a round trip.
  const std::string first = read_bytes(file());
  ASSERT_TRUE(loaded.flush());
  EXPECT_EQ(read_bytes(file()), first);
}

TEST_F(PrefStoreFile, AKeyThatRemembersItsLookupReadsWhatLoadBrought) {
  PrefStore disk;
  disk.set_path(file());
  disk.write("rates", 1);
  ASSERT_TRUE(disk.flush());

  PrefStore store;
  const PrefKey rates("rates");
  store.write(rates, 0);
  ASSERT_FALSE(store.load(file()).damaged);
  EXPECT_EQ(store.read(rates, 7), 1);
  ASSERT_FALSE(store.load(dir_ / "absent").damaged);
  EXPECT_EQ(store.read(rates, 7), 7);
}

TEST_F(PrefStoreFile, FileIsReadableTextWithHeaderEntriesAndCount) {
  PrefStore store;
  store.set_path(file());
  store.write("x=y", -2);
  store.write("a b", 1);
  store.write("two\nlines\\", 3);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(read_bytes(file()),
            "uptilt-prefs 1\n"
            "a b=1\n"
            "two\\nlines\\\\=3\n"
            "x=y=-2\n"
            "end 3\n"
            "sum 7c918082\n");  // zlib's crc32 of the lines above
}

TEST_F(PrefStoreFile, MissingFileIsAnEmptyStoreAndFlushCreatesMissingDirectories) {
  const auto nested = dir_ / "a" / "b" / "c" / "prefs";
  PrefStore store;
  const LoadReport report = store.load(nested);
  EXPECT_FALSE(report.damaged);
  EXPECT_TRUE(report.warning.empty());
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(store.path(), std::optional(nested));

  store.write("laps", 3);
  std::string error;
  ASSERT_TRUE(store.flush(&error)) << error;
  EXPECT_EQ(reload(nested).read("laps", 1), 3);
  // Only the file itself: no temporary left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(nested.parent_path()), {}), 1);
}

TEST_F(PrefStoreFile, LoadReplacesWhatWasInMemoryAndDeleteAllReachesDiskOnFlush) {
  PrefStore store;
  store.set_path(file());
  store.write("kept", 1);
  ASSERT_TRUE(store.flush());
  store.write("unsaved", 2);
  store.load(file());
  EXPECT_FALSE(store.has("unsaved"));

  store.delete_all();
  ASSERT_TRUE(store.flush());
  EXPECT_TRUE(reload(file()).entries().empty());
}

// Each way of making flush fail: it returns false with a message and the old file stays whole.
class PrefStoreFlushFailure : public PrefStoreFile {
 protected:
  void SetUp() override {
    PrefStoreFile::SetUp();
    PrefStore old;
    old.set_path(file());
    old.write("old", 1);
    ASSERT_TRUE(old.flush());
    old_bytes_ = read_bytes(file());
  }

  void expect_failure_keeps_old_file(PrefStore& store) {
    std::string error;
    EXPECT_FALSE(store.flush(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read_bytes(file()), old_bytes_);
    EXPECT_EQ(listing(), std::vector<std::string>{"prefs"}) << "temporary file left behind";
  }

  static PrefStore large_store() {
    PrefStore s;
    for (int i = 0; i < 2000; ++i) s.write("key number " + std::to_string(i), i);
    return s;
  }

  std::string old_bytes_;
};

TEST_F(PrefStoreFlushFailure, WriteErrorHalfwayKeepsOldFile) {
  // A file size limit makes write() fail with EFBIG part way, for root too.
  PrefStore store = large_store();
  store.set_path(file());
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  expect_failure_keeps_old_file(store);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
}

TEST_F(PrefStoreFlushFailure, UnwritableDirectoryKeepsOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  PrefStore store = large_store();
  store.set_path(file());
  ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
  expect_failure_keeps_old_file(store);
  chmod(dir_.c_str(), 0700);
}

TEST_F(PrefStoreFile, FlushOntoADirectoryOrUnderAFileFails) {
  std::filesystem::create_directory(dir_ / "is_dir");
  write_bytes(dir_ / "is_dir" / "inside", "x");
  write_bytes(dir_ / "is_file", "plain");
  for (const auto& target : {dir_ / "is_dir", dir_ / "is_file" / "prefs"}) {
    SCOPED_TRACE(target.string());
    PrefStore store;
    store.set_path(target);
    store.write("k", 1);
    std::string error;
    EXPECT_FALSE(store.flush(&error));
    EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
  }
  EXPECT_EQ(read_bytes(dir_ / "is_dir" / "inside"), "x");
  EXPECT_EQ(read_bytes(dir_ / "is_file"), "plain");
  EXPECT_EQ(listing(), (std::vector<std::string>{"is_dir", "is_file"}));
}

struct EnvCase {
  const char* xdg;  // nullptr: unset
  const char* home;
  const char* expected;
};

class DefaultPrefPath : public ::testing::TestWithParam<EnvCase> {
 protected:
  static std::optional<std::string> get(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void put(const char* name, const std::optional<std::string>& v) {
    if (v) {
      setenv(name, v->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  void SetUp() override {
    saved_xdg_ = get("XDG_CONFIG_HOME");
    saved_home_ = get("HOME");
  }
  void TearDown() override {
    put("XDG_CONFIG_HOME", saved_xdg_);
    put("HOME", saved_home_);
  }
  std::optional<std::string> saved_xdg_, saved_home_;
};

TEST_P(DefaultPrefPath, FollowsXdgThenHome) {
  const EnvCase& c = GetParam();
  put("XDG_CONFIG_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
  put("HOME", std::string(c.home));
  EXPECT_EQ(default_pref_path(), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Env, DefaultPrefPath,
    ::testing::Values(EnvCase{"/cfg", "/home/u", "/cfg/uptilt/prefs"},
                      EnvCase{nullptr, "/home/u", "/home/u/.config/uptilt/prefs"},
                      EnvCase{"", "/home/u", "/home/u/.config/uptilt/prefs"},
                      EnvCase{"relative/cfg", "/home/u", "/home/u/.config/uptilt/prefs"}));

}  // namespace
}  // namespace uptilt
