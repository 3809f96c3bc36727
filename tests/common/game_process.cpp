#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace uptilt::test {

std::string game_path() {
  return UPTILT_GAME_PATH;
}
std::string fixture_assets() {
  return UPTILT_FIXTURE_ASSETS;
}

namespace {

std::string temp_file() {
  char path[] = "/tmp/uptilt_scenario_XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  return path;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

GameProcess::GameProcess(std::vector<std::string> args) {
  int in_pipe[2], out_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
  stderr_path_ = temp_file();
  args.insert(args.begin(), game_path());
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    const int err = open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    close(in_pipe[1]);
    close(out_pipe[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  to_game_ = in_pipe[1];
  from_game_ = out_pipe[0];
  signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() {
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (to_game_ >= 0) close(to_game_);
  if (from_game_ >= 0) close(from_game_);
  std::remove(stderr_path_.c_str());
}

std::string GameProcess::read_line() {
  for (;;) {
    const size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    char chunk[4096];
    const ssize_t n = read(from_game_, chunk, sizeof chunk);
    if (n <= 0)
      throw std::runtime_error("the game ended without a reply; stderr: " + error_output());
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

void GameProcess::send_silent(const std::string& line) {
  const std::string out = line + "\n";
  if (write(to_game_, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
    throw std::runtime_error("the game does not read its input");
}

Json GameProcess::send(const std::string& line) {
  send_silent(line);
  const std::string reply = read_line();
  try {
    return Json::parse(reply);
  } catch (const std::exception&) {
    throw std::runtime_error("not a JSON reply to \"" + line + "\": " + reply);
  }
}

int GameProcess::finish() {
  if (status_ >= 0) return status_;
  close(to_game_);
  to_game_ = -1;
  int status = 0;
  waitpid(pid_, &status, 0);
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

std::string GameProcess::error_output() const {
  return slurp(stderr_path_);
}

RunResult run_game(const std::vector<std::string>& args, const std::string& input) {
  const std::string in_path = temp_file(), out_path = temp_file(), err_path = temp_file();
  std::ofstream(in_path) << input;
  // Built by appending only: GCC 12 warns falsely about "'" + std::string (-Wrestrict).
  std::string command;
  auto append = [&command](std::initializer_list<std::string_view> parts) {
    for (const std::string_view p : parts) command.append(p);
  };
  append({"'", game_path(), "'"});
  for (const auto& a : args) append({" '", a, "'"});
  append({" <", in_path, " >", out_path, " 2>", err_path});
  const int raw = std::system(command.c_str());
  RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out_path), slurp(err_path)};
  std::remove(in_path.c_str());
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return r;
}

}  // namespace uptilt::test
