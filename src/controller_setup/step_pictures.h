#pragma once
// The pictures of the assignment screens, drawn by the program: a transmitter seen from the
// front with its two sticks, the stick to move lit in orange with an arrow the way to push it,
// a caption naming the step and a line saying what to do.
//
// Which way: at the press the flight pipeline reads the held position as +1 for throttle
// (full), pitch (nose down) and roll (+1 rolls left), and as −1 for yaw (nose left); so the
// pictures ask for throttle up, pitch forward (up), roll left and yaw left, and the mapping
// that follows flies the right way round.

#include <optional>
#include <string_view>

namespace uptilt {

class Image2D;

namespace controller_setup {

enum class StepPicture { centre, yaw, throttle, roll, pitch, done };

inline constexpr int kPictureWidth = 384;
inline constexpr int kPictureHeight = 216;

// Scene names: "setup_centre", "setup_yaw", "setup_throttle", "setup_roll", "setup_pitch",
// "setup_done".
std::string_view step_picture_name(StepPicture picture);
std::optional<StepPicture> step_picture_from_name(std::string_view name);

Image2D draw_step_picture(StepPicture picture);

}  // namespace controller_setup
}  // namespace uptilt
