#pragma once
// The persistent preference store: a flat map from text key to signed 32-bit integer, the only
// state that outlives a scene. Reads and writes act on memory; only flush touches the disk.
// Main thread only; no locking.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace uptilt {

// What load found. A damaged file is never silently lost: its readable entries are loaded, the
// file itself is copied aside, and `warning` holds the one line the caller should log.
struct LoadReport {
  bool damaged = false;
  std::string warning;               // empty unless damaged
  std::filesystem::path kept_aside;  // the copy; empty if undamaged or the copy failed
  // The file could not be read or not be copied aside: flush will not write over it.
  bool file_protected = false;
};

// A key read every step. Reads through it answer as reads by its text do; it remembers the
// store's answer and looks the key up again only when that store changed since, or another
// store is read. The text is not copied: it must outlive the key (the catalogue's constants do).
class PrefKey {
 public:
  constexpr explicit PrefKey(std::string_view key) : key_(key) {}
  std::string_view key() const { return key_; }

 private:
  friend class PrefStore;
  std::string_view key_;
  mutable uint64_t seen_ = 0;  // the store's version at the last lookup; 0: none yet
  mutable std::optional<int32_t> value_;
};

class PrefStore {
 public:
  PrefStore();
  // A copy or a move is a store of its own: keys remembered from either look up afresh.
  PrefStore(const PrefStore& other);
  PrefStore(PrefStore&& other) noexcept;
  PrefStore& operator=(const PrefStore& other);
  PrefStore& operator=(PrefStore&& other) noexcept;

  // The stored value, or `default_value` when the key is absent. Memory only; cheap enough for
  // every physics step.
  int32_t read(std::string_view key, int32_t default_value) const;
  // The same, by a key that remembers its lookup: for reads every step.
  int32_t read(const PrefKey& key, int32_t default_value) const {
    if (key.seen_ != version_) refresh(key);
    return key.value_.value_or(default_value);
  }

  // Visible to every later read at once; durable only after the next flush.
  void write(std::string_view key, int32_t value);
  void write(const PrefKey& key, int32_t value);

  bool has(std::string_view key) const;

  // Every key becomes absent. The file is not touched until the next flush.
  void delete_all();

  // Every entry, sorted by key (byte order).
  std::vector<std::pair<std::string, int32_t>> entries() const;

  // The file flush writes to; no path means memory only.
  void set_path(std::filesystem::path path) {
    path_ = std::move(path);
    protected_reason_.clear();
  }
  const std::optional<std::filesystem::path>& path() const { return path_; }

  // Sets the path and replaces the whole map with the file's entries. A missing file gives an
  // empty store and no warning. Removes the temporary files of flushes that were killed.
  // A file that cannot be read, or is damaged and cannot be copied aside, is never written
  // over: every later flush fails with the reason, and the file stays as it is.
  LoadReport load(const std::filesystem::path& path);

  // Makes the map durable: writes a new file beside the target, syncs it, renames it over the
  // old one and syncs the directory, so a crash leaves either the old or the new file whole.
  // Creates missing parent directories. On failure returns false, sets *error (when given) and
  // leaves the old file as it was. Without a path it does nothing and succeeds. Takes a few ms
  // for a few thousand keys; call it at the points that ask for durability, not per frame.
  bool flush(std::string* error = nullptr);

 private:
  // Looks `key` up and remembers the answer for this version.
  void refresh(const PrefKey& key) const;
  // A new version: every key remembered from an earlier one looks up afresh.
  void changed();

  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };

  std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>> values_;
  std::optional<std::filesystem::path> path_;
  std::string protected_reason_;  // why flush must not write over the file; empty if it may
  // Unique among every store of the process, so a remembered lookup never matches another
  // store or an earlier state of this one.
  uint64_t version_;
};

// $XDG_CONFIG_HOME/uptilt/prefs, or $HOME/.config/uptilt/prefs when XDG_CONFIG_HOME is unset,
// empty or relative (relative values are invalid by the XDG rules); ./.config/uptilt/prefs when
// HOME is unset too.
std::filesystem::path default_pref_path();

}  // namespace uptilt
