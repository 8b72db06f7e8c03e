#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless_window_system.h"
#include "tests/platform/window_system_recorder.h"

namespace {

using platform::CHeadlessWindowSystem;
using platform::SEvent;
using platform::SPoint;
using platform::WindowId;
using EButton = CHeadlessWindowSystem::EButton;
using SKeyStroke = CHeadlessWindowSystem::SKeyStroke;

// The window's outer rectangle starts at (100, 100); the overlapped frame is
// 8 pixels a side and 23 for the caption.
constexpr SPoint kClientOrigin{108, 131};

int64_t Packed(int32_t x, int32_t y) {
  return static_cast<int64_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

class WindowSystemPackingTest : public ::testing::Test {
 protected:
  WindowSystemPackingTest() {
    m_window = m_system.Open({.titleUtf8 = "packing", .x = 100, .y = 100, .outerWidth = 816, .outerHeight = 639});
    m_system.SetVisible(m_window, true);
    m_recorder.Clear();
  }

  std::vector<SEvent> After(const std::function<void()>& action) {
    action();
    return m_recorder.Pump();
  }

  SKeyStroke Stroke(uint16_t virtualKey, uint8_t scan, bool down, std::u16string text = {}) {
    return SKeyStroke{virtualKey, scan, false, down, std::move(text)};
  }

  CHeadlessWindowSystem m_system;
  CWindowSystemRecorder m_recorder{m_system};
  WindowId m_window = 0;
};

TEST_F(WindowSystemPackingTest, MouseMessagesPackClientPointsAndTheButtonsAfterTheirTransition) {
  struct SCase {
    const char* what;
    std::function<void(CHeadlessWindowSystem&, WindowId)> act;
    uint32_t code;
    uint64_t wparam;
    int32_t x;
    int32_t y;
  };
  const auto key = [](uint16_t vk, bool down) { return SKeyStroke{vk, 0, false, down, {}}; };
  const SCase cases[] = {
      {"move",
       [](auto& s, WindowId w) {
         s.InjectPointerMove(w, {5, 7});
       },
       512, 0, 5, 7},
      {"left press", [](auto& s, WindowId) { s.InjectButton(EButton::Left, true); }, 513, 0x01, 5, 7},
      {"drag",
       [](auto& s, WindowId w) {
         s.InjectPointerMove(w, {40, 2});
       },
       512, 0x01, 40, 2},
      {"left release", [](auto& s, WindowId) { s.InjectButton(EButton::Left, false); }, 514, 0, 40, 2},
      {"right press", [](auto& s, WindowId) { s.InjectButton(EButton::Right, true); }, 516, 0x02, 40, 2},
      {"right release", [](auto& s, WindowId) { s.InjectButton(EButton::Right, false); }, 517, 0, 40, 2},
      {"middle press", [](auto& s, WindowId) { s.InjectButton(EButton::Middle, true); }, 519, 0x10, 40, 2},
      {"middle release", [](auto& s, WindowId) { s.InjectButton(EButton::Middle, false); }, 520, 0, 40, 2},
      {"move with Shift",
       [&](auto& s, WindowId w) {
         s.InjectKey(key(platform::kVkLeftShift, true));
         s.InjectPointerMove(w, {799, 599});
       },
       512, 0x04, 799, 599},
      {"move with Shift and Ctrl",
       [&](auto& s, WindowId w) {
         s.InjectKey(key(platform::kVkRightControl, true));
         s.InjectPointerMove(w, {0, 0});
       },
       512, 0x0C, 0, 0},
      {"press with both buttons",
       [&](auto& s, WindowId) {
         s.InjectKey(key(platform::kVkLeftShift, false));
         s.InjectKey(key(platform::kVkRightControl, false));
         s.InjectButton(EButton::Right, true);
         s.InjectButton(EButton::Left, true);
       },
       513, 0x03, 0, 0},
  };
  for (const SCase& c : cases) {
    const std::vector<SEvent> events = After([&] { c.act(m_system, m_window); });
    ASSERT_FALSE(events.empty()) << c.what;
    const SEvent& event = events.back();
    EXPECT_EQ(event.window, m_window) << c.what;
    EXPECT_EQ(event.code, c.code) << c.what;
    EXPECT_EQ(event.wparam, c.wparam) << c.what;
    EXPECT_EQ(event.lparam, Packed(c.x, c.y)) << c.what;
  }
}

TEST_F(WindowSystemPackingTest, HeldPointerOutsideTheClientAreaGivesNegativeSignedHalves) {
  m_system.InjectPointerMove(m_window, {10, 10});
  m_system.HoldPointer(m_window);
  const std::vector<SEvent> events = After([&] { m_system.InjectPointerMove(SPoint{50, 60}); });

  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].window, m_window);
  EXPECT_EQ(LowHalf(events[1].lparam), 50 - kClientOrigin.x);
  EXPECT_EQ(HighHalf(events[1].lparam), 60 - kClientOrigin.y);
  EXPECT_EQ(events[1].lparam, Packed(-58, -71));
}

TEST_F(WindowSystemPackingTest, MoveSendsSetCursorWithTheClientHitCodeBeforeTheMoveUnlessHeld) {
  m_system.InjectPointerMove(m_window, {3, 4});
  m_recorder.Pump();
  m_system.HoldPointer(m_window);
  m_system.InjectPointerMove(m_window, {6, 8});
  m_recorder.Pump();

  const auto& timeline = m_recorder.Timeline();
  ASSERT_EQ(timeline.size(), 3u);
  EXPECT_TRUE(timeline[0].sent);
  EXPECT_EQ(timeline[0].event.code, platform::kMsgSetCursor);
  EXPECT_EQ(timeline[0].event.wparam, m_window);
  EXPECT_EQ(timeline[0].event.lparam, 1 | (512 << 16));
  EXPECT_EQ(timeline[1].event.code, platform::kMsgMouseMove);
  EXPECT_FALSE(timeline[1].sent);
  EXPECT_EQ(timeline[2].event.code, platform::kMsgMouseMove);
}

TEST_F(WindowSystemPackingTest, RepeatedClicksAreNeverMadeIntoDoubleClicks) {
  m_system.InjectPointerMove(m_window, {3, 4});
  std::vector<uint32_t> codes;
  for (int click = 0; click < 3; ++click) {
    for (const SEvent& event : After([&] {
           m_system.InjectButton(EButton::Left, true);
           m_system.InjectButton(EButton::Left, false);
         })) {
      codes.push_back(event.code);
    }
  }
  EXPECT_EQ(codes, (std::vector<uint32_t>{512, 513, 514, 513, 514, 513, 514}));
}

TEST_F(WindowSystemPackingTest, WheelCarriesSignedUnitsInTheHighWordAndTheScreenPoint) {
  struct SCase {
    int32_t delta;
    bool horizontal;
    bool leftHeld;
    uint32_t code;
  };
  const SCase cases[] = {
      {120, false, false, 522}, {-240, false, false, 522}, {60, true, false, 526},
      {-120, true, false, 526}, {360, false, true, 522},
  };
  m_system.InjectPointerMove(m_window, {5, 7});
  m_recorder.Pump();
  for (const SCase& c : cases) {
    const std::vector<SEvent> events = After([&] {
      if (c.leftHeld) m_system.InjectButton(EButton::Left, true);
      m_system.InjectWheel(c.delta, c.horizontal);
    });
    ASSERT_FALSE(events.empty()) << c.delta;
    const SEvent& wheel = events.back();
    EXPECT_EQ(wheel.code, c.code) << c.delta;
    EXPECT_EQ(static_cast<int16_t>(wheel.wparam >> 16), c.delta) << c.delta;
    EXPECT_EQ(wheel.wparam & 0xFFFF, c.leftHeld ? platform::kMkLeftButton : 0) << c.delta;
    EXPECT_EQ(wheel.lparam, Packed(kClientOrigin.x + 5, kClientOrigin.y + 7)) << c.delta;
  }
}

TEST_F(WindowSystemPackingTest, KeyMessagesPackScanExtendedAltPreviousStateAndTransition) {
  using namespace platform;
  struct SCase {
    const char* what;
    SKeyStroke stroke;
    uint32_t code;
    uint64_t wparam;
    uint32_t lparam;
  };
  // One keyboard: each row starts from the keys the rows above left down.
  const SCase cases[] = {
      {"A", Stroke('A', 0x1E, true), 256, 'A', 0x001E0001},
      {"A repeated", Stroke('A', 0x1E, true), 256, 'A', 0x401E0001},
      {"A up", Stroke('A', 0x1E, false), 257, 'A', 0xC01E0001},
      {"left Shift", Stroke(kVkLeftShift, 0, true), 256, kVkShift, 0x002A0001},
      {"left Shift up", Stroke(kVkLeftShift, 0, false), 257, kVkShift, 0xC02A0001},
      {"right Shift", Stroke(kVkRightShift, 0, true), 256, kVkShift, 0x00360001},
      {"right Shift up", Stroke(kVkRightShift, 0, false), 257, kVkShift, 0xC0360001},
      {"Shift without a scan code", Stroke(kVkShift, 0, true), 256, kVkShift, 0x002A0001},
      {"Shift without a scan code up", Stroke(kVkShift, 0, false), 257, kVkShift, 0xC02A0001},
      {"left Ctrl", Stroke(kVkLeftControl, 0, true), 256, kVkControl, 0x001D0001},
      {"left Ctrl up", Stroke(kVkLeftControl, 0, false), 257, kVkControl, 0xC01D0001},
      {"right Ctrl", Stroke(kVkRightControl, 0, true), 256, kVkControl, 0x011D0001},
      {"right Ctrl up", Stroke(kVkRightControl, 0, false), 257, kVkControl, 0xC11D0001},
      {"left Alt", Stroke(kVkLeftMenu, 0, true), 260, kVkMenu, 0x20380001},
      {"Alt+F", Stroke('F', 0x21, true), 260, 'F', 0x20210001},
      {"Alt+F up", Stroke('F', 0x21, false), 261, 'F', 0xE0210001},
      {"left Alt up", Stroke(kVkLeftMenu, 0, false), 261, kVkMenu, 0xE0380001},
      {"right Alt", Stroke(kVkRightMenu, 0, true), 260, kVkMenu, 0x21380001},
      {"right Alt up", Stroke(kVkRightMenu, 0, false), 261, kVkMenu, 0xE1380001},
      {"F10", Stroke(kVkF10, 0x44, true), 260, kVkF10, 0x00440001},
      {"F10 up", Stroke(kVkF10, 0x44, false), 261, kVkF10, 0xC0440001},
      {"Ctrl for AltGr", Stroke(kVkLeftControl, 0, true), 256, kVkControl, 0x001D0001},
      {"Alt with Ctrl held", Stroke(kVkLeftMenu, 0, true), 256, kVkMenu, 0x20380001},
      {"AltGr+E", Stroke('E', 0x12, true), 256, 'E', 0x20120001},
      {"AltGr+E up", Stroke('E', 0x12, false), 257, 'E', 0xE0120001},
      {"Alt up with Ctrl held", Stroke(kVkLeftMenu, 0, false), 257, kVkMenu, 0xE0380001},
      {"Ctrl up", Stroke(kVkLeftControl, 0, false), 257, kVkControl, 0xC01D0001},
  };
  for (const SCase& c : cases) {
    const std::vector<SEvent> events = After([&] { m_system.InjectKey(c.stroke); });
    ASSERT_EQ(events.size(), 1u) << c.what;
    EXPECT_EQ(events[0].window, m_window) << c.what;
    EXPECT_EQ(events[0].code, c.code) << c.what;
    EXPECT_EQ(events[0].wparam, c.wparam) << c.what;
    EXPECT_EQ(events[0].lparam, static_cast<int64_t>(c.lparam)) << c.what;
  }
}

TEST_F(WindowSystemPackingTest, ModifierScanCodesMapBackToTheirSidedVirtualKeys) {
  for (uint16_t sided = platform::kVkLeftShift; sided <= platform::kVkRightMenu; ++sided) {
    const std::vector<SEvent> events = After([&] {
      m_system.InjectKey({sided, 0, false, true, {}});
      m_system.InjectKey({sided, 0, false, false, {}});
    });
    ASSERT_EQ(events.size(), 2u) << sided;
    const auto scan = static_cast<uint8_t>(events[0].lparam >> 16);
    const bool extended = ((events[0].lparam >> 24) & 1) != 0;
    EXPECT_EQ(m_system.ScanToVirtualKey(scan, extended), sided) << sided;
  }
  EXPECT_EQ(m_system.ScanToVirtualKey(0x1E, false), 0);
}

TEST_F(WindowSystemPackingTest, EachKeyEventCarriesTheKeyboardAfterItsOwnTransition) {
  using namespace platform;
  const auto keysOf = [&](const SKeyStroke& stroke) {
    const std::vector<SEvent> events = After([&] { m_system.InjectKey(stroke); });
    return events.back().keys;
  };

  EXPECT_TRUE(keysOf(Stroke(kVkLeftShift, 0, true)).IsDown(kVkShift));
  const platform::SKeySnapshot bothShifts = keysOf(Stroke(kVkRightShift, 0, true));
  EXPECT_TRUE(bothShifts.IsDown(kVkLeftShift));
  EXPECT_TRUE(bothShifts.IsDown(kVkRightShift));
  const platform::SKeySnapshot rightOnly = keysOf(Stroke(kVkLeftShift, 0, false));
  EXPECT_TRUE(rightOnly.IsDown(kVkShift)) << "the right Shift still holds the shared key";
  EXPECT_FALSE(rightOnly.IsDown(kVkLeftShift));
  EXPECT_FALSE(keysOf(Stroke(kVkRightShift, 0, false)).IsDown(kVkShift));

  EXPECT_TRUE(keysOf(Stroke(kVkCapital, 0x3A, true)).IsToggled(kVkCapital));
  EXPECT_TRUE(keysOf(Stroke(kVkCapital, 0x3A, false)).IsToggled(kVkCapital));
  EXPECT_FALSE(keysOf(Stroke('A', 0x1E, true)).IsDown(kVkShift));
  keysOf(Stroke(kVkCapital, 0x3A, true));
  EXPECT_FALSE(keysOf(Stroke(kVkCapital, 0x3A, false)).IsToggled(kVkCapital));

  m_system.InjectPointerMove(m_window, {1, 1});
  m_system.InjectButton(EButton::Left, true);
  EXPECT_TRUE(keysOf(Stroke('B', 0x30, true)).IsDown(kVkLeftButton));
}

TEST_F(WindowSystemPackingTest, KeyTextExpandsToOneCharacterPerUtf16UnitWithTheKeyDownsParameter) {
  struct SCase {
    const char* what;
    std::vector<SKeyStroke> strokes;
    uint32_t charCode;
    std::vector<uint64_t> units;
  };
  using namespace platform;
  const SCase cases[] = {
      {"letter", {Stroke('A', 0x1E, true, u"a")}, 258, {u'a'}},
      {"outside the BMP", {Stroke('Q', 0x10, true, u"\U0001F600")}, 258, {0xD83D, 0xDE00}},
      {"Alt held", {Stroke(kVkLeftMenu, 0, true), Stroke('F', 0x21, true, u"f")}, 262, {u'f'}},
      {"no text", {Stroke(kVkF4, 0x3E, true)}, 258, {}},
      {"key up", {Stroke('A', 0x1E, false, u"a")}, 258, {}},
  };
  for (const SCase& c : cases) {
    m_system.InjectKey({kVkLeftMenu, 0, false, false, {}});
    m_recorder.Pump();
    const std::vector<SEvent> events = After([&] {
      for (const SKeyStroke& stroke : c.strokes) m_system.InjectKey(stroke);
    });
    const SEvent& key = events.at(c.strokes.size() - 1);
    ASSERT_EQ(events.size(), c.strokes.size() + c.units.size()) << c.what;
    for (size_t i = 0; i < c.units.size(); ++i) {
      const SEvent& character = events[c.strokes.size() + i];
      EXPECT_EQ(character.code, c.charCode) << c.what;
      EXPECT_EQ(character.wparam, c.units[i]) << c.what;
      EXPECT_EQ(character.lparam, key.lparam) << c.what;
      EXPECT_EQ(character.window, m_window) << c.what;
    }
  }
}

TEST_F(WindowSystemPackingTest, CharactersFollowTheirKeyAheadOfInputQueuedLater) {
  std::vector<std::pair<uint32_t, uint64_t>> order;
  for (const SEvent& event : After([&] {
         m_system.InjectKey(Stroke('A', 0x1E, true, u"a"));
         m_system.InjectKey(Stroke('B', 0x30, true, u"b"));
       })) {
    order.emplace_back(event.code, event.wparam);
  }
  EXPECT_EQ(order, (std::vector<std::pair<uint32_t, uint64_t>>{{256, 'A'}, {258, 'a'}, {256, 'B'}, {258, 'b'}}));
}

TEST_F(WindowSystemPackingTest, InputMethodTextArrivesAsOneMessagePerUnit) {
  const std::vector<SEvent> events = After([&] { m_system.InjectImeText(u"\u00E9\U0001F600"); });
  std::vector<uint64_t> units;
  for (const SEvent& event : events) {
    EXPECT_EQ(event.code, platform::kMsgImeChar);
    EXPECT_EQ(event.lparam, 1);
    units.push_back(event.wparam);
  }
  EXPECT_EQ(units, (std::vector<uint64_t>{0xE9, 0xD83D, 0xDE00}));
}

TEST_F(WindowSystemPackingTest, DisplayChangeGoesToEveryWindowWithDepthAndPrimarySize) {
  const WindowId second = m_system.Open({});
  std::vector<platform::SDisplay> displays = CHeadlessWindowSystem::DefaultDisplays();
  displays[0].bounds = {0, 0, 2560, 1440};
  m_system.InjectDisplays(displays);
  m_recorder.Pump();

  const auto changes = m_recorder.Entries(platform::kMsgDisplayChange);
  ASSERT_EQ(changes.size(), 2u);
  for (const auto& change : changes) {
    EXPECT_TRUE(change.sent);
    EXPECT_EQ(change.event.wparam, 32u);
    EXPECT_EQ(change.event.lparam, Packed(2560, 1440));
  }
  EXPECT_EQ(changes[0].event.window + changes[1].event.window, m_window + second);
}

TEST_F(WindowSystemPackingTest, KeyboardLayoutChangeReachesTheFocusWindow) {
  m_system.InjectKeyboardLayout(0x040C040C);
  EXPECT_EQ(m_system.KeyboardLayout(), CHeadlessWindowSystem::kDefaultKeyboardLayout) << "applies when taken";
  m_recorder.Pump();

  const auto changes = m_recorder.Entries(platform::kMsgInputLanguageChange);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].event.window, m_window);
  EXPECT_EQ(changes[0].event.lparam, 0x040C040C);
  EXPECT_EQ(m_system.KeyboardLayout(), 0x040C040Cu);
}

}  // namespace
