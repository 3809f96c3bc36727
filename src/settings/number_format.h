#pragma once
// Numbers as the settings labels show them: a fixed count of decimals, digit grouping in threes
// ("1,087", "23.1", "0.50"). Halves round away from zero; a value that rounds to zero shows
// without a sign.

#include <string>

namespace uptilt::settings {

// decimals 0 … 9; NaN and the infinities show as "NaN", "∞" and "-∞".
std::string grouped_number(double value, int decimals);

}  // namespace uptilt::settings
