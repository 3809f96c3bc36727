# Allocation counting for tests and benchmarks (see alloc_counter.h). Object libraries, so the
# replaced operator new and the C wrappers are always linked in. Included from here and from the
# benchmarks, which are built without the tests too.
include_guard(GLOBAL)
add_library(uptilt_alloc_counter OBJECT ${CMAKE_CURRENT_LIST_DIR}/alloc_counter.cpp)
target_include_directories(uptilt_alloc_counter PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# Replaces malloc itself: never for a sanitized program. Object files reach only the programs
# that link them directly, so a program linking this one links uptilt_alloc_counter too.
add_library(uptilt_c_alloc_counter OBJECT ${CMAKE_CURRENT_LIST_DIR}/c_alloc_counter.cpp)
target_include_directories(uptilt_c_alloc_counter PUBLIC ${CMAKE_CURRENT_LIST_DIR})
