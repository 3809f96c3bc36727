#include "replay/best_store.h"

#include <cstdlib>

#include "platform/prefs/pref_disk.h"

namespace uptilt::replay {

std::string Course::key() const {
  std::string k = "scene" + std::to_string(scene);
  if (scene == 12) k += "-seed" + std::to_string(seed);
  return k + "-laps" + std::to_string(laps);
}

Course course_of(const Recording& r) {
  Course c;
  c.scene = r.scene;
  // The readers' own defaults: the generator's seed and the race's lap count.
  if (r.scene == 12) c.seed = r.pref("random_seed").value_or(162972199);
  c.laps = r.race.laps > 0 ? r.race.laps : r.pref("laps").value_or(1);
  return c;
}

std::filesystem::path BestStore::file_of(const Course& course) const {
  return folder_ / "bests" / (course.key() + ".uptilt-replay");
}

const Recording* BestStore::best(const Course& course) {
  const std::string key = course.key();
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second ? &*it->second : nullptr;
  std::optional<Recording> found;
  if (!folder_.empty()) {
    const auto path = file_of(course);
    std::string text, error;
    const auto status = pref_disk::read_file(path, text, error);
    Recording r;
    if (status == pref_disk::ReadStatus::ok && decode_recording(text, r, error) &&
        r.race.finished() && course_of(r) == course) {
      found = std::move(r);
    } else if (status != pref_disk::ReadStatus::missing) {
      std::string why;
      const auto aside = pref_disk::keep_aside(path, why);
      // Set aside, the damaged file is not read and reported again at the next start.
      std::error_code ec;
      if (!aside.empty()) std::filesystem::remove(path, ec);
      if (warn_)
        warn_("the personal best " + path.string() + " is damaged (" +
              (error.empty() ? std::string("not a race of this course") : error) + ")" +
              (aside.empty() ? "; it could not be kept aside: " + why
                             : "; kept aside as " + aside.string()));
    }
  }
  auto& slot = cache_[key] = std::move(found);
  return slot ? &*slot : nullptr;
}

BestStore::Offer BestStore::offer(const Recording& race, std::string* error) {
  Offer o;
  if (!race.race.finished()) return o;
  const Course course = course_of(race);
  if (const Recording* old = best(course)) {
    o.previous = old->race.seconds;
    if (!(race.race.seconds < old->race.seconds)) return o;
  }
  o.kept = true;
  cache_[course.key()] = race;
  if (folder_.empty()) return o;
  std::string why;
  if (!pref_disk::write_atomically(file_of(course), encode_recording(race), why) && error)
    *error = why;
  return o;
}

std::filesystem::path default_data_folder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "uptilt";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local/share/uptilt";
}

}  // namespace uptilt::replay
