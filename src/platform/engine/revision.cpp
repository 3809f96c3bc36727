#include "platform/engine/revision.h"

#include <atomic>

namespace uptilt {

uint64_t fresh_revision() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace uptilt
