#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_geometry.h"

class CFigureCheck;
class CGalleryScene;
class COperatorDouble;

// Which window a gallery screen photographs: the lobby's, a table's, or
// another window of its own (the tournament lobby's), which is sized as a
// table's and checked as the lobby is.
enum class EGalleryWindow { kLobby, kTable, kOwnWindow };

// How a player closes what a gallery screen shows: the popup's or view's
// object (empty where the screen's window itself closes, as a game's or a
// table's does), the control that closes it (empty where Esc alone does),
// and whether Esc closes it too.
struct SGalleryClose {
  std::string shown;
  std::string control;
  bool esc = false;
};

// One screen of the gallery: its name, its window, and the step that brings
// it up from the screen before it in its route (clicks a player makes),
// called at every frame until it answers that the screen shows. A popup's
// screen names the popup's object in `crawlUnder`: its crawl clicks only the
// popup's controls, as those around it are the screen's below and a click
// there takes the popup away. A screen is photographed once it came to rest,
// one that `neverRests` (a draw whose items leave by the clock) as soon as
// the X server shows a frame of it at the size. A screen that shows figures
// the double holds lists them with `figures` on the screen's figure check,
// which waits, once the screen shows, for each text to show its figure. A
// screen with a `close` is closed after its pictures (and its crawl) as the
// close check does it; the next screen's step begins from what the close left.
struct SGalleryScreen {
  std::string name;
  EGalleryWindow window = EGalleryWindow::kLobby;
  std::function<bool(CGalleryScene& scene)> reach;
  std::string crawlUnder = {};
  bool neverRests = false;
  std::function<void(CGalleryScene& scene, CFigureCheck& check)> figures = nullptr;
  std::optional<SGalleryClose> close = std::nullopt;
};

// The screen, closed after its pictures as `close` says.
SGalleryScreen Closing(SGalleryScreen screen, SGalleryClose close);

// One client run against the operator double started with these options;
// its screens are reached in order. `prepare` drives the double's control
// endpoints before the client starts. A route `beforeLogin` reaches its
// first screen from the client's first frame, the start-up's, and its steps
// may log the player in and out; the others begin in the logged-in lobby.
struct SGalleryRoute {
  std::string name;
  std::vector<std::string> doubleArguments;
  std::vector<SGalleryScreen> screens;
  std::function<void(COperatorDouble& operatorDouble)> prepare;
  bool beforeLogin = false;
};

// Every screen the gallery reaches, by route.
const std::vector<SGalleryRoute>& GalleryRoutes();
// The client sizes each window is photographed at, the first the one it is
// clicked at.
const std::vector<platform::SSize>& GallerySizes(EGalleryWindow window);
