// Counting wrappers around glibc's malloc, calloc and realloc: an executable's definitions take
// the place of the C library's for every shared library. In a file of its own: with a use in
// sight the compiler takes free() for a mismatch.

#include <cstddef>
#include <cstdint>

#include "alloc_counter.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {
thread_local uint64_t c_allocations = 0;
}  // namespace

namespace uptilt::test {

uint64_t thread_c_allocations() {
  return c_allocations;
}

}  // namespace uptilt::test

extern "C" {
void* malloc(size_t size) {
  if (uptilt::test::counting_allocations()) ++c_allocations;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  if (uptilt::test::counting_allocations()) ++c_allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  if (uptilt::test::counting_allocations()) ++c_allocations;
  return __libc_realloc(p, size);
}
}
