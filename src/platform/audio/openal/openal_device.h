#pragma once
// The OpenAL device, context and clip buffers behind OpenAlAudioBackend. Private to this folder.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>
#include <string_view>
#include <vector>

namespace uptilt {

class Log;

class OpenAlDevice {
 public:
  // Opens the default output, or a loopback device of stereo floats at `sample_rate` Hz; on
  // failure `error` says why and is_open() is false.
  OpenAlDevice(bool loopback, int sample_rate, std::string& error);
  ~OpenAlDevice();
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  bool is_open() const { return context_ != nullptr; }
  bool loopback() const { return render_ != nullptr; }
  int sample_rate() const { return sample_rate_; }
  // Makes this context the current one; every AL call of the backend follows one.
  void make_current() const;
  // Uploads every synthesised clip as a mono 16-bit buffer.
  bool load_clips(std::string& error);
  // The buffer of clip `name`, 0 when there is none.
  ALuint buffer(std::string_view name) const;
  // Loopback only: mixes `frames` stereo frames into `out`.
  void render(float* out, int frames) const;

 private:
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  int sample_rate_ = 0;
  struct Named {
    std::string name;
    ALuint buffer;
  };
  std::vector<Named> buffers_;
};

}  // namespace uptilt
