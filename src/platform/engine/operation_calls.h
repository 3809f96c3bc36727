#pragma once
// The argument checks that components' invoke() share: a screen's buttons pass one identifier to
// "ClickButton", and many operations take nothing. Errors name the component's class, as the
// console shows them.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/component.h"

namespace uptilt {

// An operation without arguments: its name and the member function it calls.
template <class T>
using NamedAction = std::pair<std::string_view, void (T::*)()>;

// Calls `click` with the one identifier in `args`; false with "<class>.ClickButton takes one
// identifier" otherwise.
template <class T>
bool click_with_identifier(T& component, void (T::*click)(std::string_view),
                           std::span<const std::string> args, std::string& error) {
  if (args.size() != 1) {
    error = std::string(component.class_name()) + ".ClickButton takes one identifier";
    return false;
  }
  std::invoke(click, component, args[0]);
  return true;
}

// Calls the entry of `actions` named `operation`, which must come without arguments; an
// operation not in the table goes to Component::invoke, which reports it unknown.
template <class T>
bool invoke_action(T& component, std::type_identity_t<std::span<const NamedAction<T>>> actions,
                   std::string_view operation, std::span<const std::string> args,
                   std::string& error) {
  for (const auto& [name, action] : actions) {
    if (name != operation) continue;
    if (!args.empty()) {
      error = std::string(component.class_name()) + "." + std::string(operation) +
              " takes no arguments";
      return false;
    }
    std::invoke(action, component);
    return true;
  }
  return component.Component::invoke(operation, args, error);
}

}  // namespace uptilt
