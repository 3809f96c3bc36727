#pragma once
// Personal bests: for every course (scene, the seed in the generated scene, lap count) the best
// race time and the recording that flew it, one file per course under the data folder
// ($XDG_DATA_HOME/uptilt/bests, default ~/.local/share/uptilt/bests). Each file is written as the
// preference store writes (temporary file, sync, rename), so a crash leaves the old best or the
// new one. A damaged file is copied aside and reported once, then treated as no best.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "replay/recording.h"

namespace uptilt::replay {

struct Course {
  int32_t scene = -1;
  int32_t seed = 0;  // the generated scene only; 0 elsewhere
  int32_t laps = 1;
  // "scene12-seed162972199-laps1": the file name without its extension.
  std::string key() const;
  bool operator==(const Course&) const = default;
};

// The course a race recording flew: its scene, and its seed and laps from the store at start.
Course course_of(const Recording& r);

class BestStore {
 public:
  // `folder` empty: bests are kept in memory only (a headless run that was given no folder).
  explicit BestStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void set_warning_sink(std::function<void(const std::string&)> sink) { warn_ = std::move(sink); }

  // The best of a course, read once from disk and then kept; null when there is none.
  const Recording* best(const Course& course);

  // Offers a finished race. Kept when it is the first or faster than the best; returns the best
  // time it had to beat (none for the first). `error` is set when the file could not be written
  // (the new best is still kept in memory).
  struct Offer {
    std::optional<float> previous;
    bool kept = false;
  };
  Offer offer(const Recording& race, std::string* error = nullptr);

  std::filesystem::path file_of(const Course& course) const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::function<void(const std::string&)> warn_;
  std::map<std::string, std::optional<Recording>> cache_;
};

// $XDG_DATA_HOME/uptilt, or $HOME/.local/share/uptilt when XDG_DATA_HOME is unset, empty or
// relative; ./.local/share/uptilt when HOME is unset too.
std::filesystem::path default_data_folder();

}  // namespace uptilt::replay
