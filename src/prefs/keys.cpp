#include "prefs/keys.h"

namespace uptilt::keys {
namespace {

std::string concat(std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(a.size() + b.size());
  out += a;
  out += b;
  return out;
}

}  // namespace

std::string user_slot_key(UserSlot slot, std::string_view flight_key) {
  return concat(user_slot_prefix(slot), flight_key);
}

std::string stick_key(std::string_view stick, std::string_view suffix) {
  return concat(stick, suffix);
}
std::string invertera_key(std::string_view stick) {
  return concat(stick, invertera_suffix);
}
std::string multiplicera_key(std::string_view stick) {
  return concat(stick, multiplicera_suffix);
}
std::string trim_key(std::string_view stick) {
  return concat(stick, trim_suffix);
}

std::string joyaxis_name(int32_t axis) {
  return concat(joyaxis_prefix, std::to_string(axis));
}

}  // namespace uptilt::keys
