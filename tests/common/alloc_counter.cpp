#include "alloc_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// Every form of the global operator new and delete is replaced, so that libraries mixing forms
// (LLVM in the GL driver allocates with nothrow new) pair with a matching delete.

namespace {

// Per thread: GL drivers allocate on worker threads of their own.
thread_local int64_t allocations = 0;
thread_local int counting = 0;

void* try_allocate(std::size_t size, std::size_t align = 0) {
  if (counting) ++allocations;
  if (size == 0) size = 1;
  if (align <= alignof(std::max_align_t)) return std::malloc(size);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

void* allocate(std::size_t size, std::size_t align = 0) {
  if (void* p = try_allocate(size, align)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) {
  return allocate(n);
}
void* operator new[](std::size_t n) {
  return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return try_allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return try_allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return try_allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return try_allocate(n, static_cast<std::size_t>(a));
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace uptilt::test {

void count_allocations_on_this_thread() {
  ++counting;
}
bool counting_allocations() noexcept {
  return counting > 0;
}
uint64_t thread_allocations() {
  return static_cast<uint64_t>(allocations);
}

AllocationCounter::AllocationCounter() : start_(allocations) {
  ++counting;
}
AllocationCounter::~AllocationCounter() {
  --counting;
}
int64_t AllocationCounter::count() const {
  return allocations - start_;
}

}  // namespace uptilt::test
