#pragma once
// Counts heap allocations made by the threads that asked for it; other threads (the audio
// mixer's, the GL driver's rasterisers) are not counted. Two counts: every replaced global
// operator new (our C++ code and the C++ libraries), and every malloc, calloc and realloc (the
// same plus what C libraries on this thread ask for: the GL driver, SDL, libc). The difference
// is the driver's share.

#include <cstdint>

namespace uptilt::bench {

void count_allocations_on_this_thread();
// operator new calls this thread has made since it asked to be counted.
uint64_t thread_allocations();
// malloc, calloc and realloc calls of this thread since then (operator new's included).
uint64_t thread_c_allocations();

}  // namespace uptilt::bench
