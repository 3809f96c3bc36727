#pragma once
// The diagnostic log: lines kept for the console and echoed to a sink (stderr in the game).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace uptilt {

class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  void set_sink(Sink sink) { sink_ = std::move(sink); }

  void info(std::string_view line) { write(line); }
  void warning(std::string_view line);
  void error(std::string_view line);

  // Lines written since the last call.
  std::vector<std::string> take_lines();

 private:
  void write(std::string_view line);

  Sink sink_;
  std::vector<std::string> pending_;
};

}  // namespace uptilt
