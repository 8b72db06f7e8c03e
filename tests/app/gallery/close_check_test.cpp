#include "tests/app/gallery/close_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/gallery/gallery_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/gallery_screens.h"
#include "tests/app/gallery/popup_steps.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"
#include "tests/tndpokerlib/table/table_x11_support.h"

namespace {

// A 4 x 2 frame of one colour, one pixel of it changed where `odd` is set.
platform::gpu::SRgbaImage Frame(uint32_t rgb, std::optional<uint32_t> odd = std::nullopt) {
  platform::gpu::SRgbaImage frame{4, 2, {}};
  for (int32_t i = 0; i < frame.width * frame.height; ++i) {
    const uint32_t colour = odd && i == 5 ? *odd : rgb;
    frame.pixels.insert(frame.pixels.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                             static_cast<uint8_t>(colour), 0xFF});
  }
  return frame;
}

TEST(CloseCheckFrameTest, AFrameIsFlatOnlyWhenEveryPixelKeepsToItsColour) {
  struct SCase {
    const char* what;
    platform::gpu::SRgbaImage frame;
    std::optional<uint32_t> flat;
  };
  const SCase cases[] = {
      {"black", Frame(0x000000), 0x000000},
      {"a ground of one colour", Frame(0x1E5631), 0x1E5631},
      {"a pixel two steps off", Frame(0x1E5631, 0x205433), 0x1E5631},
      {"a pixel three steps off", Frame(0x1E5631, 0x1E5634), std::nullopt},
      {"a white dot on black", Frame(0x000000, 0xFFFFFF), std::nullopt},
      {"no frame", platform::gpu::SRgbaImage{}, std::nullopt},
  };
  for (const SCase& c : cases) EXPECT_EQ(CCloseCheck::FlatColour(c.frame), c.flat) << c.what;
}

// A window the X server shows as a black ground is flat; once anything is
// drawn on it, it is not.
TEST(CloseCheckFrameTest, AWindowLeftMappedAndBlackIsFlat) {
  CXvfb xvfb;
  if (!xvfb.Running()) TND_X11_UNAVAILABLE() << xvfb.Failure();
  Display* display = XOpenDisplay(xvfb.Name().c_str());
  ASSERT_NE(display, nullptr);
  const Window root = DefaultRootWindow(display);
  const Window window = XCreateSimpleWindow(display, root, 0, 0, 64, 48, 0, 0, BlackPixel(display, 0));
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  XEvent event{};
  XWindowEvent(display, window, ExposureMask, &event);
  EXPECT_EQ(CCloseCheck::FlatColour(tabletest::ReadX11Window(display, window, 64, 48)), 0x000000U);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, WhitePixel(display, 0));
  XFillRectangle(display, window, gc, 30, 20, 4, 4);
  XSync(display, False);
  EXPECT_EQ(CCloseCheck::FlatColour(tabletest::ReadX11Window(display, window, 64, 48)), std::nullopt);
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

const SGalleryRoute& RouteNamed(const std::string& name) {
  for (const SGalleryRoute& route : GalleryRoutes()) {
    if (route.name == name) return route;
  }
  static const SGalleryRoute none;
  return none;
}

// The gallery's screen of that route, in a route of its own, closed as
// `close` says.
SGalleryRoute PlantedRoute(const std::string& route, const std::string& screen, const SGalleryClose& close) {
  SGalleryRoute planted = RouteNamed(route);
  std::vector<SGalleryScreen> screens;
  for (const SGalleryScreen& each : planted.screens) {
    if (each.name == screen) screens.push_back(Closing(each, close));
  }
  planted.screens = screens;
  return planted;
}

// A close planted on a real screen of the client that does not close it,
// and the screen's own close, which does.
struct SPlantedClose {
  const char* what;
  const char* route;
  const char* screen;
  SGalleryClose planted;
  SGalleryClose real;
  const char* figure;
};

class CloseCheckTest : public testing::TestWithParam<SPlantedClose> {};

// The planted close is the one finding; the real one after it, on what the
// planted one left open, passes.
TEST_P(CloseCheckTest, ACloseThatClosesNothingIsAFindingAndTheRealClosePasses) {
  const SPlantedClose& planted = GetParam();
  SGalleryRoute route = PlantedRoute(planted.route, planted.screen, planted.planted);
  ASSERT_EQ(route.screens.size(), 1U) << planted.screen;
  const std::string shown = planted.real.shown;
  const auto stillShown = [shown](CGalleryScene& scene) {
    return shown.empty() ? CGalleryScene::TableWindow() != nullptr : LobbyShows(scene, shown);
  };
  route.screens.push_back(
      Closing({std::string(planted.screen) + "-again", route.screens[0].window, stillShown}, planted.real));
  CTempDir folder;
  const auto all = [](const std::string&) { return true; };
  CGalleryRun run(route, folder.Path(), all, [](const std::string&) { return false; });
  const SGalleryOutcome outcome = run.Run();
  if (!outcome.unreached.empty() && outcome.unreached.front().find("no client run") != std::string::npos)
    TND_X11_UNAVAILABLE() << outcome.unreached.front();
  EXPECT_TRUE(outcome.unreached.empty()) << outcome.unreached.front();
  std::string found;
  for (const SLayoutFinding& each : outcome.closes) found += each.screen + " " + each.rule + " " + each.figure + "; ";
  ASSERT_EQ(outcome.closes.size(), 1U) << planted.what << ": " << found;
  const SLayoutFinding& finding = outcome.closes.front();
  EXPECT_EQ(finding.screen.rfind(std::string(planted.screen) + "@", 0), 0U) << finding.screen;
  EXPECT_EQ(finding.path, planted.planted.control);
  EXPECT_EQ(finding.rule, "close");
  EXPECT_NE(finding.figure.find(planted.figure), std::string::npos) << finding.figure;
}

const SPlantedClose kPlanted[] = {
    {"a popup whose close control does nothing",
     "lobby-popups",
     "settings-backgrounds",
     {"lobbySettingsPopup", "lobbySettingsPopupTabCtrl"},
     {"lobbySettingsPopup", "lobbySettingsPopupButtonClose"},
     "still shown"},
    {"a game whose close leaves its window",
     "pokerflips",
     "pokerflips-info-popup",
     {"", "pokerflipsGameInfoPopupButtonClose"},
     {"", "promoGameButtonExit"},
     "its window still mapped"},
};

std::string PlantedName(const testing::TestParamInfo<SPlantedClose>& info) {
  return info.index == 0 ? "ControlDoingNothing" : "WindowLeftMapped";
}

INSTANTIATE_TEST_SUITE_P(Planted, CloseCheckTest, testing::ValuesIn(kPlanted), PlantedName);

}  // namespace
