#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/gpu/float_conversion.h"

namespace platform::gpu {
namespace {

TEST(GpuFloatConversion, TruncatesTowardZeroWithNaNAsZeroAndClampedEnds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    int32_t expected;
  } cases[] = {
      {2.9f, 2},
      {-2.9f, -2},
      {-0.5f, 0},
      {nan, 0},
      {infinity, std::numeric_limits<int32_t>::max()},
      {-infinity, std::numeric_limits<int32_t>::min()},
      {2147483648.0f, std::numeric_limits<int32_t>::max()},
      {-2147483648.0f, std::numeric_limits<int32_t>::min()},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TruncToInt32(c.value), c.expected);
  }
}

TEST(GpuFloatConversion, StoresAColourComponentInEightBits) {
  const struct {
    float value;
    uint8_t expected;
  } cases[] = {
      {0.0f, 0},
      {1.0f, 255},
      {0.5f, 128},
      {0.499f, 127},
      {-3.0f, 0},
      {7.0f, 255},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ToUnorm8(c.value), c.expected);
  }
}

// Every float class, and steps around each 8-bit rounding edge, against the
// plain comparison form.
TEST(GpuFloatConversion, EightBitComponentsMatchTheClampedRoundingEverywhere) {
  const auto reference = [](float value) -> uint8_t {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
  };
  const float infinity = std::numeric_limits<float>::infinity();
  std::vector<float> values = {0.0f,
                               -0.0f,
                               infinity,
                               -infinity,
                               std::numeric_limits<float>::quiet_NaN(),
                               -std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::max(),
                               std::nextafter(1.0f, 0.0f),
                               std::nextafter(1.0f, 2.0f)};
  for (int step = 0; step <= 255; ++step) {
    const float edge = (static_cast<float>(step) + 0.5f) / 255.0f;
    values.insert(values.end(), {edge, std::nextafter(edge, 0.0f), std::nextafter(edge, 1.0f)});
  }
  uint32_t seed = 2463534242u;
  for (int i = 0; i < 20000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    float value = 0.0f;
    std::memcpy(&value, &seed, sizeof(value));
    values.push_back(value);
    values.push_back(static_cast<float>(seed >> 8) / 16777216.0f);
  }
  for (const float value : values) {
    ASSERT_EQ(ToUnorm8(value), reference(value)) << value;
  }
}

}  // namespace
}  // namespace platform::gpu
