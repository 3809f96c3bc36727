#include "platform/prefs/pref_disk.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace uptilt::pref_disk {
namespace fs = std::filesystem;
namespace {

std::string errno_text() {
  return std::generic_category().message(errno);
}

// Closes on scope exit; keeps the error paths of write_atomically short.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the result; close can fail with EIO on delayed write errors.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool sync_directory(const fs::path& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

constexpr const char* kTempInfix = ".tmp-";
constexpr size_t kTempRandomChars = 6;  // mkstemp's XXXXXX

std::string local_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

void ignore_file_size_signal() {
  // Beyond RLIMIT_FSIZE a write raises SIGXFSZ, whose default kills the process with the
  // temporary file left behind. Ignored, the write fails with EFBIG and the flush reports it.
  // A handler the program set itself is left alone.
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace

fs::path follow_links(const fs::path& path) {
  fs::path resolved = path;
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(resolved, ec); ++hops) {
    const fs::path link = fs::read_symlink(resolved, ec);
    if (ec) break;
    resolved = link.is_absolute() ? link : resolved.parent_path() / link;
  }
  return resolved;
}

size_t remove_stale_temporaries(const fs::path& target) {
  const std::string prefix = target.filename().string() + kTempInfix;
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kTempRandomChars || !name.starts_with(prefix)) continue;
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    std::error_code remove_ec;
    if (fs::remove(it->path(), remove_ec)) ++removed;
  }
  return removed;
}

ReadStatus read_file(const fs::path& path, std::string& text, std::string& error) {
  text.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return ReadStatus::missing;
    error = errno_text();
    return ReadStatus::failed;
  }
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n == 0) return ReadStatus::ok;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno_text();
      return ReadStatus::failed;
    }
    text.append(buf, static_cast<size_t>(n));
  }
}

bool write_atomically(const fs::path& link_or_file, std::string_view text, std::string& error) {
  ignore_file_size_signal();
  // Renaming over a link would replace the link with a plain file.
  const fs::path target = follow_links(link_or_file);
  if (target.filename().empty()) {
    error = "not a file path";
    return false;
  }
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create directory " + dir.string() + ": " + ec.message();
    return false;
  }

  std::string temp = (dir / (target.filename().string() + kTempInfix + "XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));
  if (fd.get() < 0) {
    error = "cannot create a file in " + dir.string() + ": " + errno_text();
    return false;
  }
  auto fail = [&](const char* step) {
    error = std::string(step) + " " + temp + ": " + errno_text();
    ::unlink(temp.c_str());
    return false;
  };
  // mkstemp makes the file 0600; a file the user has opened up keeps its mode.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
    return fail("cannot set the mode of");
  }
  if (!write_all(fd.get(), text)) return fail("cannot write");
  if (::fsync(fd.get()) != 0) return fail("cannot sync");
  if (!fd.close()) return fail("cannot close");
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot replace " + target.string() + ": " + errno_text();
    ::unlink(temp.c_str());
    return false;
  }
  // Without this the rename itself may be lost in a power cut; the file is in place either way.
  if (!sync_directory(dir)) {
    error = "replaced " + target.string() + " but cannot sync its directory: " + errno_text();
    return false;
  }
  return true;
}

fs::path keep_aside(const fs::path& path, std::string& error) {
  const std::string base = path.string() + ".damaged-" + local_stamp();
  std::error_code ec;
  for (int n = 1; n <= 100; ++n) {
    const fs::path copy = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    // copy_options::none refuses an existing target, so an earlier copy is never replaced.
    if (fs::copy_file(path, copy, fs::copy_options::none, ec)) return copy;
    if (ec != std::errc::file_exists) break;
  }
  error = ec.message();
  return {};
}

}  // namespace uptilt::pref_disk
