#include "platform/engine/component.h"

#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace uptilt {

Scene& Component::scene() const {
  return object_->scene();
}

Engine& Component::engine() const {
  return object_->scene().engine();
}

bool Component::active_and_enabled() const {
  return enabled_ && object_ && object_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !object_->active_in_hierarchy() || !object_->scene().begun()) return;
  if (enabled)
    object_->scene().enable_component(*this);
  else
    object_->scene().disable_component(*this);
}

bool Component::invoke(std::string_view operation, std::span<const std::string>,
                       std::string& error) {
  error = std::string(class_name()) + " has no operation " + std::string(operation);
  return false;
}

}  // namespace uptilt
