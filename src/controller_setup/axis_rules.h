#pragma once
// The rules the assignment screens apply to the controller's axes: the motion filter, the bar
// lighting, the derived scale and trim, and bar identifiers. Pure functions in 32-bit floats.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace uptilt::controller_setup {

inline constexpr int kAxisCount = 20;

// "joyaxis0" followed by n, for n = 1 … 20; built once.
const std::string& axis_name(int n);

// Motion counted for one frame: |old − now| when it lies strictly between 0.01 and 0.95, else 0.
// A jump of 0.95 or more in one frame is a glitch or a plug event, not a stick being moved.
float frame_motion(float old_value, float now);

// An axis counts as deflected past ±0.9: at once on the high side, on the low side only after
// more than 0.2 of gathered motion, so an axis resting at −1 (a throttle) stays unlit.
bool axis_lit(float value, float motion);

// An axis's value and rest as the full screen compares them: both negated when the value lies
// below the rest, so that `value` rises with the deflection either way and `value − rest` is it.
struct SignCorrected {
  float value;
  float rest;
  bool inverted;
};
SignCorrected sign_corrected(float value, float rest);

// 100 × deflection truncated toward zero, raised to `floor` when it is `floor` or less.
int32_t assigned_scale(float deflection, int32_t floor);

// The trim that makes the rest position read 0 in flight: (100 × rest) ÷ (scale ÷ 100)
// truncated toward zero, with `rest` as read (not sign-corrected); negated for every stick but
// yaw (whose raw value flight negates first), and negated again for an inverted axis.
int32_t assigned_trim(float rest, int32_t scale, bool yaw_stick, bool inverted);

// A value truncated toward zero into 32 bits; NaN gives 0 and out-of-range values saturate.
int32_t truncate_to_int(float v);

// The axis a bar identifier names: its decimal number 1 … 20, else 0.
int parse_axis_id(std::string_view id);

// Gathered motion above this qualifies an axis for a press, and lets an axis low at −1 light.
inline constexpr float kMotionToQualify = 0.2f;
// Frames between the fourth stick's press and the next scene.
inline constexpr int kCountdownFrames = 60;

// The grey levels of the bar labels.
inline constexpr float kGreyLit = 0.87058824f;  // 222/255
inline constexpr float kGreyDim = 0.43529412f;  // 111/255

}  // namespace uptilt::controller_setup
