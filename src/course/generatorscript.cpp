#include "course/generatorscript.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/inspector.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "prefs/keys.h"

namespace uptilt {
namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "gatepos is listed as a flat float array");

std::span<float> flat(std::array<Vec3, generatorscript::kGateSlots>& vectors) {
  return {&vectors.front().x, vectors.size() * 3};
}

}  // namespace

void generatorscript::inspect(Inspector& in) {
  in.field("numgates", numgates);
  in.field("quaden", quaden);
  in.field("port", port);
  in.field("gate", gate);
  in.field("cone", cone);
  in.field("tree", tree);
  in.field("grid", std::span<int32_t>(&grid.front().front(), grid.size() * grid.front().size()));
  in.field("gatepos", flat(gatepos));
  in.field("gatenormal", flat(gatenormal));
  in.field("size", size);
  in.field("rot", rot);
  in.field("xpos", xpos);
  in.field("ypos", ypos);
  in.field("zpos", zpos);
  in.field("checkingbehind", checkingbehind);
  in.field("avst", avst);
  in.field("latest_pos", latest_pos);
  in.field("latest_riktning", latest_riktning);
  in.field("latest_rot", latest_rot);
  in.field("cone_line", cone_line);
}

bool generatorscript::invoke(std::string_view operation, std::span<const std::string> args,
                             std::string& error) {
  if (operation != "placecones") return Component::invoke(operation, args, error);
  if (!args.empty()) {
    error = "generatorscript.placecones takes no arguments";
    return false;
  }
  placecones();
  return true;
}

void generatorscript::awake() {
  engine().random().set_seed(engine().prefs().read(keys::random_seed, keys::default_random_seed));
  port = scene().find("Port");
  gate = scene().find("Gate");
  cone = scene().find("Cone");
  quaden = scene().find("qav250");
  placetrees();
  size = engine().random().range(2, 9);
  if (!place_first_gate()) engine().log().info("failed to put the first gate");
  placequad();
  for (int32_t n = 2; n <= numgates; ++n) {
    if (!place_next_gate(n)) {
      // The gates so far stay; flag and templates are left as they are.
      engine().log().info("failed to place gate");
      return;
    }
  }
  place_flag();
  hide_templates();
  if (cone_line) placecones();
}

int32_t generatorscript::checkgrid(float x, float z) const {
  return grid[static_cast<size_t>(course::grid_cell(x))][static_cast<size_t>(course::grid_cell(z))];
}

void generatorscript::setgrid(float x, float z, int32_t value) {
  grid[static_cast<size_t>(course::grid_cell(x))][static_cast<size_t>(course::grid_cell(z))] =
      value;
}

void generatorscript::place_flag() const {
  GameObject* flag = scene().find("Flagga");
  GameObject* last = scene().find("Gate " + std::to_string(numgates));
  if (!flag || !last) return;
  flag->set_position(last->position());
  flag->set_rotation(last->rotation());
}

void generatorscript::hide_templates() const {
  for (GameObject* original : {port, gate, cone})
    if (original) original->set_active(false);
}

bool generatorscript::ray_down(Vec3 origin, RaycastHit& hit) const {
  const PhysicsWorld* world = scene().module<PhysicsWorld>();
  return world && world->raycast(origin, {0, -1, 0}, INFINITY, hit) && hit.object;
}

bool generatorscript::gate_height(float x, float z, float offset, float& height) const {
  RaycastHit hit;
  if (!ray_down({x, course::kRayHeight, z}, hit)) {
    height = course::kRayHeight;  // nothing below: an absolute height, without the offset
    return true;
  }
  if (hit.object->name() != "Terrain") return false;
  height = hit.point.y + offset;
  return true;
}

}  // namespace uptilt
