#pragma once
// How widgets call the game: an operation by name with text arguments, sent to the components
// of a target object (Component::invoke).

#include <span>
#include <string>
#include <string_view>

namespace uptilt {

class GameObject;

// Offers the operation to each component of `target` in order (enabled or not); the first that
// accepts it runs it. False with `error` naming the object and the operation when none does.
bool send_to_object(GameObject& target, std::string_view operation,
                    std::span<const std::string> args, std::string& error);

// A float as the shortest text that reads back to the same 32-bit value ("50", "0.25").
std::string ui_number_text(float value);

}  // namespace uptilt
