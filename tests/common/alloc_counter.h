#pragma once
// Counts heap allocations of the threads that ask for it; other threads (the audio mixer's, the
// GL driver's rasterisers) are not counted. A program linking uptilt_alloc_counter has every
// form of the global operator new and delete replaced; one that also links
// uptilt_c_alloc_counter has counting wrappers around glibc's malloc, calloc and realloc too
// (never in a sanitized build: the sanitizer's own allocator must see those calls).

#include <cstdint>

namespace uptilt::test {

// Counts this thread's operator new calls while alive; counters may nest.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  int64_t count() const;

 private:
  int64_t start_;
};

// From now on, for the rest of the thread's life.
void count_allocations_on_this_thread();
// True while this thread's allocations are counted.
bool counting_allocations() noexcept;
// operator new calls this thread has made while counted.
uint64_t thread_allocations();
// malloc, calloc and realloc calls of this thread while counted (operator new's included, and
// what C libraries ask for: the GL driver, SDL, libc). Only with uptilt_c_alloc_counter.
uint64_t thread_c_allocations();

}  // namespace uptilt::test

namespace uptilt::bench {
using test::count_allocations_on_this_thread;
using test::thread_allocations;
using test::thread_c_allocations;
}  // namespace uptilt::bench
