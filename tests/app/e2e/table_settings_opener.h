#pragma once

#include <cstdint>

class CX11ClientRun;

namespace libvint {
class IGameModule;
}  // namespace libvint

namespace e2etest {

// The player's road from an open table to its settings popup by real
// clicks: the main menu button (pressed again until the slide menu is in),
// the menu's settings row, then the popup on its general page. A test's
// frame step calls Step until it answers true. Owned by the test; runs on
// the client's frame thread.
class CTableSettingsOpener {
 public:
  explicit CTableSettingsOpener(CX11ClientRun& run) : m_run(run) {}

  bool Step(libvint::IGameModule& table);
  // Frames the current step of the road has waited, for the test's time-out.
  int32_t Waited() const;

 private:
  enum EStep { kMenu, kRow, kPopup, kOpen };

  bool Next(EStep to);

  CX11ClientRun& m_run;
  EStep m_step = kMenu;
  int32_t m_since = 0;
};

}  // namespace e2etest
