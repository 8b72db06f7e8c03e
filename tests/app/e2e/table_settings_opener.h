#pragma once

#include <cstdint>

#include "tests/app/e2e/step_deadline.h"

class CX11ClientRun;

namespace libvint {
class IGameModule;
}  // namespace libvint

namespace e2etest {

// The player's road from an open table to its settings popup by real
// clicks: the main menu button once it shows at rest, the menu's settings
// row once the menu has slid in, then the popup on its general page. A test's
// frame step calls Step until it answers true. Owned by the test; runs on
// the client's frame thread.
class CTableSettingsOpener {
 public:
  explicit CTableSettingsOpener(CX11ClientRun& run) : m_run(run) {}

  bool Step(libvint::IGameModule& table);
  // Whether the current step of the road has waited past its guard, for the
  // test's time-out.
  bool Late() const { return m_deadline.Passed(); }

 private:
  enum EStep { kMenu, kRow, kPopup, kOpen };

  bool Next(EStep to);

  CX11ClientRun& m_run;
  EStep m_step = kMenu;
  CStepDeadline m_deadline;
};

}  // namespace e2etest
