#pragma once
// Sound sources and the listener. The state lives here; the audio backend mixes the playing
// sources of the enabled listener's scene each frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/inspector.h"

namespace uptilt {

class GameObject;

class AudioSource final : public Component {
  UPTILT_COMPONENT(AudioSource)
 public:
  bool loop = false;
  bool play_on_awake = true;  // plays whenever the source becomes active and enabled
  std::string clip;           // name of a synthesised clip
  // Heard from the object's place, fading with distance; false: heard beside the listener at
  // full volume wherever it is (race signals).
  bool spatial = true;

  float volume() const { return volume_; }
  float pitch() const { return pitch_; }
  void set_volume(float v);  // clamped to 0 … 1
  void set_pitch(float p);   // playback speed factor, clamped to −3 … 3

  bool playing() const { return playing_; }
  // play and play_delayed do nothing while the source is not active and enabled.
  // Starts the clip from its beginning (again, when already playing); cancels a pending delay.
  void play();
  // Starts the clip after `seconds` of unscaled time, counted in update; stops it meanwhile.
  void play_delayed(float seconds);
  // Stops the clip and cancels a pending delay. The backend calls it when a clip that does not
  // loop has played to its end.
  void stop();
  // Rises at every start of the clip, so the backend notices a restart of a playing source.
  uint32_t play_serial() const { return play_serial_; }

  void on_enable() override;
  void on_disable() override { stop(); }
  void update() override;
  // Writes through the inspector are clamped like the setters.
  void inspect(Inspector& v) override;

 private:
  float volume_ = 1;
  float pitch_ = 1;
  float delay_ = -1;  // seconds until a delayed play starts; negative: none pending
  bool playing_ = false;
  uint32_t play_serial_ = 0;
};

// The ears of the scene; the backend hears through the first enabled one.
class AudioListener : public Component {
  UPTILT_COMPONENT(AudioListener)
 public:
  // Lists "enabled", the component's own flag.
  void inspect(Inspector& v) override;
};

// The audio sources of `object`, in the object's order (the flight model addresses them by
// index).
std::vector<AudioSource*> audio_sources(const GameObject& object);

}  // namespace uptilt
