// The allocation counter itself: every "no allocation" check in the render and UI tests and in
// the benchmarks passes vacuously if it stops counting.

#include "alloc_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace uptilt::test {
namespace {

// Kept where the compiler cannot see them unused, so it may not drop the allocations (Clang
// removes a new whose result never escapes).
struct alignas(64) Wide {
  char c[64];
};
std::unique_ptr<int> sink, sink2;
std::unique_ptr<int[]> sink_array;
std::unique_ptr<Wide> sink_wide;

TEST(AllocationCounter, CountsEveryFormOfNewOnItsThreadWhileAlive) {
  AllocationCounter counter;
  sink = std::make_unique<int>(1);
  sink_array = std::make_unique<int[]>(4);
  sink_wide = std::make_unique<Wide>();
  EXPECT_EQ(counter.count(), 3);
}

TEST(AllocationCounter, NestsAndIgnoresOtherThreads) {
  AllocationCounter outer;
  {
    AllocationCounter inner;
    sink = std::make_unique<int>(1);
    EXPECT_EQ(inner.count(), 1);
  }
  std::thread other([] { std::vector<int> v(100); });
  const int64_t before_join = outer.count();
  other.join();
  // Starting the thread may allocate here; the vector on the other thread is never counted.
  EXPECT_GE(before_join, 1);
  const int64_t after = outer.count();
  sink2 = std::make_unique<int>(2);
  EXPECT_EQ(outer.count(), after + 1);
}

TEST(AllocationCounter, CountsTheWholeThreadOnceAsked) {
  std::thread t([] {
    const uint64_t quiet = thread_allocations();
    sink = std::make_unique<int>(1);
    EXPECT_EQ(thread_allocations(), quiet) << "not counted before asking";
    count_allocations_on_this_thread();
    EXPECT_TRUE(counting_allocations());
    sink = std::make_unique<int>(2);
    EXPECT_EQ(thread_allocations(), quiet + 1);
  });
  t.join();
  EXPECT_FALSE(counting_allocations()) << "only the thread that asked";
}

}  // namespace
}  // namespace uptilt::test
