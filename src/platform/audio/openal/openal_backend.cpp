#include "platform/audio/openal/openal_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/openal/openal_device.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace uptilt {
namespace {

// The engine is left-handed (z forward), OpenAL right-handed (−z forward): flipping z keeps
// right on the right.
Vec3 to_al(Vec3 v) {
  return {v.x, v.y, -v.z};
}

// One AL source lent to one playing AudioSource. The source pointer is an identity only: it is
// never followed once the source may be gone.
struct Voice {
  const AudioSource* source = nullptr;
  ALuint al = 0;
  ALuint buffer = 0;
  uint32_t serial = 0;
  uint64_t seen = 0;  // the mix that last found the source playing
  // What AL has now, so unchanged values cost no call.
  float gain = -1, pitch = -1;
  int loop = -1, relative = -1;
};

}  // namespace

struct OpenAlAudioBackend::Impl {
  Log* log = nullptr;
  std::string error;
  OpenAlDevice device;
  std::vector<ALuint> idle;  // AL sources not lent out
  std::vector<Voice> voices;
  int sources_made = 0;
  uint64_t mixes = 0;
  const Scene* scene = nullptr;
  std::vector<std::string> unknown_clips;  // reported once each

  Impl(Log& l, bool loopback, int rate) : log(&l), device(loopback, rate, error) {
    if (!device.is_open()) {
      // A machine without sound is an ordinary place to play: one line for the log, no alarm.
      log->info("audio: " + error + "; playing silently");
    } else if (!device.load_clips(error)) {
      log->warning("audio: " + error + "; sounds missing");
    }
    voices.reserve(kMaxVoices);
    idle.reserve(kMaxVoices);
  }
  ~Impl() {
    if (!device.is_open()) return;
    device.make_current();
    for (const Voice& v : voices) alDeleteSources(1, &v.al);
    for (ALuint s : idle) alDeleteSources(1, &s);
  }

  Voice* find(const AudioSource& s) {
    for (Voice& v : voices)
      if (v.source == &s) return &v;
    return nullptr;
  }

  Voice* lend(const AudioSource& s) {
    if (voices.size() >= static_cast<size_t>(kMaxVoices)) return nullptr;
    ALuint al = 0;
    if (!idle.empty()) {
      al = idle.back();
      idle.pop_back();
    } else {
      alGenSources(1, &al);
      if (alGetError() != AL_NO_ERROR) return nullptr;
      ++sources_made;
      alSourcef(al, AL_REFERENCE_DISTANCE, kReferenceDistance);
      alSourcef(al, AL_ROLLOFF_FACTOR, 1.0f);
    }
    voices.push_back({.source = &s, .al = al});
    return &voices.back();
  }

  void give_back(size_t index) {
    const ALuint al = voices[index].al;
    alSourceStop(al);
    alSourcei(al, AL_BUFFER, 0);
    idle.push_back(al);
    voices[index] = voices.back();
    voices.pop_back();
  }

  void release_all() {
    while (!voices.empty()) give_back(voices.size() - 1);
  }

  ALuint clip_buffer(const std::string& name) {
    if (const ALuint b = device.buffer(name)) return b;
    if (std::find(unknown_clips.begin(), unknown_clips.end(), name) == unknown_clips.end()) {
      unknown_clips.push_back(name);
      log->warning("audio: no clip named \"" + name + "\"");
    }
    return 0;
  }

  void place_listener(const GameObject& o, float volume) {
    const Vec3 p = to_al(o.position());
    const Vec3 f = to_al(o.forward());
    const Vec3 u = to_al(o.up());
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, volume);
  }

  void sync(AudioSource& s) {
    if (!s.playing() || !s.active_and_enabled()) return;
    const ALuint buffer = clip_buffer(s.clip);
    if (!buffer) return;
    Voice* v = find(s);
    bool start = false;
    if (!v) {
      v = lend(s);
      if (!v) return;
      start = true;
    } else if (v->serial != s.play_serial() || v->buffer != buffer) {
      start = true;
    } else if (!s.loop) {
      ALint state = AL_PLAYING;
      alGetSourcei(v->al, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED) {
        s.stop();  // played out; the sweep gives the voice back
        return;
      }
    }
    v->seen = mixes;
    set_properties(*v, s);
    if (start) {
      alSourceStop(v->al);
      if (v->buffer != buffer) alSourcei(v->al, AL_BUFFER, static_cast<ALint>(buffer));
      v->buffer = buffer;
      v->serial = s.play_serial();
      alSourcePlay(v->al);
    }
  }

  void set_properties(Voice& v, const AudioSource& s) {
    // AL plays forwards only; a reversed pitch plays forwards at its speed.
    const float pitch = std::abs(s.pitch());
    if (v.gain != s.volume()) alSourcef(v.al, AL_GAIN, v.gain = s.volume());
    if (v.pitch != pitch) alSourcef(v.al, AL_PITCH, v.pitch = pitch);
    if (v.loop != int{s.loop}) alSourcei(v.al, AL_LOOPING, v.loop = s.loop);
    if (v.relative != int{!s.spatial}) alSourcei(v.al, AL_SOURCE_RELATIVE, v.relative = !s.spatial);
    const Vec3 p = s.spatial ? to_al(s.object().position()) : Vec3{0};
    alSource3f(v.al, AL_POSITION, p.x, p.y, p.z);
  }

  // Sources in scene order; inactive subtrees hold no playing source.
  void visit(const GameObject& o) {
    if (!o.active_in_hierarchy()) return;
    for (const auto& c : o.components())
      if (auto* s = dynamic_cast<AudioSource*>(c.get())) sync(*s);
    for (const GameObject* child : o.children()) visit(*child);
  }

  static const AudioListener* first_listener(const GameObject& o) {
    if (!o.active_in_hierarchy()) return nullptr;
    for (const auto& c : o.components())
      if (auto* l = dynamic_cast<const AudioListener*>(c.get()); l && l->enabled()) return l;
    for (const GameObject* child : o.children())
      if (const AudioListener* l = first_listener(*child)) return l;
    return nullptr;
  }
};

OpenAlAudioBackend::OpenAlAudioBackend(Log& log, Output output, int sample_rate)
    : impl_(std::make_unique<Impl>(log, output == Output::loopback, sample_rate)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() = default;

bool OpenAlAudioBackend::is_open() const {
  return impl_->device.is_open();
}

int OpenAlAudioBackend::sample_rate() const {
  return impl_->device.sample_rate();
}

int OpenAlAudioBackend::voice_count() const {
  return static_cast<int>(impl_->voices.size());
}

void OpenAlAudioBackend::mix(Scene* scene, float listener_volume, float) {
  Impl& m = *impl_;
  if (!m.device.is_open()) return;
  m.device.make_current();
  ALCcontext* context = alcGetCurrentContext();
  // Every change of this frame reaches the mixer at once.
  alcSuspendContext(context);
  ++m.mixes;
  if (scene != m.scene) {
    m.release_all();
    m.scene = scene;
  }
  const AudioListener* listener = nullptr;
  if (scene)
    for (const GameObject* root : scene->roots())
      if ((listener = Impl::first_listener(*root))) break;
  if (listener)
    m.place_listener(listener->object(), std::clamp(listener_volume, 0.0f, 1.0f));
  else
    alListenerf(AL_GAIN, 0.0f);
  if (scene)
    for (const GameObject* root : scene->roots()) m.visit(*root);
  for (size_t i = m.voices.size(); i-- > 0;)
    if (m.voices[i].seen != m.mixes) m.give_back(i);
  alcProcessContext(context);
}

void OpenAlAudioBackend::render(float* out, int frames) {
  if (frames <= 0) return;
  if (impl_->device.is_open() && impl_->device.loopback())
    impl_->device.render(out, frames);
  else
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
}

}  // namespace uptilt
