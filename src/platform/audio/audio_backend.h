#pragma once
// Where the sound goes. The loop owns one backend and calls it once per frame after every
// update; the headless loop uses the null backend.

namespace uptilt {

class Scene;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Brings the voices in line with the playing sources of `scene` (null between scenes:
  // silence), heard through its first enabled listener at `listener_volume` (0 … 1), and mixes
  // `unscaled_dt` seconds.
  virtual void mix(Scene* scene, float listener_volume, float unscaled_dt) = 0;
};

// Hears nothing; sources stay as their components set them.
class NullAudioBackend final : public AudioBackend {
 public:
  void mix(Scene*, float, float) override {}
};

}  // namespace uptilt
