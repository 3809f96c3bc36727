#include "settings/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace uptilt::settings {

std::string grouped_number(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-∞" : "∞";
  decimals = std::clamp(decimals, 0, 9);

  const double magnitude = std::fabs(value);
  // Digits of |value| rounded to `decimals`, without the point. Below 2^53 the scaled value is
  // a whole number a double holds exactly, so std::round gives halves away from zero.
  std::string digits;
  const double scaled = magnitude * std::pow(10.0, decimals);
  if (scaled < 9.0e15) {
    digits = std::to_string(static_cast<long long>(std::round(scaled)));
  } else {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    digits = buffer;
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  }
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, static_cast<size_t>(decimals + 1) - digits.size(), '0');

  const size_t whole_length = digits.size() - static_cast<size_t>(decimals);
  std::string out;
  if (value < 0 && digits.find_first_not_of('0') != std::string::npos) out += '-';
  for (size_t i = 0; i < whole_length; ++i) {
    if (i > 0 && (whole_length - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  if (decimals > 0) {
    out += '.';
    out.append(digits, whole_length, std::string::npos);
  }
  return out;
}

}  // namespace uptilt::settings
