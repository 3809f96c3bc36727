#pragma once
// generatorscript: lays out the generated-course scene (build index 12) from the stored seed,
// once, when the scene's objects are created, so that the quad's start-up and the HUD find the
// finished course: trees on a ring, gates on a 20 m lattice, the quad's start behind gate 1
// with the ground camera behind it, the finish flag on the last gate.
//
// Every choice is a draw from the engine's global generator, re-seeded from "random_seed", in
// one fixed order; the same seed therefore gives the same course on every load of one build.
//
//   generatorscript.cpp  fields, the generation run, the occupancy grid
//   gates.cpp            gate candidates and placegate
//   start_and_trees.cpp  placetrees, placequad
//   cones.cpp            the cone line (not part of the run unless cone_line is set)

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "course/course_math.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace uptilt {

struct RaycastHit;

class generatorscript final : public Component {
  UPTILT_COMPONENT(generatorscript)
 public:
  static constexpr int32_t kGateSlots = 38;  // gatepos / gatenormal entries, gate n at index n

  // The generation run. Scene objects used by name: "Port", "Gate", "Cone" (templates, hidden
  // at the end), "Tree 1", "Tree 2", "qav250", "CameraGround", "Flagga", "Terrain".
  void awake() override;

  // Value of the occupancy cell holding world point (x, z), metres: 0 free, 1 … numgates a
  // gate, 100 the quad's start, 101 the ground camera, 1000 the run-up corridor.
  int32_t checkgrid(float x, float z) const;
  // Stores `value` in the cell holding (x, z), overwriting.
  void setgrid(float x, float z, int32_t value);

  // Tries to build gate `number` at (x, z) with its opening `height` metres above the ground
  // under it (3.6 low, 11 high), facing `heading` degrees (a multiple of 90). Rejects without
  // any side effect or random draw when the point is outside ±180, its cell is taken, the
  // 60-degree test (when `check_ahead`) fails, or the ground ray meets something other than
  // "Terrain". Otherwise builds "Port N" and "Gate N", marks the cell, remembers the gate and
  // jitters and tilts it (six draws). During the run only.
  bool placegate(int32_t number, float x, float height, float z, int32_t heading, bool check_ahead);
  // Scatters up to 49 copies of "Tree 1" / "Tree 2" on the ring 200 … 300 m from the origin.
  // First step of the run.
  void placetrees();
  // Puts the quad 20, 40 or 60 m behind the gate placed last, reserves its run-up line and puts
  // "CameraGround" behind it. Right after the first gate.
  void placequad();
  // A line of "Cone" copies on the ground from gate to gate, round the whole lap; draws
  // nothing. After a complete run (the templates may already be hidden).
  void placecones();

  void inspect(Inspector& in) override;
  // "placecones" for the console.
  bool invoke(std::string_view operation, std::span<const std::string> args,
              std::string& error) override;

 private:
  bool place_first_gate();
  bool place_next_gate(int32_t number);
  // Heading of the last gate towards the course's first gate, or `drawn` when there is none.
  int32_t closing_heading(float x, float z, int32_t drawn) const;
  void place_flag() const;
  void hide_templates() const;
  // The ground ray of a gate: false when it meets anything but the terrain; else the gate's
  // height, metres.
  bool gate_height(float x, float z, float offset, float& height) const;
  // Straight down from (x, 99, z), any length.
  bool ray_down(Vec3 origin, RaycastHit& hit) const;
  void cone_leg(Vec3& at, Vec3& velocity, Vec3 target, float top_speed, bool keep_moving);
  void place_cone(Vec3 at);

  // ---- Fields, in the order of the data model ----
  int32_t numgates = 5;
  GameObject* quaden = nullptr;
  GameObject* port = nullptr;
  GameObject* gate = nullptr;
  GameObject* cone = nullptr;
  GameObject* tree = nullptr;
  // [x cell][z cell]; listed flat, element x × 41 + z.
  std::array<std::array<int32_t, course::kGridCells>, course::kGridCells> grid{};
  // Listed flat as x, y, z triples: gate n's vector is elements 3n … 3n + 2.
  std::array<Vec3, kGateSlots> gatepos{};
  std::array<Vec3, kGateSlots> gatenormal{};
  int32_t size = 0;  // course spread, 2 … 8
  int32_t rot = 0;   // heading of the current candidate, degrees
  float xpos = 0;
  float ypos = 0;  // height offset above the ground, m
  float zpos = 0;
  bool checkingbehind = false;
  float avst = 0;  // distance of the current tree candidate from the origin, m
  Vec3 latest_pos{0};
  Vec3 latest_riktning{0};
  float latest_rot = 0;  // degrees
  // Not part of the layout: runs placecones at the end of a complete run, for the look of a
  // real track. Off unless the scene turns it on; it draws nothing, so a seed's course is the
  // same either way.
  bool cone_line = false;
};

}  // namespace uptilt
