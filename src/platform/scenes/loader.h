#pragma once
// Builds scenes from the JSON files of assets/scenes (one per build index, "NN_name.json") and
// the prefabs of assets/prefabs. The format is described in assets/README.md. A broken file
// stops the build with one message naming the file, the object and the field.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scenes/json_fields.h"
#include "platform/scenes/registry.h"

namespace uptilt {

class SceneLoader {
 public:
  SceneLoader(std::filesystem::path asset_dir, const ComponentRegistry& registry);

  // The scene files by build index, read from assets/scenes.
  const std::map<int, std::filesystem::path>& build_list() const { return build_list_; }

  // Engine::SceneBuilder for build index `index`.
  std::unique_ptr<Scene> build(Engine& engine, int index, std::string& error) const;

  // Builds a scene from JSON text; `file` names it in error messages.
  std::unique_ptr<Scene> build_from_text(Engine& engine, int index, const std::string& text,
                                         const std::string& file, std::string& error) const;

 private:
  struct Context;
  std::unique_ptr<Scene> build_checked(Engine& engine, int index, const std::string& text,
                                       const std::string& file, std::string& error) const;
  bool build_object(Context& ctx, const Json& desc, GameObject* parent, int depth) const;
  bool apply_object(Context& ctx, GameObject& object, const Json& desc, int depth) const;
  bool apply_components(Context& ctx, GameObject& object, const Json& list) const;
  const Json* prefab(const std::string& name, std::string& error) const;
  std::string shown(const std::filesystem::path& path) const;

  std::filesystem::path asset_dir_;
  const ComponentRegistry* registry_;
  std::map<int, std::filesystem::path> build_list_;
  mutable std::map<std::string, Json, std::less<>> prefab_cache_;
};

}  // namespace uptilt
