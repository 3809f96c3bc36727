#pragma once
// Counts the operator new calls of the current thread while a counter is alive (this program
// replaces the global operator new).

#include <cstdint>

namespace uptilt::test {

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

}  // namespace uptilt::test
