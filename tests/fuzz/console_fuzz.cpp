// The console's line parser and dispatcher on arbitrary lines, from the main menu ("load 8" in
// the corpus reaches the meadow): every line gets nothing (blank, comment) or one JSON object
// with "ok", never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game_harness.h"
#include "platform/automation/console.h"

namespace {

// "frames K" and "steps K" with a large K only take long; a fuzz run must stay fast.
bool too_long(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  long long count = 0;
  in >> word;
  if (word != "frames" && word != "steps") return false;
  return (in >> count) && count > 20;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace uptilt;
  auto& g = fuzz::game();
  g.prefs.delete_all();
  std::string error;
  if (!g.engine.load_now(0, &error)) std::abort();
  Console console(
      g.engine,
      [&](float seconds) {
        g.input.begin_frame(seconds);
        g.engine.run_frame(seconds);
      },
      1.0f / 60.0f);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  int count = 0;
  for (std::string line; std::getline(lines, line) && count < 16; ++count) {
    if (too_long(line) || line.starts_with("screenshot")) continue;
    const std::string reply = console.execute(line);
    if (reply.empty()) continue;
    const auto parsed = nlohmann::json::parse(reply, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("ok")) std::abort();
  }
  return 0;
}
