#pragma once
// Counts the program's calls of operator new while a counter is open (alloc_counter.cpp
// replaces the global allocation functions).

#include <cstdint>

namespace uptilt::test {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  int64_t count() const;
};

}  // namespace uptilt::test
