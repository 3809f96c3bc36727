#pragma once
// Numbers for remembered lookups. Every call gives a number no earlier call of the process gave,
// so an owner that takes a fresh one at every change never matches a lookup remembered from
// another owner or from an earlier state of its own. Never 0, which stands for "none yet".

#include <cstdint>

namespace uptilt {

uint64_t fresh_revision();

}  // namespace uptilt
