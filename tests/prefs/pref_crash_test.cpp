// A process killed at any moment of a flush leaves the old or the new file whole, never a mix.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/prefs/pref_store.h"
#include "prefs_test_util.h"

namespace uptilt {
namespace {

using PrefCrash = test::TempDirTest;

// Two contents that differ in size, keys and values, so any mix of them is detectable.
PrefStore make_store(const std::filesystem::path& file, int count, int sign) {
  PrefStore s;
  s.set_path(file);
  for (int i = 0; i < count; ++i) s.write("key\n#" + std::to_string(i) + "= x", sign * i);
  return s;
}

// Child: flush A and B in turn forever, starting with `first`; one byte down the pipe before
// each flush starts.
[[noreturn]] void flush_forever(PrefStore& first, PrefStore& second, int pipe_fd) {
  for (bool use_first = true;; use_first = !use_first) {
    const char starting = 1;
    if (::write(pipe_fd, &starting, 1) != 1) _exit(3);
    if (!(use_first ? first : second).flush()) _exit(2);
  }
}

TEST_F(PrefCrash, KilledFlushLeavesOneWholeVersion) {
  const auto file = dir_ / "prefs";
  PrefStore a = make_store(file, 2000, 1);
  PrefStore b = make_store(file, 3000, -1);
  const auto a_entries = a.entries();
  const auto b_entries = b.entries();
  ASSERT_TRUE(a.flush());

  bool on_disk_a = true;
  int saw_a = 0, saw_b = 0;
  // UPTILT_KILL_ROUNDS=1000 for the long run; the delays repeat every 80 rounds.
  const char* asked = std::getenv("UPTILT_KILL_ROUNDS");
  const int rounds = asked ? std::max(1, std::atoi(asked)) : 80;
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      // Start with the content not on disk, so every flush is a change.
      if (on_disk_a) flush_forever(b, a, fds[1]);
      flush_forever(a, b, fds[1]);
    }
    ::close(fds[1]);
    // Kill 0 … 31 ms after the first flush starts: densely early, where the file is being
    // formatted and written, sparsely later through sync, rename and the next flushes.
    char starting = 0;
    ASSERT_EQ(::read(fds[0], &starting, 1), 1) << "child never started";
    std::this_thread::sleep_for(std::chrono::microseconds((round % 80) * (round % 80) * 5));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child failed on its own, status " << status;
    ::close(fds[0]);

    PrefStore loaded;
    const LoadReport report = loaded.load(file);
    ASSERT_FALSE(report.damaged) << "round " << round << ": " << report.warning;
    const auto got = loaded.entries();
    const bool is_a = got == a_entries;
    const bool is_b = got == b_entries;
    ASSERT_TRUE(is_a || is_b) << "round " << round << ": torn store of " << got.size();
    // The killed flush's temporary file is gone after the load.
    for (const std::string& name : listing())
      ASSERT_FALSE(name.starts_with("prefs.tmp-")) << "round " << round << ": " << name;
    on_disk_a = is_a;
    saw_a += is_a;
    saw_b += is_b;
  }
  RecordProperty("saw_a", saw_a);
  RecordProperty("saw_b", saw_b);
}

}  // namespace
}  // namespace uptilt
