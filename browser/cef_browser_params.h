#pragma once

#include <cstdint>

namespace TanduRodado::CEFEngine {

// What a web view asks of its browser: size (at least 1 x 1), transparency,
// whether the page's own context menu may show, and the frame rate.
struct SCEFBrowserParams {
  int32_t width = 1;
  int32_t height = 1;
  bool transparent = false;
  bool contextMenuEnabled = false;
  int32_t reservedA = -1;
  int32_t frameRate = 30;
  int32_t reservedB = 0;
};

}  // namespace TanduRodado::CEFEngine
