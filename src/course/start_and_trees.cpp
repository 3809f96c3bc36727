// The two steps of the run that place things other than gates: the tree ring, scattered before
// anything else, and the quad's start with its run-up corridor and the ground camera, right
// after gate 1.

#include <cmath>
#include <string>

#include "course/generatorscript.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace uptilt {
namespace {

constexpr int32_t kMaxTrees = 50;  // the count is drawn from [0, 50)
constexpr float kRingInner = 200;  // m from the origin: outside the gate area but its corners
constexpr float kRingOuter = 300;
constexpr int32_t kRingDraw = 300;        // tree x and z are drawn from [−300, 300)
constexpr float kDeepestSink = -20;       // m into the ground
constexpr float kQuadAboveGround = 0.1f;  // m
constexpr float kStartStep = 20;          // m per step of the start distance, 1 … 3 steps
constexpr float kCorridorStep = 10;       // m between the run-up line's points
constexpr float kYawJitter = 10;          // degrees either way
constexpr float kCameraBehind = 10;       // m behind the quad, along its heading
constexpr Vec3 kCameraShift{1, 3, 0};     // m, world axes, whatever the heading

constexpr int32_t kStartMark = 100;
constexpr int32_t kCameraMark = 101;
constexpr int32_t kCorridorMark = 1000;

}  // namespace

void generatorscript::placetrees() {
  Random& random = engine().random();
  const int32_t count = random.range(0, kMaxTrees);
  GameObject* const templates[] = {scene().find("Tree 1"), scene().find("Tree 2")};
  for (int32_t i = 1; i <= count; ++i) {
    tree = templates[random.range(0, 2)];
    float x = 0, z = 0;
    do {
      x = static_cast<float>(random.range(-kRingDraw, kRingDraw));
      z = static_cast<float>(random.range(-kRingDraw, kRingDraw));
      avst = std::sqrt(x * x + z * z);
    } while (avst < kRingInner || avst > kRingOuter);
    const float sink = random.range(kDeepestSink, 0.0f);
    const int32_t heading = random.range(0, 360);
    RaycastHit hit;
    // Trees stand on the terrain only, and not in the grid: a gate keeps off a tree because its
    // own ground ray would meet it.
    if (!tree || !ray_down({x, course::kRayHeight, z}, hit) || hit.object->name() != "Terrain")
      continue;
    GameObject& copy = scene().instantiate(*tree);
    copy.set_position({x, hit.point.y + sink, z});
    copy.set_rotation(quat_from_euler({0, static_cast<float>(heading), 0}));
    copy.set_name("Tree " + std::to_string(i));
    const float a = random.range(1.0f, 2.0f);
    const float b = random.range(1.0f, 2.0f);
    copy.set_local_scale(copy.local_scale() + Vec3{a, b, a});
  }
}

void generatorscript::placequad() {
  Random& random = engine().random();
  const Vec3 gate_at = latest_pos;
  const float heading = latest_rot;
  Vec3 forward = heading_forward(heading);
  if (quaden) {
    quaden->set_rotation(quat_from_euler({0, heading, 0}));
    forward = quaden->forward();
  }
  const int32_t steps = random.range(1, 4);
  const Vec3 start = gate_at - forward * (kStartStep * static_cast<float>(steps));
  RaycastHit hit;
  // No name test: the quad rests on whatever is below.
  const float ground = ray_down(start + Vec3{0, course::kRayHeight, 0}, hit)
                           ? hit.point.y + kQuadAboveGround
                           : start.y;
  const Vec3 rest{start.x, ground, start.z};
  if (quaden) quaden->set_position(rest);
  setgrid(start.x, start.z, kStartMark);

  // From 20 m beyond the gate back to the start; the gate's and the start's cells keep theirs.
  for (int32_t k = -2; k <= 2 * steps; ++k) {
    const Vec3 point = gate_at - forward * (kCorridorStep * static_cast<float>(k));
    if (checkgrid(point.x, point.z) == 0) setgrid(point.x, point.z, kCorridorMark);
  }

  const float yaw = random.range(-kYawJitter, kYawJitter);
  Vec3 facing = heading_forward(heading + yaw);
  if (quaden) {
    quaden->set_rotation(quat_from_euler({0, heading + yaw, 0}));
    facing = quaden->forward();
  }
  const Vec3 camera_at = rest - facing * kCameraBehind + kCameraShift;
  if (GameObject* camera = scene().find("CameraGround")) camera->set_position(camera_at);
  if (checkgrid(camera_at.x, camera_at.z) == 0) setgrid(camera_at.x, camera_at.z, kCameraMark);
}

}  // namespace uptilt
