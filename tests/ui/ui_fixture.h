#pragma once
// A bare scene to hang widgets on.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"

namespace uptilt {

class UiTest : public ::testing::Test {
 protected:
  GameObject& make(const char* name, GameObject* parent = nullptr) {
    return scene.create(name, parent);
  }

  PrefStore prefs;
  Input input;
  Engine engine{prefs, input};
  Scene scene{engine, 0, "ui"};
};

}  // namespace uptilt
