#pragma once
// Every component class a scene file may name, and the class-level operations and scene-start
// hooks of the game.

namespace uptilt {

class ComponentRegistry;
class Engine;

void register_components(ComponentRegistry& registry);
void register_class_operations(Engine& engine);

}  // namespace uptilt
