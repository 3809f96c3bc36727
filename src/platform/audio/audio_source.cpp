#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"

namespace uptilt {

void AudioSource::set_volume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::set_pitch(float p) {
  pitch_ = std::clamp(p, -3.0f, 3.0f);
}

void AudioSource::play() {
  if (!active_and_enabled()) return;
  delay_ = -1;
  playing_ = true;
  ++play_serial_;
}

void AudioSource::play_delayed(float seconds) {
  if (!active_and_enabled()) return;
  stop();
  delay_ = std::max(seconds, 0.0f);
}

void AudioSource::stop() {
  delay_ = -1;
  playing_ = false;
}

void AudioSource::on_enable() {
  if (play_on_awake) play();
}

void AudioSource::update() {
  if (delay_ < 0) return;
  delay_ -= engine().time().unscaled_delta_time();
  if (delay_ <= 0) play();
}

void AudioSource::inspect(Inspector& v) {
  v.field("volume", volume_);
  v.field("pitch", pitch_);
  const bool was_playing = playing_;
  v.field("playing", playing_);
  if (playing_ && !was_playing) ++play_serial_;
  v.field("loop", loop);
  v.field("clip", clip);
  v.field("play_on_awake", play_on_awake);
  v.field("spatial", spatial);
  set_volume(volume_);
  set_pitch(pitch_);
}

void AudioListener::inspect(Inspector& v) {
  bool on = enabled();
  v.field("enabled", on);
  if (on != enabled()) set_enabled(on);
}

std::vector<AudioSource*> audio_sources(const GameObject& object) {
  std::vector<AudioSource*> out;
  for (const auto& c : object.components())
    if (auto* source = dynamic_cast<AudioSource*>(c.get())) out.push_back(source);
  return out;
}

}  // namespace uptilt
