#include "replay/best_store.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace uptilt::replay {
namespace {

namespace fs = std::filesystem;

Recording race(int32_t scene, int32_t seed, int32_t laps, float seconds) {
  Recording r;
  r.scene = scene;
  r.prefs = {{"laps", laps}, {"random_seed", seed}};
  r.race = {90, 500, seconds, laps};
  return r;
}

struct BestStoreTest : testing::Test {
  fs::path dir;
  void SetUp() override {
    char pattern[] = "/tmp/uptilt-bests-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(BestStoreTest, KeepsTheFastestPerCourseAndFindsItAgainAfterARestart) {
  {
    BestStore store(dir);
    EXPECT_FALSE(store.offer(race(12, 7, 1, 20)).previous.has_value());
    const auto slower = store.offer(race(12, 7, 1, 21));
    EXPECT_FALSE(slower.kept);
    EXPECT_EQ(slower.previous, 20);
    EXPECT_TRUE(store.offer(race(12, 7, 1, 19.5f)).kept);
    EXPECT_TRUE(store.offer(race(12, 8, 1, 30)).kept) << "another seed is another course";
    EXPECT_TRUE(store.offer(race(12, 7, 3, 60)).kept) << "another lap count too";
    EXPECT_TRUE(store.offer(race(8, 7, 1, 40)).kept);
  }
  BestStore again(dir);
  ASSERT_NE(again.best({12, 7, 1}), nullptr);
  EXPECT_EQ(again.best({12, 7, 1})->race.seconds, 19.5f);
  EXPECT_EQ(again.best({12, 8, 1})->race.seconds, 30);
  EXPECT_EQ(again.best({8, 0, 1})->race.seconds, 40) << "the seed counts only in scene 12";
  EXPECT_EQ(again.best({12, 9, 1}), nullptr);
}

TEST_F(BestStoreTest, AnUnfinishedRaceIsNoBest) {
  BestStore store(dir);
  Recording r = race(8, 0, 1, 10);
  r.race.finish_step = -1;
  EXPECT_FALSE(store.offer(r).kept);
  EXPECT_EQ(store.best({8, 0, 1}), nullptr);
}

TEST_F(BestStoreTest, ADamagedFileIsSetAsideWithOneWarning) {
  BestStore first(dir);
  first.offer(race(8, 0, 1, 10));
  const fs::path file = first.file_of({8, 0, 1});
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "UPTILT-REPLAY\nbroken";
  std::vector<std::string> warnings;
  BestStore store(dir);
  store.set_warning_sink([&](const std::string& w) { warnings.push_back(w); });
  EXPECT_EQ(store.best({8, 0, 1}), nullptr);
  EXPECT_EQ(store.best({8, 0, 1}), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("kept aside as"), std::string::npos) << warnings[0];
  int aside = 0;
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    aside += e.path().filename().string().find(".damaged-") != std::string::npos;
  EXPECT_EQ(aside, 1);
  EXPECT_TRUE(store.offer(race(8, 0, 1, 12)).kept);
  EXPECT_EQ(BestStore(dir).best({8, 0, 1})->race.seconds, 12);
}

TEST_F(BestStoreTest, ARecordingOfAnotherCourseUnderThisNameIsNotItsBest) {
  BestStore first(dir);
  first.offer(race(8, 0, 1, 10));
  fs::rename(first.file_of({8, 0, 1}), first.file_of({8, 0, 3}));
  BestStore store(dir);
  EXPECT_EQ(store.best({8, 0, 3}), nullptr);
}

TEST(BestStoreFolder, FollowsXdgDataHome) {
  setenv("XDG_DATA_HOME", "/data/here", 1);
  EXPECT_EQ(default_data_folder(), fs::path("/data/here/uptilt"));
  setenv("XDG_DATA_HOME", "relative", 1);
  setenv("HOME", "/home/pilot", 1);
  EXPECT_EQ(default_data_folder(), fs::path("/home/pilot/.local/share/uptilt"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(default_data_folder(), fs::path("/home/pilot/.local/share/uptilt"));
}

}  // namespace
}  // namespace uptilt::replay

namespace uptilt::replay {
namespace {

// A child rewrites the best again and again (each race faster) until it is killed; whenever
// that happens, the file on disk is a whole best: the old one or the new one.
TEST_F(BestStoreTest, KilledDuringAWriteItLeavesTheOldOrTheNewBest) {
  Recording big = race(8, 0, 1, 1000);
  big.steps.assign(200000, Pose{});  // about 5 MB, so that a kill often lands inside a write
  BestStore(dir).offer(big);
  const fs::path file = BestStore(dir).file_of({8, 0, 1});
  for (int round = 0; round < 8; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      BestStore store(dir);
      for (float t = 999 - static_cast<float>(round); t > 0; t -= 0.01f) {
        big.race.seconds = t;
        store.offer(big);
      }
      _exit(0);
    }
    usleep(static_cast<useconds_t>(20000 + 7000 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Recording back;
    std::string error;
    ASSERT_TRUE(decode_recording(bytes, back, error)) << "round " << round << ": " << error;
    EXPECT_TRUE(back.race.finished());
  }
}

}  // namespace
}  // namespace uptilt::replay
