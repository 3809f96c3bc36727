#pragma once
// The flight sceneries with a course of their own, by build index, for parametrised tests.

#include <gtest/gtest.h>

#include <string>

namespace uptilt::test {

inline const auto kSceneries = testing::Values(6, 7, 8, 9, 11, 13);

inline std::string scenery_name(const testing::TestParamInfo<int>& scenery) {
  switch (scenery.param) {
    case 6:
      return "desert";
    case 7:
      return "island";
    case 8:
      return "meadow";
    case 9:
      return "playground";
    case 11:
      return "towers";
    case 13:
      return "carpark";
    default:
      return "scene_" + std::to_string(scenery.param);
  }
}

}  // namespace uptilt::test
