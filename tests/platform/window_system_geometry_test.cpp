#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/headless_window_system.h"
#include "tests/platform/window_system_recorder.h"

namespace platform {
namespace {

// Side by side: a 144 DPI display on the left, the primary on the right.
std::vector<SDisplay> TwoDisplays() {
  SDisplay left;
  left.name = "LEFT";
  left.index = 1;
  left.bounds = {0, 0, 1920, 1080};
  left.workArea = {0, 0, 1920, 1050};
  left.dpi = 144;
  SDisplay primary;
  primary.name = "PRIMARY";
  primary.index = 0;
  primary.bounds = {1920, 0, 3840, 1080};
  primary.workArea = {1920, 0, 3840, 1040};
  primary.primary = true;
  primary.dpi = 96;
  return {left, primary};
}

TEST(WindowSystemGeometryTest, DefaultScreenIsOneFullHdDisplayAt96Dpi) {
  CHeadlessWindowSystem system;
  const std::vector<SDisplay> displays = system.Displays();
  ASSERT_EQ(displays.size(), 1u);
  EXPECT_EQ(displays[0].bounds, (SRect{0, 0, 1920, 1080}));
  EXPECT_EQ(displays[0].workArea, (SRect{0, 0, 1920, 1040}));
  EXPECT_TRUE(displays[0].primary);
  EXPECT_EQ(displays[0].dpi, 96u);
  EXPECT_EQ(system.SystemDpi(), 96u);
}

TEST(WindowSystemGeometryTest, OuterForClientScalesTheFrameTableByDpi) {
  struct SCase {
    const char* what;
    uint32_t style;
    uint32_t dpi;
    SRect outer;
  };
  const SCase cases[] = {
      {"overlapped", kStyleOverlappedWindow, 96, {-8, -31, 1288, 728}},
      {"overlapped", kStyleOverlappedWindow, 144, {-12, -47, 1292, 732}},
      {"overlapped", kStyleOverlappedWindow, 192, {-16, -62, 1296, 736}},
      {"caption without thick frame", kStyleCaption | kStyleSystemMenu, 96, {-3, -26, 1283, 723}},
      {"caption without thick frame", kStyleCaption | kStyleSystemMenu, 144, {-5, -40, 1285, 725}},
      {"border only", kStyleBorder, 96, {-3, -3, 1283, 723}},
      {"thick frame only", kStyleThickFrame, 96, {-8, -8, 1288, 728}},
      {"popup", kStylePopup, 144, {0, 0, 1280, 720}},
  };
  CHeadlessWindowSystem system;
  for (const SCase& c : cases) {
    EXPECT_EQ(system.OuterForClient({0, 0, 1280, 720}, c.style, c.dpi), c.outer) << c.what << " at " << c.dpi;
  }
}

TEST(WindowSystemGeometryTest, NearestDisplayTakesTheLargestShareElseTheClosest) {
  struct SCase {
    const char* what;
    SRect rect;
    const char* display;
  };
  const SCase cases[] = {
      {"inside the left", {100, 100, 500, 500}, "LEFT"},
      {"mostly on the primary", {1800, 100, 2400, 500}, "PRIMARY"},
      {"mostly on the left", {1500, 100, 2000, 500}, "LEFT"},
      {"beyond the right edge", {5000, 100, 5100, 200}, "PRIMARY"},
      {"above the left", {-400, -900, -100, -500}, "LEFT"},
      {"point on the last left column", {1919, 5, 1919, 5}, "LEFT"},
      {"point on the first primary column", {1920, 5, 1920, 5}, "PRIMARY"},
  };
  CHeadlessWindowSystem system(TwoDisplays());
  for (const SCase& c : cases) {
    const std::optional<SDisplay> nearest = system.NearestDisplay(c.rect);
    ASSERT_TRUE(nearest.has_value()) << c.what;
    EXPECT_EQ(nearest->name, c.display) << c.what;
  }

  CHeadlessWindowSystem noDisplays(std::vector<SDisplay>{});
  EXPECT_FALSE(noDisplays.NearestDisplay({0, 0, 10, 10}).has_value());
  EXPECT_EQ(noDisplays.SystemDpi(), 96u);
}

TEST(WindowSystemGeometryTest, DisplaysComeInTheirConfiguredOrderWithTheirWorkAreas) {
  CHeadlessWindowSystem system(TwoDisplays());
  const std::vector<SDisplay> displays = system.Displays();
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_EQ(displays[0].name, "LEFT");
  EXPECT_EQ(displays[0].workArea, (SRect{0, 0, 1920, 1050}));
  EXPECT_FALSE(displays[0].primary);
  EXPECT_EQ(displays[1].workArea, (SRect{1920, 0, 3840, 1040}));
  EXPECT_TRUE(displays[1].primary);
  EXPECT_EQ(system.SystemDpi(), 96u) << "the primary's";
}

TEST(WindowSystemGeometryTest, WindowTakesTheDpiAndFrameOfTheDisplayItIsOn) {
  CHeadlessWindowSystem system(TwoDisplays());
  const WindowId window = system.Open(SpecAt(100, 100, 1304, 779));

  EXPECT_EQ(system.DpiOf(window), 144u);
  EXPECT_EQ(system.Facts(window)->client, (SRect{112, 147, 1392, 867}));

  system.Place(window, SPoint{2000, 100}, std::nullopt);
  EXPECT_EQ(system.DpiOf(window), 96u);
  const SWindowFacts facts = *system.Facts(window);
  EXPECT_EQ(facts.dpi, 96u);
  EXPECT_EQ(facts.client, (SRect{2008, 131, 3296, 871}));
  EXPECT_EQ(system.DpiOf(0), 0u);
}

TEST(WindowSystemGeometryTest, ClientAndScreenPointsConvertThroughTheFrame) {
  CHeadlessWindowSystem system;
  const WindowId window = system.Open(SpecAt(100, 50, 816, 639));

  EXPECT_EQ(system.ToScreen(window, {0, 0}), (SPoint{108, 81}));
  EXPECT_EQ(system.ToScreen(window, {-10, 5}), (SPoint{98, 86}));
  EXPECT_EQ(system.ToClient(window, {108, 81}), (SPoint{0, 0}));
  EXPECT_EQ(system.ToClient(window, {0, 0}), (SPoint{-108, -81}));
  EXPECT_EQ(system.Facts(window)->titleBar, (SRect{108, 58, 908, 81}));
  EXPECT_FALSE(system.ToScreen(window + 16, {0, 0}).has_value());
  EXPECT_FALSE(system.ToClient(0, {0, 0}).has_value());
}

TEST(WindowSystemGeometryTest, StyleChangeKeepsTheOuterRectangleAndMovesTheClientArea) {
  CHeadlessWindowSystem system;
  const WindowId window = system.Open(SpecAt(100, 50, 816, 639));
  ASSERT_TRUE(system.SetStyle(window, kStylePopup));

  const SWindowFacts facts = *system.Facts(window);
  EXPECT_EQ(facts.style, kStylePopup);
  EXPECT_EQ(facts.outer, (SRect{100, 50, 916, 689}));
  EXPECT_EQ(facts.client, facts.outer);
  EXPECT_TRUE(facts.titleBar.IsEmpty());
}

TEST(WindowSystemGeometryTest, PlaceReportsOnlyWhatChanged) {
  struct SCase {
    const char* what;
    std::optional<SPoint> position;
    std::optional<SSize> size;
    std::optional<uint32_t> unchangedFlags;
  };
  const SCase cases[] = {
      {"move", SPoint{40, 30}, std::nullopt, kSwpNoSize},
      {"resize", std::nullopt, SSize{500, 400}, kSwpNoMove},
      {"both", SPoint{0, 0}, SSize{300, 200}, 0},
      {"same position and size", SPoint{0, 0}, SSize{300, 200}, std::nullopt},
      {"nothing asked", std::nullopt, std::nullopt, std::nullopt},
  };
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open(SpecAt(10, 10, 640, 480));
  for (const SCase& c : cases) {
    recorder.Clear();
    ASSERT_TRUE(system.Place(window, c.position, c.size)) << c.what;
    const auto changes = recorder.Entries(kMsgWindowPosChanged);
    ASSERT_EQ(changes.size(), c.unchangedFlags ? 1u : 0u) << c.what;
    if (!c.unchangedFlags) continue;
    EXPECT_EQ(changes[0].position->flags & (kSwpNoMove | kSwpNoSize), *c.unchangedFlags) << c.what;
    const SRect outer = system.Facts(window)->outer;
    EXPECT_EQ(changes[0].position->x, outer.left) << c.what;
    EXPECT_EQ(changes[0].position->cy, outer.Height()) << c.what;
  }
  EXPECT_FALSE(system.Place(window + 16, SPoint{0, 0}, std::nullopt));
}

TEST(WindowSystemGeometryTest, UserResizeHonoursTheLimitsAndRectangleTheHandlerWrites) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open(SpecAt(100, 100, 1016, 739));
  recorder.onEvent = [&](const SEvent& event) {
    if (event.code == kMsgGetMinMaxInfo) {
      reinterpret_cast<SMinMaxInfo*>(event.lparam)->minTrackSize = {816, 639};
    }
    if (event.code == kMsgSizing) reinterpret_cast<SRect*>(event.lparam)->bottom -= 9;
    return int64_t{0};
  };

  system.InjectUserResize(window, kSizeBottomRight, {100, 100, 740, 580});
  recorder.Pump();

  EXPECT_EQ(recorder.SentCodes(), (std::vector<uint32_t>{kMsgGetMinMaxInfo, kMsgSizing, kMsgWindowPosChanged}));
  const auto sizing = recorder.Entries(kMsgSizing);
  EXPECT_EQ(sizing[0].event.wparam, kSizeBottomRight);
  EXPECT_EQ(*sizing[0].rect, (SRect{100, 100, 916, 739})) << "held to the minimum the handler wrote";
  EXPECT_EQ(system.Facts(window)->outer, (SRect{100, 100, 916, 730}));
  const SWindowPos pos = *recorder.Entries(kMsgWindowPosChanged)[0].position;
  EXPECT_EQ(pos.cx, 816);
  EXPECT_EQ(pos.cy, 630);
  EXPECT_EQ(pos.flags & (kSwpNoMove | kSwpNoSize | kSwpAsyncWindowPos), kSwpNoMove);
}

TEST(WindowSystemGeometryTest, UserResizeHeldToTheLimitsKeepsTheEdgeNotBeingDragged) {
  struct SCase {
    uint32_t edge;
    SRect proposed;
    SRect held;
  };
  // The default limits: at least 136 × 39.
  const SCase cases[] = {
      {kSizeLeft, {450, 100, 500, 400}, {364, 100, 500, 400}},
      {kSizeRight, {100, 100, 120, 400}, {100, 100, 236, 400}},
      {kSizeTop, {100, 390, 500, 400}, {100, 361, 500, 400}},
      {kSizeTopLeft, {490, 390, 500, 400}, {364, 361, 500, 400}},
      {kSizeBottomRight, {100, 100, 110, 110}, {100, 100, 236, 139}},
  };
  for (const SCase& c : cases) {
    CHeadlessWindowSystem system;
    CWindowSystemRecorder recorder(system);
    const WindowId window = system.Open(SpecAt(100, 100, 400, 300));
    system.InjectUserResize(window, c.edge, c.proposed);
    recorder.Pump();
    const auto sizing = recorder.Entries(kMsgSizing);
    ASSERT_EQ(sizing.size(), 1u) << c.edge;
    EXPECT_EQ(*sizing[0].rect, c.held) << c.edge;
    EXPECT_EQ(system.Facts(window)->outer, c.held) << c.edge;
  }
}

}  // namespace
}  // namespace platform
