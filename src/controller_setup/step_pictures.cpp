#include "controller_setup/step_pictures.h"

#include <array>

#include "platform/render/image2d.h"
#include "platform/render/paint.h"

namespace uptilt::controller_setup {
namespace {

constexpr Vec4 kPanel{0.07f, 0.09f, 0.13f, 1};
constexpr Vec4 kBody{0.24f, 0.26f, 0.31f, 1};
constexpr Vec4 kGimbal{0.11f, 0.12f, 0.15f, 1};
constexpr Vec4 kGimbalRim{0.40f, 0.42f, 0.47f, 1};
constexpr Vec4 kGuide{0.27f, 0.29f, 0.34f, 1};
constexpr Vec4 kIdleKnob{0.70f, 0.72f, 0.76f, 1};
constexpr Vec4 kActive{1.0f, 0.58f, 0.12f, 1};
constexpr Vec4 kGreen{0.30f, 0.82f, 0.36f, 1};
constexpr Vec4 kTitle{1, 1, 1, 1};
constexpr Vec4 kLine{0.85f, 0.88f, 0.93f, 1};

constexpr Vec2 kLeftStick{122, 106};
constexpr Vec2 kRightStick{262, 106};
constexpr float kGimbalHalf = 44;
constexpr float kKnobRadius = 11;
constexpr float kPush = 32;  // how far the lit knob stands from the centre

struct Step {
  StepPicture picture;
  std::string_view name;
  std::string_view title;
  std::string_view line;
  int stick;  // 0 none, 1 left, 2 right
  Vec2 direction;
};

constexpr std::array<Step, 6> kSteps = {{
    {StepPicture::centre, "setup_centre", "GET READY", "CENTRE BOTH STICKS, PRESS OK", 0, {0, 0}},
    {StepPicture::yaw, "setup_yaw", "1 OF 4: YAW", "LEFT STICK ALL THE WAY LEFT", 1, {-1, 0}},
    {StepPicture::throttle,
     "setup_throttle",
     "2 OF 4: THROTTLE",
     "LEFT STICK ALL THE WAY UP",
     1,
     {0, 1}},
    {StepPicture::roll, "setup_roll", "3 OF 4: ROLL", "RIGHT STICK ALL THE WAY LEFT", 2, {-1, 0}},
    {StepPicture::pitch, "setup_pitch", "4 OF 4: PITCH", "RIGHT STICK ALL THE WAY UP", 2, {0, 1}},
    {StepPicture::done, "setup_done", "ALL FOUR SET", "NEXT: TRIM AND SCALE", 0, {0, 0}},
}};

void gimbal(Image2D& image, Vec2 centre, bool lit, Vec2 direction, bool done) {
  const Vec2 half{kGimbalHalf};
  paint::rounded_rect(image, centre - half - 3.0f, centre + half + 3.0f, 10,
                      lit ? kActive : kGimbalRim);
  paint::rounded_rect(image, centre - half, centre + half, 8, kGimbal);
  paint::line(image, centre - Vec2{kGimbalHalf - 8, 0}, centre + Vec2{kGimbalHalf - 8, 0}, 2,
              kGuide);
  paint::line(image, centre - Vec2{0, kGimbalHalf - 8}, centre + Vec2{0, kGimbalHalf - 8}, 2,
              kGuide);
  if (!lit) {
    paint::fill_circle(image, centre, kKnobRadius, done ? kGreen : kIdleKnob);
    return;
  }
  // Where the stick starts (a faint ring), the way to push it and where it ends up.
  paint::ring(image, centre, kKnobRadius - 1, 2, kIdleKnob);
  const Vec2 end = centre + direction * kPush;
  paint::fill_circle(image, end, kKnobRadius, kActive);
  const Vec2 outside = centre + direction * (kGimbalHalf + 30);
  paint::arrow(image, centre + direction * (kGimbalHalf + 6), outside, 6, kActive);
}

void tick(Image2D& image, Vec2 centre) {
  paint::fill_circle(image, centre, 22, kGreen);
  paint::line(image, centre + Vec2{-11, 0}, centre + Vec2{-3, -9}, 6, kPanel);
  paint::line(image, centre + Vec2{-3, -9}, centre + Vec2{12, 9}, 6, kPanel);
}

const Step& step(StepPicture picture) {
  for (const Step& s : kSteps)
    if (s.picture == picture) return s;
  return kSteps.front();
}

}  // namespace

std::string_view step_picture_name(StepPicture picture) {
  return step(picture).name;
}

std::optional<StepPicture> step_picture_from_name(std::string_view name) {
  for (const Step& s : kSteps)
    if (s.name == name) return s.picture;
  return std::nullopt;
}

Image2D draw_step_picture(StepPicture picture) {
  const Step& s = step(picture);
  Image2D image(kPictureWidth, kPictureHeight, Vec4{0});
  const Vec2 size{kPictureWidth, kPictureHeight};
  paint::rounded_rect(image, Vec2{0}, size, 14, kPanel);
  paint::text_centered(image, kPictureWidth / 2, kPictureHeight - 32, s.title, 3, kTitle);
  // The transmitter's body, with the two gimbals and their names.
  paint::rounded_rect(image, {40, 34}, {344, 176}, 26, kBody);
  const bool done = picture == StepPicture::done;
  gimbal(image, kLeftStick, s.stick == 1, s.direction, done);
  gimbal(image, kRightStick, s.stick == 2, s.direction, done);
  paint::text_centered(image, static_cast<int>(kLeftStick.x), 42, "LEFT", 1,
                       s.stick == 1 ? kActive : kLine);
  paint::text_centered(image, static_cast<int>(kRightStick.x), 42, "RIGHT", 1,
                       s.stick == 2 ? kActive : kLine);
  if (done) tick(image, {kPictureWidth / 2.0f, 106});
  paint::text_centered(image, kPictureWidth / 2, 10, s.line, 2, kLine);
  image.apply();
  return image;
}

}  // namespace uptilt::controller_setup
