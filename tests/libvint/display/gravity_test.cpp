#include "libvint/display/gravity.h"

#include <gtest/gtest.h>

namespace {

using libvint::TndParseGravity;

TEST(TndParseGravityTest, TokensAreJoinedByBarsAndMatchedExactly) {
  const struct {
    const char* text;
    int32_t gravity;
  } cases[] = {
      {"", 0},
      {"top", 0x30},
      {"bottom", 0x50},
      {"left", 0x03},
      {"right", 0x05},
      {"center_vertical", 0x10},
      {"fill_vertical", 0x70},
      {"center_horizontal", 0x01},
      {"fill_horizontal", 0x07},
      {"center", 0x11},
      {"fill", 0x77},
      {"clip_vertical", 0x80},
      {"clip_horizontal", 0x08},
      {"top|left", 0x33},
      {"top||left", 0x33},
      {"top|left|", 0x33},
      {"|top|left", 0x33},
      {"left|right", 0x07},
      {"bottom|center_horizontal|clip_vertical", 0xD1},
      {" top", 0},
      {"top |left", 0x03},
      {"Top", 0},
      {"CENTER", 0},
      {"middle", 0},
      {"|", 0},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.text);
    EXPECT_EQ(TndParseGravity(entry.text), entry.gravity);
  }
}

}  // namespace
