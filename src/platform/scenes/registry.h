#pragma once
// Maps the component names of scene files to their classes.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace uptilt {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  void add() {
    add(T::kClassName, [] { return std::make_unique<T>(); });
  }
  void add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }

  // A new component of that class, or null when the name is not registered.
  std::unique_ptr<Component> make(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& [name, f] : factories_) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace uptilt
