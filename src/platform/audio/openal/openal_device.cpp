#include "platform/audio/openal/openal_device.h"

#include "platform/audio/synth/clips.h"

namespace uptilt {
namespace {

template <class F>
F proc(ALCdevice* device, const char* name) {
  return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

}  // namespace

OpenAlDevice::OpenAlDevice(bool loopback, int sample_rate, std::string& error) {
  std::vector<ALCint> attributes;
  if (loopback) {
    auto open = proc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !open) {
      error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
      return;
    }
    device_ = open(nullptr);
    if (!device_) {
      error = "the OpenAL loopback device did not open";
      return;
    }
    render_ = proc<LPALCRENDERSAMPLESSOFT>(device_, "alcRenderSamplesSOFT");
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sample_rate};
    // Plain stereo panning, the same on every machine whatever its configuration says.
    if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF")) {
      attributes.push_back(ALC_HRTF_SOFT);
      attributes.push_back(ALC_FALSE);
    }
  } else {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
      error = "no sound device";
      return;
    }
  }
  attributes.push_back(0);
  context_ = alcCreateContext(device_, attributes.data());
  if (!context_) {
    error = "OpenAL made no context (error " + std::to_string(alcGetError(device_)) + ")";
    render_ = nullptr;
    return;
  }
  make_current();
  ALCint frequency = sample_rate;
  alcGetIntegerv(device_, ALC_FREQUENCY, 1, &frequency);
  sample_rate_ = frequency;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

OpenAlDevice::~OpenAlDevice() {
  if (context_) {
    make_current();
    for (const Named& n : buffers_) alDeleteBuffers(1, &n.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

void OpenAlDevice::make_current() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

bool OpenAlDevice::load_clips(std::string& error) {
  make_current();
  for (const synth::Clip& clip : synth::all_clips()) {
    const std::vector<int16_t> pcm = synth::to_pcm16(clip.samples);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), synth::kSampleRate);
    if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
      error = "OpenAL refused clip " + clip.name + " (error " + std::to_string(e) + ")";
      alDeleteBuffers(1, &buffer);
      return false;
    }
    buffers_.push_back({clip.name, buffer});
  }
  return true;
}

ALuint OpenAlDevice::buffer(std::string_view name) const {
  for (const Named& n : buffers_)
    if (n.name == name) return n.buffer;
  return 0;
}

void OpenAlDevice::render(float* out, int frames) const {
  if (frames <= 0) return;
  make_current();
  render_(device_, out, frames);
}

}  // namespace uptilt
