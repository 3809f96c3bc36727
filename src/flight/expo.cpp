#include "flight/expo.h"

#include <cmath>

#include "flight/addforce.h"

namespace uptilt::flight {

float expo_curve(float a, float e, float s) {
  // At s = 1 the curve is 0 ÷ 0 at the ends and beyond it the denominator changes sign; the
  // highest amount the store can hold below 1 is 0.99.
  if (!(s < 1.0f) || !std::isfinite(s)) s = kMaxSuperexpo;
  if (!std::isfinite(e)) e = 0.0f;
  const float numerator = e * (a * (a * a)) + (1.0f - e) * a;
  return (1.0f - s) * numerator / (1.0f - std::fabs(a) * s);
}

void fill_expo_table(std::span<float> table, float e, float s) {
  for (int32_t k = 0; k < kExpoEntries && k < static_cast<int32_t>(table.size()); ++k) {
    const float a = static_cast<float>(k - kExpoCentre) / 1000.0f;
    table[static_cast<size_t>(k)] = expo_curve(a, e, s);
  }
}

int32_t expo_index(float command) {
  const float p = command * 1000.0f;
  // Out-of-range commands (keyboard axes are not clamped) and NaN land on the ends without
  // an undefined float-to-int conversion.
  if (!(p > -2000.0f)) return 0;
  if (p > 2000.0f) return kExpoEntries - 1;
  const int32_t index = static_cast<int32_t>(p) + kExpoCentre;
  if (index < 0) return 0;
  if (index > kExpoEntries - 1) return kExpoEntries - 1;
  return index;
}

}  // namespace uptilt::flight

namespace uptilt {

void addforce::precalculate_expo() {
  flight::fill_expo_table(expovalue, expo_ny, superexpo);
}

float addforce::expo_lookup(float command) {
  expovalueindex = flight::expo_index(command);
  return expovalue[static_cast<size_t>(expovalueindex)];
}

}  // namespace uptilt
