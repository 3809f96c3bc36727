#pragma once
// Counts heap allocations (every replaced global operator new) made by the threads that asked
// for it; other threads (the audio mixer's, the GL driver's) are not counted.

#include <cstdint>

namespace uptilt::bench {

void count_allocations_on_this_thread();
// Allocations this thread has made since it asked to be counted.
uint64_t thread_allocations();

}  // namespace uptilt::bench
