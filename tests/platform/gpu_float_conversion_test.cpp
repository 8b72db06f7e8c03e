#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
}  // namespace platform::gpu
