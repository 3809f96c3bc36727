// The allocation counter itself: every "no allocation" check in the render and UI tests and in
// the benchmarks passes vacuously if it stops counting.

#include "alloc_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace uptilt::test {
namespace {

// Kept where the compiler cannot see it unused, so it may not drop the allocation.
std::unique_ptr<int> sink;

TEST(AllocationCounter, CountsEveryFormOfNewOnItsThreadWhileAlive) {
  AllocationCounter counter;
  auto a = std::make_unique<int>(1);
  auto b = std::make_unique<int[]>(4);
  struct alignas(64) Wide {
    char c[64];
  };
  auto w = std::make_unique<Wide>();
  EXPECT_EQ(counter.count(), 3);
}

TEST(AllocationCounter, NestsAndIgnoresOtherThreads) {
  AllocationCounter outer;
  std::unique_ptr<int> kept;
  {
    AllocationCounter inner;
    kept = std::make_unique<int>(1);
    EXPECT_EQ(inner.count(), 1);
  }
  std::thread other([] { std::vector<int> v(100); });
  const int64_t before_join = outer.count();
  other.join();
  // Starting the thread may allocate here; the vector on the other thread is never counted.
  EXPECT_GE(before_join, 1);
  const int64_t after = outer.count();
  auto more = std::make_unique<int>(2);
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
