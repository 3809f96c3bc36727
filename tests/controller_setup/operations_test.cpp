// The screens' operations refuse arguments that do not fit, with the console's texts, before
// they touch the scene (these components have none here).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controller_setup/joystick_trim.h"
#include "controller_setup/kontrollscript.h"
#include "controller_setup/kontrollscript_buttons.h"

namespace uptilt {
namespace {

struct BadCall {
  const char* name;
  std::function<std::unique_ptr<Component>()> make;
  const char* operation;
  std::vector<std::string> args;
  const char* error;
};

std::ostream& operator<<(std::ostream& out, const BadCall& c) {
  return out << c.name;
}

class BadCalls : public ::testing::TestWithParam<BadCall> {};

TEST_P(BadCalls, FailWithTheirReason) {
  const BadCall& c = GetParam();
  const std::unique_ptr<Component> component = c.make();
  std::string error;
  EXPECT_FALSE(component->invoke(c.operation, c.args, error));
  EXPECT_EQ(error, c.error);
}

template <class T>
std::unique_ptr<Component> make() {
  return std::make_unique<T>();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BadCalls,
    ::testing::Values(BadCall{"ButtonsClickWithout",
                              make<kontrollscript_buttons>,
                              "ClickButton",
                              {},
                              "kontrollscript_buttons.ClickButton takes one identifier"},
                      BadCall{"ButtonsClickWithTwo",
                              make<kontrollscript_buttons>,
                              "ClickButton",
                              {"ok", "ok"},
                              "kontrollscript_buttons.ClickButton takes one identifier"},
                      BadCall{"ButtonsUnknown",
                              make<kontrollscript_buttons>,
                              "initsliders",
                              {},
                              "kontrollscript_buttons has no operation initsliders"},
                      BadCall{"TrimClickWithout",
                              make<joystick_trim>,
                              "ClickButton",
                              {},
                              "joystick_trim.ClickButton takes one identifier"},
                      BadCall{"TrimInitWithOne",
                              make<joystick_trim>,
                              "initsliders",
                              {"1"},
                              "joystick_trim.initsliders takes no arguments"},
                      BadCall{"TrimUnknown",
                              make<joystick_trim>,
                              "reset",
                              {},
                              "joystick_trim has no operation reset"},
                      BadCall{"QuickClickWithTwo",
                              make<kontrollscript>,
                              "ClickButton",
                              {"a", "b"},
                              "kontrollscript.ClickButton takes no identifier"}),
    [](const ::testing::TestParamInfo<BadCall>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace uptilt
