#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_geometry.h"

class CX11ClientRun;

namespace libvint {
class IGameModule;
}  // namespace libvint

// Clicks a table's action buttons for a test that plays a dealer's table:
// the first of the choices the table shows, once its button has stood still
// a few frames, since a click while the row is still being laid out for the
// turn would hit another button. Made by the test, used on its step (the
// main thread).
class CSteadyActionClicker {
 public:
  explicit CSteadyActionClicker(CX11ClientRun& run) : m_run(run) {}

  // The choice ("Check", "Call" ... of "buttonTablePlayerAction<choice>")
  // clicked at this frame; empty while none was.
  std::string Click(libvint::IGameModule& table, const std::vector<std::string>& choices);

 private:
  static constexpr int32_t kStillFrames = 10;
  CX11ClientRun& m_run;
  platform::SRect m_rect{};
  int32_t m_still = 0;
};
