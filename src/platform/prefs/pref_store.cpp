#include "platform/prefs/pref_store.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/prefs/pref_disk.h"
#include "platform/prefs/pref_file_format.h"

namespace uptilt {
namespace {

uint64_t next_version() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

PrefStore::PrefStore() : version_(next_version()) {}

PrefStore::PrefStore(const PrefStore& other)
    : values_(other.values_),
      path_(other.path_),
      protected_reason_(other.protected_reason_),
      version_(next_version()) {}

PrefStore::PrefStore(PrefStore&& other) noexcept
    : values_(std::move(other.values_)),
      path_(std::move(other.path_)),
      protected_reason_(std::move(other.protected_reason_)),
      version_(next_version()) {
  other.changed();
}

PrefStore& PrefStore::operator=(const PrefStore& other) {
  if (this == &other) return *this;
  values_ = other.values_;
  path_ = other.path_;
  protected_reason_ = other.protected_reason_;
  changed();
  return *this;
}

PrefStore& PrefStore::operator=(PrefStore&& other) noexcept {
  if (this == &other) return *this;
  values_ = std::move(other.values_);
  path_ = std::move(other.path_);
  protected_reason_ = std::move(other.protected_reason_);
  changed();
  other.changed();
  return *this;
}

void PrefStore::changed() {
  version_ = next_version();
}

int32_t PrefStore::read(std::string_view key, int32_t default_value) const {
  const auto it = values_.find(key);
  return it == values_.end() ? default_value : it->second;
}

void PrefStore::refresh(const PrefKey& key) const {
  const auto it = values_.find(key.key_);
  key.value_ = it == values_.end() ? std::nullopt : std::optional<int32_t>(it->second);
  key.seen_ = version_;
}

void PrefStore::write(std::string_view key, int32_t value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (it->second == value) {
    return;  // nothing any read could tell apart
  } else {
    it->second = value;
  }
  changed();
}

void PrefStore::write(const PrefKey& key, int32_t value) {
  if (key.seen_ != version_) refresh(key);
  if (key.value_ == value) return;
  write(key.key_, value);
  key.value_ = value;
  key.seen_ = version_;
}

bool PrefStore::has(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefStore::delete_all() {
  values_.clear();
  changed();
}

std::vector<std::pair<std::string, int32_t>> PrefStore::entries() const {
  std::vector<std::pair<std::string, int32_t>> out(values_.begin(), values_.end());
  std::sort(out.begin(), out.end());
  return out;
}

LoadReport PrefStore::load(const std::filesystem::path& file) {
  set_path(file);
  values_.clear();
  changed();
  pref_disk::remove_stale_temporaries(pref_disk::follow_links(file));
  if (pref_disk::follow_links(file) != file) pref_disk::remove_stale_temporaries(file);

  std::string text, read_error;
  const auto status = pref_disk::read_file(file, text, read_error);
  if (status == pref_disk::ReadStatus::missing) return {};

  const pref_file::Parsed parsed = pref_file::parse(text);
  for (const auto& [key, value] : parsed.entries) values_.insert_or_assign(key, value);
  if (status == pref_disk::ReadStatus::ok && !parsed.damaged()) return {};

  LoadReport report;
  report.damaged = true;
  report.warning =
      "preference file " + file.string() + " is damaged (" +
      (status == pref_disk::ReadStatus::failed ? "read failed: " + read_error : parsed.problems()) +
      "); kept " + std::to_string(values_.size()) + " readable entries";
  std::string copy_error;
  report.kept_aside = pref_disk::keep_aside(file, copy_error);
  report.warning += report.kept_aside.empty()
                        ? "; could not keep a copy: " + copy_error
                        : "; the damaged file is kept as " + report.kept_aside.string();
  // What could not be read or set aside may still hold the player's settings: it is left for
  // them to mend, and the settings of this run are not saved.
  if (status == pref_disk::ReadStatus::failed || report.kept_aside.empty()) {
    report.file_protected = true;
    protected_reason_ = file.string() +
                        (status == pref_disk::ReadStatus::failed
                             ? " could not be read at start (" + read_error + ")"
                             : " is damaged and could not be copied aside (" + copy_error + ")") +
                        " and is left as it is";
    report.warning += "; the file is left as it is and this run's settings will not be saved";
  }
  return report;
}

bool PrefStore::flush(std::string* error) {
  if (!path_) return true;
  if (!protected_reason_.empty()) {
    if (error) *error = "cannot save preferences: " + protected_reason_;
    return false;
  }
  std::string why;
  if (pref_disk::write_atomically(*path_, pref_file::format(entries()), why)) return true;
  if (error) *error = "cannot save preferences: " + why;
  return false;
}

std::filesystem::path default_pref_path() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "uptilt" / "prefs";
  }
  const char* home = std::getenv("HOME");
  const std::filesystem::path base = home && *home ? home : ".";
  return base / ".config" / "uptilt" / "prefs";
}

}  // namespace uptilt
