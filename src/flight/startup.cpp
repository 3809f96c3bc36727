// Objects created and the start-up sequence, in the order the flight model needs: the settings
// first, then what is built from them (expo table, body, cameras, stick mapping, gates).

#include <array>

#include "flight/addforce.h"
#include "flight/flight_math.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "prefs/keys.h"

namespace uptilt {
namespace {

constexpr float kStereoHalfSpread = 0.04f;  // m: eye separation 0.08
constexpr float kMaxAngularVelocity = 55;   // rad/s while flying
constexpr float kMotorTwoDelay = 0.3f;      // s: the second motor pair starts later
constexpr int kDimSunScene = 13;
constexpr int kDimSunMaxQuality = 2;
constexpr float kDimSunIntensity = 0.2f;

Camera* camera_of(GameObject* object) {
  return object ? object->get<Camera>() : nullptr;
}

}  // namespace

void addforce::awake() {
  engine().display().vsync = 0;
  engine().display().target_frame_rate = 60;
}

void addforce::start() {
  ceiling = 200;

  stabbe = pref(keys::stabilizer, keys::default_stabilizer);
  armed3d = stabbe == keys::stabilizer_3d ? 0.0f : 1.0f;

  engine().time().set_time_scale(1);
  engine().time().set_fixed_delta_time(0.02f);
  tidsskala = 1;

  musposition = Vec3(engine().input().pointer_position(), 0.0f);
  kanvasen = find("Canvas");

  Rigidbody* rb = body();
  if (rb) rb->set_continuous(true);

  throttlerate = keys::unscale(pref(keys::throttlerate, keys::default_throttlerate));
  yawrate = keys::unscale(pref(keys::yawrate, keys::default_yawrate));
  cyclicrate = keys::unscale(pref(keys::cyclicrate, keys::default_cyclicrate));
  selflevelingmaxangle =
      static_cast<float>(pref(keys::selflevelingmaxangle, keys::default_selflevelingmaxangle));
  cameraangle = keys::unscale(pref(keys::cameraangle, keys::default_cameraangle));
  camerafov = keys::unscale(pref(keys::camerafov, keys::default_camerafov));
  mass = keys::unscale(pref(keys::mass, keys::default_mass));
  drag = keys::unscale(pref(keys::drag, keys::default_drag));
  angulardrag = keys::unscale(pref(keys::angulardrag, keys::default_angulardrag_flight));
  gravity = keys::unscale(pref(keys::gravity, keys::default_gravity));
  expo_ny = keys::unscale(pref(keys::expo_ny, keys::default_expo_ny));
  superexpo = keys::unscale(pref(keys::superexpo, keys::default_superexpo));

  precalculate_expo();
  read_pilot_settings();
  deadzone = pref(keys::deadzone, keys::default_deadzone);

  // The fields keep the stored values; the body gets values it can fly with.
  if (rb) {
    rb->set_mass(flight::sane_mass(mass));
    rb->set_drag(flight::sane_drag(drag));
    rb->set_angular_drag(flight::sane_drag(angulardrag));
  }

  fpvkamera = find("CameraFPV");
  GameObject* const cameras[] = {fpvkamera, find("sbscam_left"), find("sbscam_right")};
  for (GameObject* c : cameras)
    if (Camera* cam = camera_of(c)) cam->fov = camerafov;
  if (fpvkamera) {
    const Vec3 e = fpvkamera->local_euler();
    for (GameObject* c : cameras)
      if (c) c->set_local_euler({cameraangle, e.y, e.z});
  }

  if (pref(keys::stereo, keys::default_stereo) == 1) {
    GameObject* left = cameras[1];
    GameObject* right = cameras[2];
    if (left) {
      // Both eyes take the left camera's place before the spread.
      const Vec3 p = left->local_position();
      left->set_local_position({p.x - kStereoHalfSpread, p.y, p.z});
      if (right) right->set_local_position({p.x + kStereoHalfSpread, p.y, p.z});
    }
  }
  if (pref(keys::motionblur, keys::default_motionblur) == 0)
    for (GameObject* c : cameras)
      if (Camera* cam = camera_of(c)) cam->motion_blur = false;

  if (auto* world = scene().module<PhysicsWorld>()) world->set_gravity({0, -gravity, 0});
  if (rb) rb->set_max_angular_velocity(kMaxAngularVelocity);

  keyb_input = pref(keys::keyboardinput, keys::default_keyboardinput);
  // May be switched off in the scene, so looked up among inactive objects too.
  if (GameObject* overlay = scene().find_any("TouchControlCamera"))
    overlay->set_active(keyb_input == keys::input_touch);

  const auto sources = audio_sources(object());
  if (sources.size() > 0) sources[0]->set_volume(0);
  if (sources.size() > 1) sources[1]->set_volume(0);
  if (sources.size() > 0) sources[0]->play();
  if (sources.size() > 1) sources[1]->play_delayed(kMotorTwoDelay);

  std::array<std::string*, 4> axis_names = {&lefthoriz, &leftvert, &righthoriz, &rightvert};
  std::array<int32_t*, 4> inverses = {&lefthoriz_inverse, &leftvert_inverse, &righthoriz_inverse,
                                      &rightvert_inverse};
  std::array<int32_t*, 4> muls = {&lefthoriz_mul, &leftvert_mul, &righthoriz_mul, &rightvert_mul};
  std::array<int32_t*, 4> trims = {&lefthoriz_trim, &leftvert_trim, &righthoriz_trim,
                                   &rightvert_trim};
  for (size_t s = 0; s < 4; ++s) {
    i = pref(joystick_spak_namn[s], keys::sticks[s].default_axis);
    *axis_names[s] = keys::joyaxis_name(i);
  }
  for (size_t s = 0; s < 4; ++s)
    *inverses[s] = pref(keys::invertera_key(joystick_spak_namn[s]), keys::default_invertera);
  for (size_t s = 0; s < 4; ++s)
    *muls[s] = pref(keys::multiplicera_key(joystick_spak_namn[s]), keys::default_multiplicera);
  for (size_t s = 0; s < 4; ++s)
    *trims[s] = pref(keys::trim_key(joystick_spak_namn[s]), keys::default_trim);

  detectgates();
  for (const char* lamp : {"Lampa 1", "Lampa 2", "Lampa 3", "Lampa 4", "Lampa 5"})
    set_alpha(lamp, 0);
  timerobject = find("Timer");

  if (scene().build_index() == kDimSunScene && engine().display().quality <= kDimSunMaxQuality)
    if (GameObject* sun = find("Directional light"))
      if (auto* light = sun->get<Light>()) light->intensity = kDimSunIntensity;
}

}  // namespace uptilt
