#pragma once
// A recording: how one scene started and what the devices wrote in every frame after, plus
// the quad's pose after every fixed step (to check a replay against, and for the ghost).
//
// Replayed from its start state (the store, the clock, the random generator, the input state
// and the screen size), the frames give the same fixed steps and the same states on the same
// build: the engine's loop is deterministic and components never read the wall clock.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/time.h"
#include "platform/input/input_tape.h"
#include "replay/byte_io.h"

namespace uptilt::replay {

// Store keys the flight reads while it runs; a console or HUD write of one between frames is
// part of what the flight reads, so each frame records them.
inline constexpr std::array<std::string_view, 7> kLiveKeys = {
    "stabilizer", "rates", "race", "laps", "throttlezero", "mode_touch", "autozoom"};
using LiveValues = std::array<int32_t, kLiveKeys.size()>;
// Marks a live key that is absent from the store.
inline constexpr int32_t kAbsent = INT32_MIN;

struct Pose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  bool operator==(const Pose&) const = default;
};

struct RaceResult {
  int64_t go_step = -1;      // the step (1 = the scene's first) of the start signal; −1 none
  int64_t finish_step = -1;  // the step of the last gate of the last lap; −1 none
  float seconds = 0;         // the race clock at the finish, as the finish text shows it
  int32_t laps = 0;
  bool finished() const { return finish_step >= 0; }
  bool operator==(const RaceResult&) const = default;
};

struct Recording {
  int32_t scene = -1;
  int32_t screen_width = 0;
  int32_t screen_height = 0;
  Time::State clock;
  std::array<uint32_t, 4> random{};
  float canvas_alpha = 0;  // the HUD's program-wide opacity (flight_screen::canvasalpha)
  std::vector<std::pair<std::string, int32_t>> prefs;  // the whole store, sorted by key
  InputState input;
  std::vector<InputFrame> frames;
  std::vector<LiveValues> live;  // one per frame
  std::vector<Pose> steps;       // "qav250" after every fixed step
  RaceResult race;

  std::optional<int32_t> pref(std::string_view key) const;
  bool operator==(const Recording&) const = default;
};

// Frames as the recorder takes them: appended as changes against the frame before, so that a
// still frame costs a byte and no allocation.
class FrameLog {
 public:
  FrameLog();
  void append(const InputFrame& frame, const LiveValues& live);
  size_t size() const { return count_; }
  size_t bytes() const { return out_.data().size(); }
  // Replaces r.frames and r.live with the logged frames.
  bool read_into(Recording& r) const;
  void write(ByteWriter& w) const;

 private:
  ByteWriter out_;
  InputFrame prev_;
  LiveValues prev_live_{};
  size_t count_ = 0;
};

// The file: "UPTILT-REPLAY" and a version line, then the binary body and its CRC-32.
inline constexpr uint32_t kRecordingVersion = 1;
std::string encode_recording(const Recording& r);
// False with `error` for anything that is not a whole recording of this version.
bool decode_recording(std::string_view bytes, Recording& out, std::string& error);

// The body alone (no magic, no checksum), for share codes. `with_steps` keeps the pose track.
void write_body(const Recording& r, bool with_steps, std::string& out);
bool read_body(std::string_view bytes, Recording& out);

}  // namespace uptilt::replay
