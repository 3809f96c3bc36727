// The preference file parser on arbitrary bytes: never a crash, and whatever it keeps survives
// a write and a read unchanged and undamaged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/prefs/pref_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace uptilt::pref_file;
  const Parsed parsed = parse(std::string_view(reinterpret_cast<const char*>(data), size));
  // The store keeps the later of two equal keys; the file holds them sorted.
  std::map<std::string, int32_t> kept;
  for (const auto& [key, value] : parsed.entries) kept[key] = value;
  const Entries sorted(kept.begin(), kept.end());
  const Parsed again = parse(format(sorted));
  if (again.damaged() || again.entries != sorted) std::abort();
  return 0;
}
