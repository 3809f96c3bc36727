#include "platform/prefs/pref_store.h"

#include <algorithm>
#include <cstdlib>

#include "platform/prefs/pref_disk.h"
#include "platform/prefs/pref_file_format.h"

namespace uptilt {

int32_t PrefStore::read(std::string_view key, int32_t default_value) const {
  const auto it = values_.find(key);
  return it == values_.end() ? default_value : it->second;
}

void PrefStore::write(std::string_view key, int32_t value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

bool PrefStore::has(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefStore::delete_all() {
  values_.clear();
}

std::vector<std::pair<std::string, int32_t>> PrefStore::entries() const {
  std::vector<std::pair<std::string, int32_t>> out(values_.begin(), values_.end());
  std::sort(out.begin(), out.end());
  return out;
}

LoadReport PrefStore::load(const std::filesystem::path& file) {
  set_path(file);
  values_.clear();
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
