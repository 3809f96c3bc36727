#pragma once
// Sound through OpenAL Soft. Every playing AudioSource of the scene gets one AL source (a voice)
// with its clip, volume, pitch and loop, placed at its object; the listener sits at the first
// enabled AudioListener. Distance fades as the inverse distance beyond kReferenceDistance, so
// the quad heard from the ground camera fades as it flies off, while its own sounds at the FPV
// camera stay full. The clips are synthesised when the backend is made.

#include <memory>

#include "platform/audio/audio_backend.h"

namespace uptilt {

class Log;

class OpenAlAudioBackend final : public AudioBackend {
 public:
  enum class Output {
    device,    // the system's default output, mixed on OpenAL's own thread
    loopback,  // no hardware: render() mixes on demand (tests, benchmarks)
  };
  static constexpr int kChannels = 2;                // loopback frames: left, right
  static constexpr float kReferenceDistance = 3.0f;  // m: full volume up to here, then ∝ 1/d
  static constexpr int kMaxVoices = 32;              // further playing sources stay unheard

  // Opens the output and synthesises every clip (tens of milliseconds, once per process); call
  // on the main thread before the loop. Never fails: when no device or context can be made,
  // writes one line to `log` and stays silent (mix does nothing, render writes silence).
  // `sample_rate` (Hz) is that of the loopback output; a device chooses its own. `log` (the
  // engine's) must outlive the backend: unknown clip names are reported there once each.
  explicit OpenAlAudioBackend(Log& log, Output output = Output::device, int sample_rate = 44100);
  ~OpenAlAudioBackend() override;
  OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
  OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

  bool is_open() const;
  int sample_rate() const;

  // Once per frame after every update, main thread. Starts, restarts (play_serial changed),
  // updates and stops voices; calls AudioSource::stop() on a source whose clip that does not
  // loop has played out; with a null scene or no enabled listener nothing is heard. The
  // listener's gain is `listener_volume` (clamped to 0 … 1). `unscaled_dt` is not needed: the
  // output keeps its own clock. No heap allocation once the voices are made.
  void mix(Scene* scene, float listener_volume, float unscaled_dt) override;

  // Loopback only: mixes the next `frames` frames of what mix() set up into `out`
  // (kChannels × frames floats, interleaved). Writes silence for a device output or when closed.
  void render(float* out, int frames);

  // Voices given to playing sources now (tests).
  int voice_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace uptilt
