#include "replay/recording.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "replay/byte_io.h"

namespace uptilt::replay {
namespace {

constexpr std::string_view kMagic = "UPTILT-REPLAY\n";

// Controller axes arrive as 16-bit counts over ±1 (the SDL backend divides by 32767).
constexpr int64_t kCounts = 32767;
int64_t counts(float v) {
  const double c = std::nearbyint(static_cast<double>(v) * kCounts);
  return c > 4 * kCounts ? 4 * kCounts : c < -4 * kCounts ? -4 * kCounts : static_cast<int64_t>(c);
}
float from_counts(int64_t q) {
  return static_cast<float>(q) / 32767.0f;
}

// Which parts of a frame differ from the frame before it.
enum FrameBits : uint32_t {
  kDt = 1,
  kKeys = 2,
  kTaps = 4,
  kPointer = 8,
  kGyro = 16,
  kButton = 32,
  kJoystick = 64,
  kTouches = 128,
  kAxes = 256,
  kLive = 512,
};

void bits(ByteWriter& w, const KeyBits& k) {
  w.var(k.to_ullong());
}
KeyBits bits(ByteReader& r) {
  return KeyBits(r.var());
}

void vec(ByteWriter& w, Vec2 v) {
  w.f32(v.x);
  w.f32(v.y);
}
void vec(ByteWriter& w, Vec3 v) {
  w.f32(v.x);
  w.f32(v.y);
  w.f32(v.z);
}
Vec2 vec2(ByteReader& r) {
  const float x = r.f32();
  return {x, r.f32()};
}
Vec3 vec3(ByteReader& r) {
  const float x = r.f32();
  const float y = r.f32();
  return {x, y, r.f32()};
}

void touches(ByteWriter& w, const std::vector<Touch>& ts) {
  w.var(ts.size());
  for (const Touch& t : ts) {
    w.svar(t.finger_id);
    vec(w, t.position);
    w.u8(static_cast<uint8_t>(t.phase));
  }
}
std::vector<Touch> touches(ByteReader& r) {
  std::vector<Touch> ts(r.count(10));
  for (Touch& t : ts) {
    t.finger_id = static_cast<int32_t>(r.svar());
    t.position = vec2(r);
    const uint8_t phase = r.u8();
    if (phase > static_cast<uint8_t>(TouchPhase::ended)) r.fail();
    t.phase = static_cast<TouchPhase>(phase);
  }
  return ts;
}

void axes(ByteWriter& w, const std::vector<TapeAxis>& as) {
  w.var(as.size());
  for (const TapeAxis& a : as) {
    w.text(a.name);
    w.f32(a.value);
    w.u8(a.held ? 1 : 0);
  }
}
std::vector<TapeAxis> axes(ByteReader& r) {
  std::vector<TapeAxis> as(r.count(6));
  for (TapeAxis& a : as) {
    a.name = r.text();
    a.value = r.f32();
    a.held = r.u8() != 0;
  }
  return as;
}

void device(ByteWriter& w, const InputFrame& f) {
  w.f32(f.dt);
  bits(w, f.keys);
  bits(w, f.taps);
  vec(w, f.pointer);
  vec(w, f.gyro);
  w.u8(static_cast<uint8_t>((f.button ? 1 : 0) | (f.joystick ? 2 : 0)));
  touches(w, f.touches);
  axes(w, f.axes);
}
InputFrame device(ByteReader& r) {
  InputFrame f;
  f.dt = r.f32();
  f.keys = bits(r);
  f.taps = bits(r);
  f.pointer = vec2(r);
  f.gyro = vec3(r);
  const uint8_t flags = r.u8();
  f.button = flags & 1;
  f.joystick = flags & 2;
  f.touches = touches(r);
  f.axes = axes(r);
  return f;
}

void input_state(ByteWriter& w, const InputState& s) {
  device(w, s.device);
  bits(w, s.frame_keys);
  bits(w, s.frame_keys_down);
  bits(w, s.frame_keys_up);
  bits(w, s.tapped_last_frame);
  vec(w, s.frame_pointer);
  vec(w, s.frame_gyro);
  w.u8(static_cast<uint8_t>((s.frame_button ? 1 : 0) | (s.frame_joystick ? 2 : 0) |
                            (s.button_down ? 4 : 0) | (s.button_up ? 8 : 0) |
                            (s.gyro_enabled ? 16 : 0)));
  touches(w, s.frame_touches);
  w.var(s.frame_axes.size());
  for (const auto& a : s.frame_axes) {
    w.text(a.name);
    w.f32(a.frame_value);
    w.u8(a.frame_held ? 1 : 0);
  }
  w.var(s.keyboard_values.size());
  for (float v : s.keyboard_values) w.f32(v);
}
InputState input_state(ByteReader& r) {
  InputState s;
  s.device = device(r);
  s.frame_keys = bits(r);
  s.frame_keys_down = bits(r);
  s.frame_keys_up = bits(r);
  s.tapped_last_frame = bits(r);
  s.frame_pointer = vec2(r);
  s.frame_gyro = vec3(r);
  const uint8_t flags = r.u8();
  s.frame_button = flags & 1;
  s.frame_joystick = flags & 2;
  s.button_down = flags & 4;
  s.button_up = flags & 8;
  s.gyro_enabled = flags & 16;
  s.frame_touches = touches(r);
  s.frame_axes.resize(r.count(6));
  for (auto& a : s.frame_axes) {
    a.name = r.text();
    a.frame_value = r.f32();
    a.frame_held = r.u8() != 0;
  }
  s.keyboard_values.resize(r.count(4));
  for (float& v : s.keyboard_values) v = r.f32();
  return s;
}

void frames(ByteWriter& w, const Recording& rec) {
  FrameLog log;
  LiveValues none{};
  none.fill(kAbsent);
  for (size_t i = 0; i < rec.frames.size(); ++i)
    log.append(rec.frames[i], i < rec.live.size() ? rec.live[i] : none);
  log.write(w);
}

bool frames(ByteReader& r, Recording& rec) {
  const size_t n = r.count(1);
  rec.frames.reserve(n);
  rec.live.reserve(n);
  InputFrame prev;
  LiveValues live{};
  live.fill(kAbsent);
  for (size_t i = 0; i < n && r.ok(); ++i) {
    InputFrame f = prev;
    const uint64_t m = r.var();
    if (m >= 1024) return false;
    if (m & kDt) f.dt = r.f32();
    if (m & kKeys) f.keys = bits(r);
    f.taps = (m & kTaps) ? bits(r) : KeyBits{};
    if (m & kPointer) f.pointer = vec2(r);
    if (m & kGyro) f.gyro = vec3(r);
    if (m & kButton) f.button = !f.button;
    if (m & kJoystick) f.joystick = !f.joystick;
    f.touches = (m & kTouches) ? touches(r) : std::vector<Touch>{};
    if (m & kAxes) {
      if (r.u8() == 0) {
        for (uint64_t code = r.var(); code != 0 && r.ok(); code = r.var()) {
          const uint64_t k = code >> 2;
          if (k == 0 || k > f.axes.size()) return false;
          TapeAxis& a = f.axes[k - 1];
          a.held = code & 1;
          if (code & 2) {
            const int64_t q = counts(a.value) + r.svar();
            if (q < -kCounts || q > kCounts) return false;
            a.value = from_counts(q);
          } else {
            a.value = r.f32();
          }
        }
      } else {
        f.axes = axes(r);
      }
    }
    if (m & kLive)
      for (int32_t& v : live) v = static_cast<int32_t>(r.svar());
    rec.frames.push_back(f);
    rec.live.push_back(live);
    prev = std::move(f);
  }
  return r.ok();
}

}  // namespace

FrameLog::FrameLog() {
  prev_live_.fill(kAbsent);
}

// Frames as changes against the frame before: a held stick costs a few bytes a frame, a still
// one a single byte.
void FrameLog::append(const InputFrame& f, const LiveValues& live) {
  ByteWriter& w = out_;
  const InputFrame& prev = prev_;
  uint32_t m = 0;
  if (f.dt != prev.dt || count_ == 0) m |= kDt;
  if (f.keys != prev.keys) m |= kKeys;
  if (f.taps.any()) m |= kTaps;
  if (f.pointer != prev.pointer) m |= kPointer;
  if (f.gyro != prev.gyro) m |= kGyro;
  if (f.button != prev.button) m |= kButton;
  if (f.joystick != prev.joystick) m |= kJoystick;
  if (!f.touches.empty()) m |= kTouches;
  if (f.axes != prev.axes) m |= kAxes;
  if (live != prev_live_) m |= kLive;
  w.var(m);
  if (m & kDt) w.f32(f.dt);
  if (m & kKeys) bits(w, f.keys);
  if (m & kTaps) bits(w, f.taps);
  if (m & kPointer) vec(w, f.pointer);
  if (m & kGyro) vec(w, f.gyro);
  if (m & kTouches) touches(w, f.touches);
  if (m & kAxes) {
    // Most changes move one stick: only the axes that differ, by their place in the list.
    if (f.axes.size() == prev.axes.size() &&
        std::equal(f.axes.begin(), f.axes.end(), prev.axes.begin(),
                   [](const TapeAxis& a, const TapeAxis& b) { return a.name == b.name; })) {
      w.u8(0);
      for (size_t k = 0; k < f.axes.size(); ++k) {
        if (f.axes[k] == prev.axes[k]) continue;
        // A controller gives 16-bit counts: such a value is written as its change in counts.
        const float v = f.axes[k].value;
        const int64_t q = counts(v);
        const bool counted = q >= -kCounts && q <= kCounts && from_counts(q) == v &&
                             std::bit_cast<uint32_t>(from_counts(q)) == std::bit_cast<uint32_t>(v);
        w.var(((k + 1) << 2) | (counted ? 2 : 0) | (f.axes[k].held ? 1 : 0));
        if (counted)
          w.svar(q - counts(prev.axes[k].value));
        else
          w.f32(v);
      }
      w.var(0);
    } else {
      w.u8(1);
      axes(w, f.axes);
    }
  }
  if (m & kLive)
    for (int32_t v : live) w.svar(v);
  if (m & (kAxes | kTouches | kKeys | kTaps | kPointer | kGyro | kButton | kJoystick | kDt))
    prev_ = f;  // assigned only on a change: a still frame costs no copy
  prev_.taps.reset();
  prev_.touches.clear();
  prev_live_ = live;
  ++count_;
}

void FrameLog::write(ByteWriter& w) const {
  w.var(count_);
  w.bytes(out_.data());
}

bool FrameLog::read_into(Recording& r) const {
  ByteWriter w;
  write(w);
  ByteReader reader(w.data());
  r.frames.clear();
  r.live.clear();
  return frames(reader, r);
}

std::optional<int32_t> Recording::pref(std::string_view key) const {
  auto it = std::lower_bound(prefs.begin(), prefs.end(), key,
                             [](const auto& e, std::string_view k) { return e.first < k; });
  if (it == prefs.end() || it->first != key) return std::nullopt;
  return it->second;
}

void write_body(const Recording& r, bool with_steps, std::string& out) {
  ByteWriter w;
  w.svar(r.scene);
  w.var(static_cast<uint32_t>(r.screen_width));
  w.var(static_cast<uint32_t>(r.screen_height));
  w.f64(r.clock.time);
  w.f64(r.clock.fixed_time);
  w.f32(r.clock.delta);
  w.f32(r.clock.unscaled_delta);
  w.f32(r.clock.fixed_delta);
  w.f32(r.clock.time_scale);
  w.svar(r.clock.frame_count);
  for (uint32_t s : r.random) w.u32(s);
  w.f32(r.canvas_alpha);
  w.var(r.prefs.size());
  for (const auto& [key, value] : r.prefs) {
    w.text(key);
    w.svar(value);
  }
  input_state(w, r.input);
  frames(w, r);
  w.svar(r.race.go_step);
  w.svar(r.race.finish_step);
  w.f32(r.race.seconds);
  w.svar(r.race.laps);
  w.var(with_steps ? r.steps.size() : 0);
  if (with_steps)
    for (const Pose& p : r.steps) {
      vec(w, p.position);
      w.f32(p.rotation.w);
      vec(w, Vec3(p.rotation.x, p.rotation.y, p.rotation.z));
    }
  out = w.take();
}

bool read_body(std::string_view bytes, Recording& out) {
  ByteReader r(bytes);
  Recording rec;
  rec.scene = static_cast<int32_t>(r.svar());
  rec.screen_width = static_cast<int32_t>(r.var());
  rec.screen_height = static_cast<int32_t>(r.var());
  rec.clock.time = r.f64();
  rec.clock.fixed_time = r.f64();
  rec.clock.delta = r.f32();
  rec.clock.unscaled_delta = r.f32();
  rec.clock.fixed_delta = r.f32();
  rec.clock.time_scale = r.f32();
  rec.clock.frame_count = r.svar();
  for (uint32_t& s : rec.random) s = r.u32();
  rec.canvas_alpha = r.f32();
  rec.prefs.resize(r.count(2));
  for (auto& [key, value] : rec.prefs) {
    key = r.text();
    value = static_cast<int32_t>(r.svar());
  }
  if (!std::is_sorted(rec.prefs.begin(), rec.prefs.end())) return false;
  rec.input = input_state(r);
  if (!frames(r, rec)) return false;
  rec.race.go_step = r.svar();
  rec.race.finish_step = r.svar();
  rec.race.seconds = r.f32();
  rec.race.laps = static_cast<int32_t>(r.svar());
  rec.steps.resize(r.count(28));
  for (Pose& p : rec.steps) {
    p.position = vec3(r);
    const float w = r.f32();
    const Vec3 xyz = vec3(r);
    p.rotation = Quat(w, xyz.x, xyz.y, xyz.z);
  }
  if (!r.ok() || !r.at_end()) return false;
  out = std::move(rec);
  return true;
}

std::string encode_recording(const Recording& r) {
  std::string body;
  write_body(r, true, body);
  ByteWriter w;
  w.bytes(kMagic);
  w.u32(kRecordingVersion);
  w.var(body.size());
  w.bytes(body);
  w.u32(crc32_of(body));
  return w.take();
}

bool decode_recording(std::string_view bytes, Recording& out, std::string& error) {
  if (!bytes.starts_with(kMagic)) {
    error = "not an Uptilt recording";
    return false;
  }
  ByteReader r(bytes.substr(kMagic.size()));
  const uint32_t version = r.u32();
  if (r.ok() && version > kRecordingVersion) {
    error = "a recording of a newer version (" + std::to_string(version) + ") of Uptilt";
    return false;
  }
  const size_t n = r.count(1);
  const std::string_view body = r.bytes(n);
  const uint32_t crc = r.u32();
  if (!r.ok() || version != kRecordingVersion) {
    error = "the recording is truncated";
    return false;
  }
  if (!r.at_end() || crc != crc32_of(body) || !read_body(body, out)) {
    error = "the recording is damaged";
    return false;
  }
  return true;
}

}  // namespace uptilt::replay
