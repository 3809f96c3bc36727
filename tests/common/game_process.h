#pragma once
// Runs the real executable headless and talks to its console over pipes, one line each way.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace uptilt::test {

using Json = nlohmann::json;

class GameProcess {
 public:
  explicit GameProcess(std::vector<std::string> args);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Sends one console line and returns its parsed reply.
  Json send(const std::string& line);
  // Sends a line that gets no reply (blank, comment).
  void send_silent(const std::string& line);
  // Closes the console's input and returns the exit status.
  int finish();
  // Everything the game wrote to standard error so far (after finish: all of it).
  std::string error_output() const;

 private:
  std::string read_line();

  int pid_ = -1;
  int to_game_ = -1;
  int from_game_ = -1;
  std::string stderr_path_;
  std::string buffer_;
  int status_ = -1;
};

// Runs the executable to the end with `input` on standard input.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};
RunResult run_game(const std::vector<std::string>& args, const std::string& input = "");

std::string game_path();
std::string fixture_assets();

}  // namespace uptilt::test
