#pragma once
// Argument parsing for console commands; every failure throws CommandError with the reason.

#include <cstdint>
#include <limits>
#include <string>

#include "platform/automation/command_line.h"
#include "platform/engine/math.h"

namespace uptilt {

class GameObject;

// Exactly `count` words after the command.
void expect_args(const CommandLine& c, size_t count, const char* usage);
int64_t parse_int(const std::string& word, const char* what,
                  int64_t min = std::numeric_limits<int32_t>::min(),
                  int64_t max = std::numeric_limits<int32_t>::max());
float parse_float(const std::string& word, const char* what);
bool parse_bool(const std::string& word, const char* what);

// Sets the velocity or angular velocity of the body on `object` (physics).
void set_body_velocity(GameObject& object, bool linear, Vec3 value);

}  // namespace uptilt
