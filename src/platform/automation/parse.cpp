#include "platform/automation/parse.h"

#include <charconv>
#include <cmath>

#include "platform/automation/console.h"

namespace uptilt {

void expect_args(const CommandLine& c, size_t count, const char* usage) {
  if (c.size() != count + 1) throw CommandError{std::string("usage: ") + usage};
}

int64_t parse_int(const std::string& word, const char* what, int64_t min, int64_t max) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || p != word.data() + word.size() || word.empty())
    throw CommandError{std::string(what) + " must be a whole number, not \"" + word + "\""};
  if (v < min || v > max)
    throw CommandError{std::string(what) + " must be within " + std::to_string(min) + " … " +
                       std::to_string(max)};
  return v;
}

float parse_float(const std::string& word, const char* what) {
  float v = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || p != word.data() + word.size() || word.empty() || !std::isfinite(v))
    throw CommandError{std::string(what) + " must be a number, not \"" + word + "\""};
  return v;
}

bool parse_bool(const std::string& word, const char* what) {
  if (word == "true") return true;
  if (word == "false") return false;
  throw CommandError{std::string(what) + " must be true or false, not \"" + word + "\""};
}

}  // namespace uptilt
