#include "platform/ui/canvas.h"

#include "platform/engine/object.h"

namespace uptilt {

float effective_alpha(const GameObject& object) {
  float alpha = 1;
  for (const GameObject* o = &object; o; o = o->parent())
    for (const auto& c : o->components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled())
        alpha *= group->alpha;
  return alpha;
}

}  // namespace uptilt
