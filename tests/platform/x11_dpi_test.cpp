#include "platform/x11_dpi.h"

#include <gtest/gtest.h>

namespace {

TEST(X11DpiTest, TakesTheResourceElseTheScreenSizeElse96) {
  struct SCase {
    const char* what;
    const char* resources;
    int32_t widthPixels;
    int32_t widthMm;
    uint32_t expected;
  };
  const SCase cases[] = {
      {"resource among others", "Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 1920, 508, 144},
      {"resource with a fraction, rounded", "Xft.dpi: 120.6", 1920, 508, 121},
      {"resource on the last line without newline", "Xft.antialias:\t1\nXft.dpi:\t192", 0, 0, 192},
      {"a resource of another name is not it", "Xft.dpix:\t200\nmyXft.dpi:\t200\n", 1920, 508, 96},
      {"unreadable resource, screen size", "Xft.dpi:\tlarge\n", 2560, 338, 192},
      {"resource in another locale's form", "Xft.dpi:\t120,5\n", 1920, 508, 96},
      {"implausible resource, screen size", "Xft.dpi:\t5000\n", 1280, 339, 96},
      {"no resources, screen size", "", 3840, 508, 192},
      {"no size in millimetres", "", 1280, 0, 96},
      {"implausible screen", "", 1280, 1, 96},
      {"negative resource", "Xft.dpi:\t-96", 1920, 508, 96},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(platform::X11Dpi(c.resources, c.widthPixels, c.widthMm), c.expected) << c.what;
  }
}

}  // namespace
