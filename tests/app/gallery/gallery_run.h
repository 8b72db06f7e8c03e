#pragma once

#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "platform/gpu/rgba_image.h"
#include "platform/screen_geometry.h"
#include "tests/app/gallery/click_crawler.h"
#include "tests/app/gallery/gallery_screens.h"
#include "tests/app/gallery/layout_check.h"

class CTalmirLobby;
class CX11ClientRun;

namespace libvint {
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
  // The player was logged out after the route's login: a later screen
  // would not start from the logged-in lobby.
  bool loggedOut = false;
  double seconds = 0.0;
};

// One route of the gallery in the client under Xvfb against the operator
// double: each screen reached by its row's step, then photographed at each
// reference size of its window (resized by the window system, the other
// windows moved aside), checked, and, where `crawled` takes its name,
// crawled at the first size. Screens whose names (or whose route's name)
// `wanted` refuses are reached but not photographed. Used on the test's thread; the steps run on the client's
// frame callback.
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
  enum class EPhase { kLogin, kReach, kSettle, kResize, kShoot, kCrawl, kDone };

  bool Step(CTalmirLobby* lobby);
  void StartScreen(size_t index);
  bool Wanted(const SGalleryScreen& screen) const;
  libvint::IWindow* WindowOf(const SGalleryScreen& screen) const;
  // Puts the window at the top left of the screen, in front, the others aside.
  void Present(libvint::IWindow* window, const platform::SSize& client);
  void Shoot(const SGalleryScreen& screen, libvint::IWindow* window);
  // Whether the window's objects have kept their places for a while and its
  // picture has settled, or it has moved for too long to wait on.
  bool IsStill(libvint::IWindow* window, int32_t frames);
  // Whether the window's picture is nearly that of a few frames before.
  bool IsPictureStill(libvint::IWindow* window, int32_t frames);
  void WriteTree(const std::string& path, libvint::IWindow* window);
  void Next(EPhase phase);

  const SGalleryRoute& m_route;
  std::string m_folder;
  TWanted m_wanted;
  TWanted m_crawled;
  std::unique_ptr<CX11ClientRun> m_run;
  CTalmirLobby* m_lobby = nullptr;
  EPhase m_phase = EPhase::kLogin;
  int32_t m_since = 0;
  size_t m_screen = 0;
  // The screen's row has had its first step.
  bool m_stepped = false;
  size_t m_size = 0;
  // The frame at which the window had the size asked for; -1 before.
  int32_t m_sizedAt = -1;
  // The frame at which the sized window was first ready to be photographed,
  // its objects' places then and the frame since which they kept them.
  int32_t m_readyAt = -1;
  std::string m_layout;
  int32_t m_stillSince = 0;
  // The last picture read while waiting for the screen to settle, and when.
  platform::gpu::SRgbaImage m_picture;
  int32_t m_pictureAt = 0;
  std::unique_ptr<CClickCrawler> m_crawler;
  SGalleryOutcome m_outcome;
};
