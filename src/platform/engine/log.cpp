#include "platform/engine/log.h"

namespace uptilt {

void Log::write(std::string_view line) {
  pending_.emplace_back(line);
  // The console only reads the tail; keep a bound so a long run cannot grow without limit.
  if (pending_.size() > 10000) pending_.erase(pending_.begin(), pending_.begin() + 5000);
  if (sink_) sink_(line);
}

void Log::warning(std::string_view line) {
  write("warning: " + std::string(line));
}

void Log::error(std::string_view line) {
  write("error: " + std::string(line));
}

std::vector<std::string> Log::take_lines() {
  std::vector<std::string> lines;
  lines.swap(pending_);
  return lines;
}

}  // namespace uptilt
