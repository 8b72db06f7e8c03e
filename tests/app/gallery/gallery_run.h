#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/rgba_image.h"
#include "platform/screen_geometry.h"
#include "tests/app/gallery/click_crawler.h"
#include "tests/app/gallery/close_check.h"
#include "tests/app/gallery/gallery_screens.h"
#include "tests/app/gallery/layout_check.h"
#include "tests/app/gallery/window_stillness.h"

class CGalleryScene;
class CTalmirLobby;
class CX11ClientRun;

namespace libvint {
class CEventListener;
class IWindow;
}  // namespace libvint

// One photograph of the gallery: the screen at one reference size, where
// its PNG went and what the layout check found on it.
struct SGalleryShot {
  std::string screen;
  platform::SSize asked;
  // The client size the window took.
  platform::SSize shown;
  std::string png;
  std::vector<SLayoutFinding> findings;
};

// What one route's run gave.
struct SGalleryOutcome {
  std::vector<SGalleryShot> shots;
  std::vector<std::string> unreached;
  std::vector<SCrawlFinding> crawl;
  // The close check's findings, on the screens that have a close.
  std::vector<SLayoutFinding> closes;
  // The player was logged out after the route's login: a later screen
  // would not start from the logged-in lobby.
  bool loggedOut = false;
  double seconds = 0.0;
};

// One route of the gallery in the client under Xvfb against the operator
// double: each screen reached by its row's step, its figures checked against
// the double's once they show them (or a deadline passed), then photographed
// at each reference size of its window (resized by the window system, the
// other windows moved aside) once the window took the size and came to rest,
// checked, where `crawled` takes its name crawled at the first size, and
// closed by the close check where it has a close.
// Screens whose names (or whose route's name) `wanted` refuses are reached
// and left to come to rest but not photographed. Each phase waits for what
// it needs, however slowly a loaded machine brings it; a wall-clock guard
// only catches a screen that never shows. Used on the test's thread; the
// steps run on the client's frame callback.
//   const auto all = [](const std::string&) { return true; };
//   CGalleryRun run(route, folder, all, all);
//   SGalleryOutcome outcome = run.Run();
class CGalleryRun {
 public:
  using TWanted = std::function<bool(const std::string& name)>;

  CGalleryRun(const SGalleryRoute& route, std::string folder, TWanted wanted, TWanted crawled);
  ~CGalleryRun();

  SGalleryOutcome Run();

 private:
  enum class EPhase { kLogin, kReach, kFigures, kSettle, kResize, kShoot, kCrawl, kClose, kDone };
  // The last size the window reported since it was last asked for one, kept
  // by its "resize" listener on the window's render thread.
  struct SResizes;

  bool Step(CTalmirLobby* lobby);
  bool Reach(const SGalleryScreen& screen, CGalleryScene& scene);
  // Waits for the shown screen's figures to show the double's, up to a
  // deadline; what still differs then goes with its first picture.
  bool CheckFigures(const SGalleryScreen& screen, CGalleryScene& scene);
  // The screen shows: to its pictures, else to rest before the next one.
  bool Reached(const SGalleryScreen& screen);
  bool Settle(const SGalleryScreen& screen);
  bool Resize(const SGalleryScreen& screen);
  bool ShootWhenStill(const SGalleryScreen& screen);
  bool Crawl(const SGalleryScreen& screen, CTalmirLobby* lobby);
  bool Close();
  // After the screen's pictures and crawl: its close, else the next screen.
  bool EndScreen(const SGalleryScreen& screen);
  void StartScreen(size_t index);
  // Ends the route at the current screen, with what showed instead.
  void GiveUp(const std::string& why);
  bool Wanted(const SGalleryScreen& screen) const;
  libvint::IWindow* WindowOf(const SGalleryScreen& screen) const;
  // The size the window is asked for now: the shot's, or the first for the
  // crawl.
  platform::SSize Asked(const SGalleryScreen& screen) const;
  // Puts the window at the top left of the screen, in front, the others aside.
  void Present(libvint::IWindow* window, const platform::SSize& client);
  // Whether the window reported a size other than the one asked since it was
  // asked: placed otherwise meanwhile (the lobby places its own once more
  // after its login).
  bool PlacedOtherwise(const platform::SSize& asked) const;
  // A shot taken and checked, kept once a later frame shows the window
  // unchanged: its picture, its objects' tree and the count of pictures at
  // rest it was taken at.
  struct SPendingShot {
    SGalleryShot shot;
    platform::gpu::SRgbaImage frame;
    std::string tree;
    int32_t pictures = 0;
  };
  // Photographs and checks the window as the picture shows it; nothing,
  // to be taken again, when its objects moved while they were checked,
  // where it was `still`.
  std::optional<SPendingShot> Shoot(const SGalleryScreen& screen, libvint::IWindow* window,
                                    const platform::gpu::SRgbaImage& frame, bool still);
  void Keep(SPendingShot& pending);
  // After a shot: the next size, else the crawl or the next screen.
  bool NextSize(const SGalleryScreen& screen, libvint::IWindow* window);
  static std::string TreeOf(libvint::IWindow* window);
  void Next(EPhase phase);
  std::chrono::steady_clock::duration InPhase() const { return std::chrono::steady_clock::now() - m_phaseStart; }

  const SGalleryRoute& m_route;
  std::string m_folder;
  TWanted m_wanted;
  TWanted m_crawled;
  std::unique_ptr<CX11ClientRun> m_run;
  std::unique_ptr<CWindowStillness> m_stillness;
  CTalmirLobby* m_lobby = nullptr;
  EPhase m_phase = EPhase::kLogin;
  // The frame the phase began at, for the steps' clicks a second apart.
  int32_t m_since = 0;
  std::chrono::steady_clock::time_point m_phaseStart = std::chrono::steady_clock::now();
  size_t m_screen = 0;
  // The screen's row has had its first step.
  bool m_stepped = false;
  size_t m_size = 0;
  // The screen is photographed at every size and goes back to the first for its crawl.
  bool m_crawlNext = false;
  // The window did not take the size asked and is photographed as it is.
  bool m_keepsItsSize = false;
  std::shared_ptr<SResizes> m_resizes;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  std::optional<SPendingShot> m_pending;
  std::unique_ptr<CClickCrawler> m_crawler;
  // The figure check's findings on the screen, for its first picture.
  std::vector<SLayoutFinding> m_figureFindings;
  std::unique_ptr<CCloseCheck> m_closer;
  SGalleryOutcome m_outcome;
};
