#include "libvint/render/pixel_format.h"

#include <gtest/gtest.h>

namespace libvint {
namespace {

TEST(PixelFormat, BitsPerPixelOfEveryCode) {
  const uint32_t expected[] = {8, 8, 16, 16, 24, 32, 32, 16, 32, 64, 32, 64, 128};
  for (uint32_t code = 0; code < std::size(expected); ++code) {
    EXPECT_EQ(TndGetBitsPerPixel(code), expected[code]) << code;
  }
  for (const uint32_t code : {13u, 14u, 255u, 0xFFFFFFFFu}) {
    EXPECT_EQ(TndGetBitsPerPixel(code), 0u) << code;
  }
}

}  // namespace
}  // namespace libvint
