#include "flight/sounds.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "flight/addforce.h"
#include "flight/flight_math.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"

namespace uptilt::flight {

float heard_thrust(float throttle, float armed3d, int32_t stabbe) {
  const float t = throttle * armed3d;
  return (t <= 0.0f && stabbe == 2) ? -t : t;
}

MotorSounds motor_sounds(float heard, float yaw, float pitch, float aileron) {
  const float p = std::fabs(pitch * 0.4f);
  const float a = std::fabs(aileron * 0.4f);
  const float yaw_right = yaw > 0.0f ? 0.3f * yaw : 0.0f;
  const float yaw_left = yaw <= 0.0f ? -0.3f * yaw : 0.0f;
  MotorSounds out{};
  out.volume0 = 0.5f * p + heard * (0.5f * p + 0.5f);
  out.pitch0 = 0.7f * p + yaw_right + 2.0f * heard * (0.5f * p + 0.5f) + 0.7f;
  out.volume1 = 0.5f * a + heard * (0.5f * a + 0.5f);
  out.pitch1 = 0.7f * a + yaw_left + 1.9f * heard * (0.5f * a + 0.5f) + 0.8f;
  return out;
}

AirflowSound airflow_sound(float heard, Vec3 velocity, Vec3 up, float throttle, Vec3 ang_vel_old,
                           Vec3 ang_vel) {
  const Vec3 thrust_dir = up * throttle * 10.0f;
  float angle = angle_degrees(velocity, thrust_dir);
  // Nearly still with the throttle within ±0.07: no downwash to hear.
  if (glm::length(velocity) <= 0.7f && glm::length(thrust_dir) <= 0.7f) angle = 0.0f;
  const float spin =
      std::min(glm::length(ang_vel_old - ang_vel), 3.0f) * 0.2f + glm::length(ang_vel) * 0.03f;
  const float wash = heard * heard * std::max(angle * 0.01f, 0.0f);
  return {wash + spin, wash * 0.5f + 0.3f + spin * 1.1f};
}

}  // namespace uptilt::flight

namespace uptilt {

void addforce::flight_sounds() {
  Rigidbody* rb = body();
  if (!rb) return;
  const Parts& found = parts();
  const std::span<AudioSource* const> sources(found.sources.data(), found.source_count);
  const float heard = flight::heard_thrust(throttle, armed3d, stabbe);
  const flight::MotorSounds motor = flight::motor_sounds(heard, yaw, pitch, aileron);
  ang_vel_old = ang_vel;
  ang_vel = rb->angular_velocity();
  const flight::AirflowSound air =
      flight::airflow_sound(heard, rb->velocity(), object().up(), throttle, ang_vel_old, ang_vel);
  if (sources.size() > 0) {
    sources[0]->set_volume(motor.volume0);
    sources[0]->set_pitch(motor.pitch0);
  }
  if (sources.size() > 1) {
    sources[1]->set_volume(motor.volume1);
    sources[1]->set_pitch(motor.pitch1);
  }
  if (sources.size() > 3) {
    sources[3]->set_volume(air.volume);
    sources[3]->set_pitch(air.pitch);
  }
}

}  // namespace uptilt
