#include "platform/ui/ui_events.h"

#include <charconv>

#include "platform/engine/object.h"

namespace uptilt {

bool send_to_object(GameObject& target, std::string_view operation,
                    std::span<const std::string> args, std::string& error) {
  std::string reasons;
  for (const auto& component : target.components()) {
    std::string why;
    if (component->invoke(operation, args, why)) {
      error.clear();
      return true;
    }
    if (!why.empty()) reasons += (reasons.empty() ? "" : "; ") + why;
  }
  error = "no component of '" + target.name() + "' takes " + std::string(operation);
  if (!reasons.empty()) error += " (" + reasons + ")";
  return false;
}

std::string ui_number_text(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace uptilt
