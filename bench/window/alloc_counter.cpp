// Replaces the global operator new and delete of the benchmark program. In a file of its own:
// with a use in sight the compiler takes free() for a mismatch.

#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counted = false;
thread_local uint64_t t_allocations = 0;
}  // namespace

namespace uptilt::bench {

void count_allocations_on_this_thread() {
  t_counted = true;
}
uint64_t thread_allocations() {
  return t_allocations;
}

}  // namespace uptilt::bench

void* operator new(std::size_t size) {
  if (t_counted) ++t_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
