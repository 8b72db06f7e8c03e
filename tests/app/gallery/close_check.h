#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/rgba_image.h"
#include "tests/app/gallery/gallery_screens.h"
#include "tests/app/gallery/layout_check.h"
#include "tests/app/gallery/window_stillness.h"

class CX11ClientRun;

namespace libvint {
class IWindow;
}  // namespace libvint

// The close check of one gallery screen: what the screen shows is closed as
// a player closes it, by Esc first where Esc closes it too (the screen then
// brought up again by its row's step), then by its close control, each by
// real XTest input repeated a second apart. A road passes once, within its
// deadline, the popup's object is hidden or gone from its window's display
// tree, or the window that closes is unmapped or destroyed; and the window
// left behind, once at rest, shows more than one flat colour. Each road that
// does not is a finding of the rule "esc" or "close", the window's flat
// colour in its figure where it shows one, and the window as it shows then
// saved into `folder` as "<screen>@<rule>.png". Owned by the gallery's run for one
// screen; stepped on the main thread inside the client run's step.
//   CCloseCheck check(run, "balance-popup@1280x800", folder, close, window, reach);
//   ... each frame: if (check.Step()) report(check.Findings());
class CCloseCheck {
 public:
  // The screen's window as it is now; null while it has none.
  using TWindow = std::function<libvint::IWindow*()>;
  // The screen's row step once more, with the frames since it began; true
  // once the screen shows.
  using TReach = std::function<bool(int32_t waited)>;

  CCloseCheck(CX11ClientRun& run, std::string screen, std::string folder, SGalleryClose close, TWindow window,
              TReach reach);

  // True once every road is over.
  bool Step();
  const std::vector<SLayoutFinding>& Findings() const { return m_findings; }
  // Why the check was not made to its end (the screen not brought up again
  // after a road closed it); empty when it was.
  const std::string& Trouble() const { return m_trouble; }

  // The frame's colour as 0xRRGGBB where every pixel of it is within two
  // steps of its first in each channel; none for an empty frame or one with
  // anything drawn on it.
  static std::optional<uint32_t> FlatColour(const platform::gpu::SRgbaImage& frame);

 private:
  enum class EPhase { kOpen, kClose, kRest, kDone };

  bool Open();
  bool Close();
  bool Rest();
  bool IsOpen();
  bool Closed();
  // One more Esc or click of the road, a second after the one before.
  void Act();
  void NextRoad();
  void Report(const std::string& figure, const platform::gpu::SRgbaImage& frame);
  // The window's flat colour for a finding's figure, or nothing.
  std::string FlatFigure(const platform::gpu::SRgbaImage& frame) const;
  void Next(EPhase phase);
  std::chrono::steady_clock::duration InPhase() const { return std::chrono::steady_clock::now() - m_phaseStart; }

  CX11ClientRun& m_run;
  std::string m_screen;
  std::string m_folder;
  SGalleryClose m_close;
  TWindow m_window;
  TReach m_reach;
  CWindowStillness m_stillness;
  // The roads still to take, in order: true for Esc, false for the control.
  std::vector<bool> m_roads;
  size_t m_road = 0;
  // The window the road closes, or whose popup it closes; compared with the
  // engine's windows before it is used, as the close may destroy it.
  libvint::IWindow* m_watched = nullptr;
  EPhase m_phase = EPhase::kOpen;
  int32_t m_since = 0;
  std::chrono::steady_clock::time_point m_phaseStart = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> m_acted;
  std::vector<SLayoutFinding> m_findings;
  std::string m_trouble;
};
