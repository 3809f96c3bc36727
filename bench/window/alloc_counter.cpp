// Replaces the global operator new and delete of the benchmark program, and puts counting
// wrappers around glibc's malloc, calloc and realloc (an executable's definitions take the place
// of the C library's for every shared library). In a file of its own: with a use in sight the
// compiler takes free() for a mismatch.

#include "alloc_counter.h"

#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {
thread_local bool t_counted = false;
thread_local uint64_t t_allocations = 0;
thread_local uint64_t t_c_allocations = 0;
}  // namespace

namespace uptilt::bench {

void count_allocations_on_this_thread() {
  t_counted = true;
}
uint64_t thread_allocations() {
  return t_allocations;
}
uint64_t thread_c_allocations() {
  return t_c_allocations;
}

}  // namespace uptilt::bench

extern "C" {
void* malloc(size_t size) {
  if (t_counted) ++t_c_allocations;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  if (t_counted) ++t_c_allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  if (t_counted) ++t_c_allocations;
  return __libc_realloc(p, size);
}
}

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
