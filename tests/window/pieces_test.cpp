// The loop's pacing rule and its console reader, without a window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/frame_pacer.h"
#include "app/stdin_lines.h"
#include "platform/engine/display.h"

namespace uptilt {
namespace {

struct CapCase {
  int vsync;
  int target;
  int refresh_hz;
  double cap;
};

class FrameRateCap : public ::testing::TestWithParam<CapCase> {};

INSTANTIATE_TEST_SUITE_P(Table, FrameRateCap,
                         ::testing::Values(
                             // The flight scenes: no vertical sync, 60 frames per second.
                             CapCase{0, 60, 60, 60}, CapCase{0, 60, 144, 60}, CapCase{0, 30, 0, 30},
                             // No sync and no target: as fast as it goes.
                             CapCase{0, -1, 60, 0}, CapCase{0, 0, 60, 0},
                             // Synced: the swap paces; the target is not used, only a guard.
                             CapCase{1, -1, 60, 120}, CapCase{1, 60, 75, 150},
                             CapCase{1, -1, 0, 120}));

TEST_P(FrameRateCap, FollowsVsyncAndTarget) {
  Display d;
  d.vsync = GetParam().vsync;
  d.target_frame_rate = GetParam().target;
  EXPECT_EQ(frame_rate_cap(d, GetParam().refresh_hz), GetParam().cap);
}

class Pipe : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void write_text(const std::string& s) {
    ASSERT_EQ(write(fds_[1], s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  void close_writer() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  int reader() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(Pipe, HandsOutCompleteLinesOnlyAndNeverWaits) {
  StdinLines lines(reader());
  std::string line;
  EXPECT_FALSE(lines.next(line)) << "nothing has arrived";
  write_text("frames 3\nscreenshot /tmp/a b.png\r\nke");
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "frames 3");
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "screenshot /tmp/a b.png");
  EXPECT_FALSE(lines.next(line)) << "half a line waits for its end";
  write_text("y w down\n\n");
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "key w down");
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(lines.ended());
}

TEST_F(Pipe, LastUnterminatedLineAtTheEndThenEnded) {
  StdinLines lines(reader());
  std::string line;
  write_text("scene\nquit");
  close_writer();
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "scene");
  EXPECT_FALSE(lines.ended()) << "a line is still to come";
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "quit");
  EXPECT_FALSE(lines.next(line));
  EXPECT_TRUE(lines.ended());
}

TEST_F(Pipe, LongInputArrivesWhole) {
  StdinLines lines(reader());
  std::string sent;
  for (int i = 0; i < 2000; ++i) sent += "axis joyaxis01 0." + std::to_string(i) + "\n";
  write_text(sent);  // more than one read's worth
  close_writer();
  std::string line, got;
  while (lines.next(line)) got += line + "\n";
  EXPECT_EQ(got, sent);
  EXPECT_TRUE(lines.ended());
}

}  // namespace
}  // namespace uptilt
