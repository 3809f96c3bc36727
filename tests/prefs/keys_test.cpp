#include "prefs/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>

#include "platform/prefs/pref_store.h"

namespace uptilt::keys {
namespace {

TEST(Keys, FlightParametersInCatalogueOrderWithBothDefaults) {
  struct Row {
    const char* key;
    int32_t flight;
    int32_t settings;
  };
  const Row expected[] = {
      {"throttlerate", 5000, 5000},
      {"yawrate", 1355, 1355},
      {"cyclicrate", 1679, 1679},
      {"selflevelingmaxangle", 45, 45},
      {"cameraangle", 33000, 33000},
      {"cameraFOV", 7000, 7000},
      {"mass", 50, 50},
      {"drag", 80, 80},
      {"angulardrag", 3000, 2310},
      {"gravity", 4000, 4000},
      {"expo_ny", 50, 50},
      {"superexpo", 50, 50},
  };
  ASSERT_EQ(flight_params.size(), std::size(expected));
  for (size_t i = 0; i < flight_params.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(flight_params[i].key, expected[i].key);
    EXPECT_EQ(flight_params[i].flight_default, expected[i].flight);
    EXPECT_EQ(flight_params[i].settings_default, expected[i].settings);
  }
}

TEST(Keys, UserSlotKeysArePrefixPlusFlightKeyAndAllDistinct) {
  EXPECT_EQ(user_slot_key(UserSlot::a, throttlerate), "user_a_throttlerate");
  EXPECT_EQ(user_slot_key(UserSlot::b, superexpo), "user_b_superexpo");
  std::set<std::string> all;
  for (const auto& p : flight_params) {
    all.insert(user_slot_key(UserSlot::a, p.key));
    all.insert(user_slot_key(UserSlot::b, p.key));
  }
  EXPECT_EQ(all.size(), 24u);
}

TEST(Keys, PerStickKeysAndDefaultAxes) {
  const struct {
    const char* stem;
    int32_t axis;
  } expected[] = {{"lefthoriz", 1}, {"leftvert", 2}, {"righthoriz", 4}, {"rightvert", 5}};
  ASSERT_EQ(sticks.size(), std::size(expected));
  for (size_t i = 0; i < sticks.size(); ++i) {
    const std::string stem = expected[i].stem;
    SCOPED_TRACE(stem);
    EXPECT_EQ(sticks[i].name, stem);
    EXPECT_EQ(sticks[i].default_axis, expected[i].axis);
    EXPECT_EQ(invertera_key(sticks[i].name), stem + "_invertera");
    EXPECT_EQ(multiplicera_key(sticks[i].name), stem + "_multiplicera");
    EXPECT_EQ(trim_key(sticks[i].name), stem + "_trim");
    EXPECT_EQ(stick_key(sticks[i].name, trim_suffix), stem + "_trim");
  }
  EXPECT_EQ(joyaxis_name(1), "joyaxis01");
  EXPECT_EQ(joyaxis_name(20), "joyaxis020");
}

TEST(Keys, UnscaleIsFloatDivisionByHundred) {
  static_assert(std::is_same_v<decltype(unscale(0)), float>);
  static_assert(unscale(5000) == 50.0f);
  EXPECT_EQ(unscale(1355), 13.55f);  // nearest float, not a double rounded twice
  EXPECT_EQ(unscale(1679), 16.79f);
  EXPECT_EQ(unscale(-1), -0.01f);
}

TEST(Keys, EmptyStoreGivesEachReaderItsOwnDefault) {
  PrefStore store;
  EXPECT_EQ(unscale(store.read(angulardrag, default_angulardrag_flight)), 30.0f);
  EXPECT_EQ(store.read(angulardrag, default_angulardrag_settings), 2310);
  EXPECT_EQ(store.read(keyboardinput, default_keyboardinput), input_touch);
  EXPECT_EQ(store.read(resolutionx, default_resolutionx_record_check), resolutionx_not_recorded);
  EXPECT_EQ(store.read(random_seed, default_random_seed), 162972199);
  EXPECT_FALSE(flag_on(store.read(motionblur, default_motionblur)));
  EXPECT_TRUE(flag_on(store.read(autozoom, default_autozoom)));
  EXPECT_EQ(toggled(7), 1);
  EXPECT_EQ(toggled(1), 0);
}

}  // namespace
}  // namespace uptilt::keys
