#include "platform/scenes/loader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/engine/object.h"

namespace uptilt {

namespace {

bool read_text(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool parse_json(const std::string& text, Json& out, std::string& error) {
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::exception& e) {
    // Syntax errors and numbers beyond double range (1e999). nlohmann's message starts with its
    // own error id; keep the position and the reason.
    std::string what = e.what();
    const size_t id_end = what.find("] ");
    error = "bad JSON: " + (id_end == std::string::npos ? what : what.substr(id_end + 2));
    return false;
  }
}

constexpr int kMaxPrefabDepth = 16;
// Objects inside objects; the build recurses once per level, so a file must not choose the
// stack depth. The game's deepest tree is about six.
constexpr int kMaxNesting = 64;

// A JSON number that fits a 32-bit float; 1e300 would become infinity.
bool float_number(const Json& j) {
  return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

}  // namespace

// The state of one scene build: where we are, for the error message, and the references to
// resolve once every object exists.
struct SceneLoader::Context {
  Scene& scene;
  std::string file;
  std::string error;
  struct Ref {
    Component* component;
    GameObject* root;  // the outermost object of the tree that declared it
    std::string object;
    ObjectRefRequest request;
  };
  std::vector<Ref> refs;
  std::vector<GameObject*> roots;  // stack: current top-level object
  int nesting = 0;                 // levels of children and overrides around the current object

  bool fail(const std::string& object, const std::string& what) {
    if (error.empty()) error = file + ": object \"" + object + "\": " + what;
    return false;
  }
};

// A path as the player sees it in a message: from the folder that holds the assets.
std::string SceneLoader::shown(const std::filesystem::path& path) const {
  return std::filesystem::relative(path, asset_dir_.parent_path()).string();
}

SceneLoader::SceneLoader(std::filesystem::path asset_dir, const ComponentRegistry& registry)
    : asset_dir_(std::filesystem::absolute(asset_dir)), registry_(&registry) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(asset_dir_ / "scenes", ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json" || name.size() < 4 || !isdigit(name[0]) ||
        !isdigit(name[1]) || name[2] != '_')
      continue;
    build_list_[std::stoi(name.substr(0, 2))] = entry.path();
  }
}

std::unique_ptr<Scene> SceneLoader::build(Engine& engine, int index, std::string& error) const {
  auto it = build_list_.find(index);
  if (it == build_list_.end()) {
    error = "there is no scene with build index " + std::to_string(index);
    return nullptr;
  }
  std::string text;
  const std::string file = shown(it->second);
  if (!read_text(it->second, text)) {
    error = file + ": cannot be read";
    return nullptr;
  }
  return build_from_text(engine, index, text, file, error);
}

std::unique_ptr<Scene> SceneLoader::build_from_text(Engine& engine, int index,
                                                    const std::string& text,
                                                    const std::string& file,
                                                    std::string& error) const {
  // Whatever a file holds, a load ends in a scene or in one line of error: never in an
  // exception through the game loop (a reload in the window game included).
  try {
    return build_checked(engine, index, text, file, error);
  } catch (const std::bad_alloc&) {
    error = file + ": not enough memory to build the scene (a size in the file too large?)";
  } catch (const std::exception& e) {
    error = file + ": cannot be built: " + e.what();
  }
  return nullptr;
}

std::unique_ptr<Scene> SceneLoader::build_checked(Engine& engine, int index,
                                                  const std::string& text, const std::string& file,
                                                  std::string& error) const {
  Json doc;
  if (!parse_json(text, doc, error)) {
    error = file + ": " + error;
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error = file + ": expected an object with an \"objects\" array";
    return nullptr;
  }
  if (doc.contains("name") && !doc["name"].is_string()) {
    error = file + ": field \"name\": expected text";
    return nullptr;
  }
  std::string name = doc.value("name", std::string());
  if (name.empty()) {
    name = std::filesystem::path(file).stem().string();
    if (name.size() > 3 && name[2] == '_') name = name.substr(3);
  }
  auto scene = std::make_unique<Scene>(engine, index, name);
  engine.add_modules(*scene);
  Context ctx{*scene, file, {}, {}, {}};
  for (const Json& desc : doc["objects"])
    if (!build_object(ctx, desc, nullptr, 0)) {
      error = ctx.error;
      return nullptr;
    }

  for (const auto& ref : ctx.refs) {
    GameObject* target = nullptr;
    if (!ref.request.target.empty()) {
      // A prefab's references name its own objects first, then the scene's, then a path.
      const std::string& wanted = ref.request.target;
      target = ref.root->name() == wanted ? ref.root : ref.root->child(wanted);
      if (!target) target = scene->find_any(wanted);
      if (const size_t slash = wanted.find('/'); !target && slash != std::string::npos)
        if (GameObject* top = scene->find_any(wanted.substr(0, slash)))
          target = top->child(wanted.substr(slash + 1));
      if (!target) {
        error = file + ": object \"" + ref.object + "\": component \"" +
                ref.component->class_name() + "\": field \"" + ref.request.field +
                "\": no object named \"" + ref.request.target + "\"";
        return nullptr;
      }
    }
    write_object_ref(*ref.component, ref.request.field, target);
  }
  return scene;
}

bool SceneLoader::build_object(Context& ctx, const Json& desc, GameObject* parent,
                               int depth) const {
  if (!desc.is_object())
    return ctx.fail(parent ? parent->name() : "?", "an object must be a JSON object");
  if (desc.contains("name") && !desc["name"].is_string())
    return ctx.fail(parent ? parent->name() : "?", "field \"name\": expected text");
  std::string name = desc.value("name", std::string());
  if (ctx.nesting > kMaxNesting)
    return ctx.fail(name.empty() ? "?" : name,
                    "objects nested more than " + std::to_string(kMaxNesting) + " deep");

  GameObject* object = nullptr;
  if (desc.contains("prefab")) {
    if (!desc["prefab"].is_string()) return ctx.fail(name, "field \"prefab\": expected text");
    const std::string prefab_name = desc["prefab"].get<std::string>();
    if (depth > kMaxPrefabDepth)
      return ctx.fail(name, "prefab \"" + prefab_name + "\" nests itself");
    std::string why;
    const Json* p = prefab(prefab_name, why);
    if (!p) return ctx.fail(name.empty() ? prefab_name : name, "field \"prefab\": " + why);
    const std::string outer_file = ctx.file;
    ctx.file = shown(asset_dir_ / "prefabs" / (prefab_name + ".json"));
    const bool built = build_object(ctx, *p, parent, depth + 1);
    ctx.file = outer_file;
    if (!built) return false;
    object = (parent ? parent->children() : ctx.scene.roots()).back();
    if (!name.empty()) object->set_name(name);
  } else {
    if (name.empty()) return ctx.fail("?", "field \"name\": every object needs a name");
    object = &ctx.scene.create(name, parent);
  }
  if (!parent) ctx.roots.push_back(object);
  const bool ok = apply_object(ctx, *object, desc, depth);
  if (!parent) ctx.roots.pop_back();
  return ok;
}

bool SceneLoader::apply_object(Context& ctx, GameObject& object, const Json& desc,
                               int depth) const {
  static const char* const kKeys[] = {"name",  "prefab",     "active",   "position", "euler",
                                      "scale", "components", "children", "overrides"};
  for (const auto& [key, value] : desc.items()) {
    bool known = false;
    for (const char* k : kKeys) known |= key == k;
    if (!known) return ctx.fail(object.name(), "unknown field \"" + key + "\"");
  }
  auto vec3 = [&](const char* key, Vec3& out) {
    const Json& v = desc[key];
    if (!v.is_array() || v.size() != 3 || !float_number(v[0]) || !float_number(v[1]) ||
        !float_number(v[2]))
      return ctx.fail(object.name(),
                      std::string("field \"") + key + "\": expected an array of 3 numbers");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
  };
  Vec3 v;
  if (desc.contains("position")) {
    if (!vec3("position", v)) return false;
    object.set_local_position(v);
  }
  if (desc.contains("euler")) {
    if (!vec3("euler", v)) return false;
    object.set_local_euler(v);
  }
  if (desc.contains("scale")) {
    if (!vec3("scale", v)) return false;
    object.set_local_scale(v);
  }
  if (desc.contains("active")) {
    if (!desc["active"].is_boolean())
      return ctx.fail(object.name(), "field \"active\": expected true or false");
    object.set_active(desc["active"].get<bool>());
  }
  if (desc.contains("components") && !apply_components(ctx, object, desc["components"]))
    return false;
  if (desc.contains("children")) {
    if (!desc["children"].is_array())
      return ctx.fail(object.name(), "field \"children\": expected an array");
    ++ctx.nesting;
    for (const Json& child : desc["children"])
      if (!build_object(ctx, child, &object, depth)) return false;
    --ctx.nesting;
  }
  if (desc.contains("overrides")) {
    const Json& o = desc["overrides"];
    if (!o.is_object()) return ctx.fail(object.name(), "field \"overrides\": expected an object");
    for (const auto& [path, change] : o.items()) {
      GameObject* target = object.child(path);
      if (!target) return ctx.fail(object.name(), "field \"overrides\": no child \"" + path + "\"");
      if (!change.is_object() || change.contains("prefab") || change.contains("name"))
        return ctx.fail(target->name(),
                        "an override may change active, position, euler, scale, "
                        "components, children and overrides");
      if (ctx.nesting > kMaxNesting)
        return ctx.fail(target->name(),
                        "overrides nested more than " + std::to_string(kMaxNesting) + " deep");
      ++ctx.nesting;
      if (!apply_object(ctx, *target, change, depth)) return false;
      --ctx.nesting;
    }
  }
  return true;
}

bool SceneLoader::apply_components(Context& ctx, GameObject& object, const Json& list) const {
  if (!list.is_array()) return ctx.fail(object.name(), "field \"components\": expected an array");
  // Components from a prefab take new values: the k-th entry of a type goes to the k-th
  // component of that type the object had before this list.
  const size_t existing = object.components().size();
  std::vector<bool> merged(existing, false);
  for (const Json& desc : list) {
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
      return ctx.fail(object.name(), "every component needs a \"type\"");
    const std::string type = desc["type"].get<std::string>();
    Component* component = nullptr;
    for (size_t i = 0; i < existing && !component; ++i)
      if (!merged[i] && type == object.components()[i]->class_name()) {
        merged[i] = true;
        component = object.components()[i].get();
      }
    if (!component) {
      std::unique_ptr<Component> made = registry_->make(type);
      if (!made) return ctx.fail(object.name(), "unknown component \"" + type + "\"");
      component = &object.add(std::move(made));
    }
    if (desc.contains("enabled")) {
      if (!desc["enabled"].is_boolean())
        return ctx.fail(object.name(),
                        "component \"" + type + "\": field \"enabled\": expected true or false");
      component->set_enabled(desc["enabled"].get<bool>());
    }
    std::vector<ObjectRefRequest> refs;
    std::string error;
    if (!write_fields(*component, desc, refs, error))
      return ctx.fail(object.name(), "component \"" + type + "\": " + error);
    for (auto& r : refs)
      ctx.refs.push_back({component, ctx.roots.back(), object.name(), std::move(r)});
  }
  return true;
}

const Json* SceneLoader::prefab(const std::string& name, std::string& error) const {
  if (auto it = prefab_cache_.find(name); it != prefab_cache_.end()) return &it->second;
  // Prefab names are plain file stems: no path may leave the prefab folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.') {
    error = "no prefab \"" + name + "\"";
    return nullptr;
  }
  std::string text;
  if (!read_text(asset_dir_ / "prefabs" / (name + ".json"), text)) {
    error = "no prefab \"" + name + "\"";
    return nullptr;
  }
  Json doc;
  if (!parse_json(text, doc, error)) {
    error = shown(asset_dir_ / "prefabs" / (name + ".json")) + ": " + error;
    return nullptr;
  }
  return &prefab_cache_.emplace(name, std::move(doc)).first->second;
}

}  // namespace uptilt
