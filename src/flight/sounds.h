#pragma once
// The flight sounds, steered every fixed step from the flight state: two motor sounds (one per
// diagonal motor pair) and the airflow. Pure functions in 32-bit floats.

#include <cstdint>

#include "platform/engine/math.h"

namespace uptilt::flight {

// Thrust as heard: throttle × armed3d, and in 3D mode reverse thrust sounds like forward.
float heard_thrust(float throttle, float armed3d, int32_t stabbe);

struct MotorSounds {
  float volume0, pitch0;  // source 0: follows the pitch stick, rises when yawing right
  float volume1, pitch1;  // source 1: follows the roll stick, rises when yawing left
};
// heard: heard_thrust; yaw, pitch, aileron: this step's commands.
MotorSounds motor_sounds(float heard, float yaw, float pitch, float aileron);

struct AirflowSound {
  float volume, pitch;
};
// velocity m/s and up (unit) of the body, world axes; throttle the raw command; angular
// velocities rad/s of the previous step and of this one. Grows when the quad moves against its
// own thrust (heard² × angle ÷ 100, up to 1.8 heard²) and with the spin and its changes.
AirflowSound airflow_sound(float heard, Vec3 velocity, Vec3 up, float throttle, Vec3 ang_vel_old,
                           Vec3 ang_vel);

}  // namespace uptilt::flight
