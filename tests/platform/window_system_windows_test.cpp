#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/headless_window_system.h"
#include "tests/platform/window_system_recorder.h"

namespace platform {
namespace {

using EButton = CHeadlessWindowSystem::EButton;
using EShowState = CHeadlessWindowSystem::EShowState;

struct SMessage {
  WindowId window;
  uint32_t code;
  uint64_t wparam;
};

bool operator==(const SMessage& a, const SMessage& b) {
  return a.window == b.window && a.code == b.code && a.wparam == b.wparam;
}

std::ostream& operator<<(std::ostream& out, const SMessage& m) {
  return out << "{" << m.window << ", " << m.code << ", " << m.wparam << "}";
}

std::vector<SMessage> Messages(const CWindowSystemRecorder& recorder) {
  std::vector<SMessage> messages;
  for (const auto& entry : recorder.Timeline()) {
    messages.push_back({entry.event.window, entry.event.code, entry.event.wparam});
  }
  return messages;
}

TEST(WindowSystemWindowsTest, IdsAreNeverZeroAndNeverReusedEvenAcrossSystems) {
  std::set<WindowId> seen;
  for (int round = 0; round < 2; ++round) {
    CHeadlessWindowSystem system;
    for (int i = 0; i < 4; ++i) {
      const WindowId window = system.Open({});
      EXPECT_NE(window, 0u);
      EXPECT_TRUE(seen.insert(window).second) << window;
      system.Close(window);
    }
  }
}

TEST(WindowSystemWindowsTest, NewWindowIsHiddenAndKeepsWhatItWasOpenedWith) {
  CHeadlessWindowSystem system;
  SWindowSpec spec = SpecAt(kUseDefault, kUseDefault, kUseDefault, kUseDefault, kStylePopup);
  spec.titleUtf8 = "Lobby \xE2\x99\xA0";
  spec.iconId = 102;
  const WindowId window = system.Open(spec);

  const SWindowFacts facts = *system.Facts(window);
  EXPECT_FALSE(facts.visible);
  EXPECT_FALSE(facts.focused);
  EXPECT_EQ(facts.titleUtf8, "Lobby \xE2\x99\xA0");
  EXPECT_EQ(facts.style, kStylePopup);
  EXPECT_EQ(facts.outer, (SRect{26, 26, 1050, 794})) << "the default place and size";
  EXPECT_EQ(system.IconOf(window), 102);
  EXPECT_EQ(system.WindowAt({100, 100}), 0u) << "hidden windows are not hit";
}

TEST(WindowSystemWindowsTest, ShowingActivatesAndFocusMovesWithNotifications) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId first = system.Open({});
  const WindowId second = system.Open({});

  system.SetVisible(first, true);
  EXPECT_EQ(
      Messages(recorder),
      (std::vector<SMessage>{{first, kMsgActivateApp, 1}, {second, kMsgActivateApp, 1}, {first, kMsgSetFocus, 0}}));
  recorder.Clear();

  system.SetVisible(second, true);
  EXPECT_EQ(Messages(recorder), (std::vector<SMessage>{{first, kMsgKillFocus, second}, {second, kMsgSetFocus, first}}));
  EXPECT_EQ(system.Foreground(), second);
  recorder.Clear();

  system.InjectActivate(0);
  recorder.Pump();
  EXPECT_EQ(
      Messages(recorder),
      (std::vector<SMessage>{{second, kMsgKillFocus, 0}, {second, kMsgActivateApp, 0}, {first, kMsgActivateApp, 0}}));
  EXPECT_EQ(system.Foreground(), 0u);
  EXPECT_FALSE(system.Facts(second)->foreground);
}

TEST(WindowSystemWindowsTest, FocusPassesToTheNextVisibleWindowWhenTheFocusWindowGoes) {
  struct SCase {
    const char* what;
    void (*leave)(CHeadlessWindowSystem&, WindowId);
  };
  const SCase cases[] = {
      {"hidden", [](CHeadlessWindowSystem& s, WindowId w) { s.SetVisible(w, false); }},
      {"closed", [](CHeadlessWindowSystem& s, WindowId w) { s.Close(w); }},
      {"minimised", [](CHeadlessWindowSystem& s, WindowId w) { s.InjectShowState(w, EShowState::Minimised); }},
  };
  for (const SCase& c : cases) {
    CHeadlessWindowSystem system;
    CWindowSystemRecorder recorder(system);
    const WindowId back = system.Open({});
    const WindowId hidden = system.Open({});
    const WindowId front = system.Open({});
    system.SetVisible(back, true);
    system.SetVisible(front, true);
    recorder.Pump();
    recorder.Clear();

    c.leave(system, front);
    recorder.Pump();
    EXPECT_EQ(system.Focus(), back) << c.what;
    EXPECT_NE(system.Focus(), hidden) << c.what;
    const auto gained = recorder.Entries(kMsgSetFocus);
    ASSERT_EQ(gained.size(), 1u) << c.what;
    EXPECT_EQ(gained[0].event.window, back) << c.what;
  }
}

TEST(WindowSystemWindowsTest, LastVisibleWindowGoingDeactivatesTheApplication) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open({});
  system.SetVisible(window, true);
  recorder.Clear();

  system.SetVisible(window, false);
  EXPECT_EQ(Messages(recorder), (std::vector<SMessage>{{window, kMsgKillFocus, 0}, {window, kMsgActivateApp, 0}}));
  EXPECT_EQ(system.Foreground(), 0u);
}

TEST(WindowSystemWindowsTest, RaiseWithoutActivationOnlyRestacks) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId below = system.Open(SpecAt(0, 0, 400, 400));
  const WindowId above = system.Open(SpecAt(200, 200, 400, 400));
  system.SetVisible(below, true);
  system.SetVisible(above, true);
  ASSERT_EQ(system.WindowAt({300, 300}), above);
  recorder.Clear();

  EXPECT_TRUE(system.Raise(below, false));
  EXPECT_EQ(system.WindowAt({300, 300}), below);
  EXPECT_EQ(system.Foreground(), above);
  EXPECT_TRUE(recorder.Timeline().empty());

  EXPECT_TRUE(system.Raise(above, true));
  EXPECT_EQ(system.WindowAt({300, 300}), above);
  EXPECT_FALSE(system.Raise(above + 16, false));
}

TEST(WindowSystemWindowsTest, RestoreLeavesMinimisedOrMaximisedAndActivates) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open({});
  system.SetVisible(window, true);
  system.InjectShowState(window, EShowState::Minimised);
  recorder.Pump();
  EXPECT_TRUE(system.Facts(window)->minimised);
  EXPECT_EQ(system.Foreground(), 0u);

  ASSERT_TRUE(system.Restore(window));
  SWindowFacts facts = *system.Facts(window);
  EXPECT_FALSE(facts.minimised);
  EXPECT_TRUE(facts.visible);
  EXPECT_TRUE(facts.foreground);

  system.InjectShowState(window, EShowState::Maximised);
  recorder.Pump();
  EXPECT_TRUE(system.Facts(window)->maximised);
  system.Restore(window);
  EXPECT_FALSE(system.Facts(window)->maximised);
}

TEST(WindowSystemWindowsTest, PressOnAnInactiveWindowActivatesItBeforeThePress) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId left = system.Open(SpecAt(0, 0, 400, 400));
  const WindowId right = system.Open(SpecAt(500, 0, 400, 400));
  system.SetVisible(left, true);
  system.SetVisible(right, true);
  recorder.Clear();

  system.InjectPointerMove(left, {20, 20});
  system.InjectButton(EButton::Left, true);
  recorder.Pump();

  std::vector<uint32_t> codes;
  for (const auto& entry : recorder.Timeline()) codes.push_back(entry.event.code);
  EXPECT_EQ(codes,
            (std::vector<uint32_t>{kMsgSetCursor, kMsgMouseMove, kMsgKillFocus, kMsgSetFocus, kMsgLeftButtonDown}));
  EXPECT_EQ(system.Foreground(), left);
}

TEST(WindowSystemWindowsTest, WheelGoesToTheFocusWindowWhereverThePointerIs) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId under = system.Open(SpecAt(0, 0, 400, 400));
  const WindowId focus = system.Open(SpecAt(500, 0, 400, 400));
  system.SetVisible(under, true);
  system.SetVisible(focus, true);
  system.InjectPointerMove(under, {20, 20});
  system.InjectWheel(120, false);

  const std::vector<SEvent> posted = recorder.Pump();
  ASSERT_EQ(posted.back().code, kMsgMouseWheel);
  EXPECT_EQ(posted.back().window, focus);
  EXPECT_EQ(system.WindowAt(system.PointerPosition()), under) << "where the main loop retargets it";
}

TEST(WindowSystemWindowsTest, PointerExitIsPostedOnceWhenThePointerLeavesTheWatchedWindow) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId left = system.Open(SpecAt(0, 0, 400, 400));
  const WindowId right = system.Open(SpecAt(500, 0, 400, 400));
  system.SetVisible(left, true);
  system.SetVisible(right, true);
  system.InjectPointerMove(left, {20, 20});
  recorder.Pump();
  ASSERT_TRUE(system.WatchPointerExit(left));
  recorder.Clear();

  system.InjectPointerMove(left, {30, 30});
  system.InjectPointerMove(right, {20, 20});
  system.InjectPointerMove(SPoint{450, 10});
  system.InjectPointerMove(right, {25, 25});
  recorder.Pump();

  std::vector<SMessage> posted;
  for (const auto& entry : recorder.Timeline()) {
    if (!entry.sent) posted.push_back({entry.event.window, entry.event.code, entry.event.wparam});
  }
  EXPECT_EQ(
      posted,
      (std::vector<SMessage>{
          {left, kMsgMouseMove, 0}, {left, kMsgMouseLeave, 0}, {right, kMsgMouseMove, 0}, {right, kMsgMouseMove, 0}}));
  EXPECT_EQ(recorder.Entries(kMsgMouseLeave)[0].event.lparam, 0);
}

TEST(WindowSystemWindowsTest, PointerExitWaitsForReleaseWhileHeldAndComesAtOnceWhenAlreadyOutside) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open(SpecAt(0, 0, 400, 400));
  system.SetVisible(window, true);
  system.InjectPointerMove(window, {20, 20});
  system.HoldPointer(window);
  system.WatchPointerExit(window);
  system.InjectPointerMove(SPoint{900, 900});
  recorder.Pump();
  EXPECT_TRUE(recorder.Entries(kMsgMouseLeave).empty()) << "held";

  system.ReleasePointer();
  recorder.Pump();
  EXPECT_EQ(recorder.Entries(kMsgMouseLeave).size(), 1u);
  EXPECT_EQ(system.PointerHolder(), 0u);

  recorder.Clear();
  system.WatchPointerExit(window);
  recorder.Pump();
  EXPECT_EQ(recorder.Entries(kMsgMouseLeave).size(), 1u) << "the pointer is already outside";
}

TEST(WindowSystemWindowsTest, QuitComesAfterWhatIsQueuedWithTheLastCode) {
  CHeadlessWindowSystem system;
  const WindowId window = system.Open({});
  system.Post(window, 0x8000, 1, 0);
  system.RequestQuit(3);
  system.Post(window, 0x8000, 2, 0);
  system.RequestQuit(5);

  std::vector<SMessage> taken;
  SEvent event;
  while (system.TakeEvent(event)) taken.push_back({event.window, event.code, event.wparam});
  EXPECT_EQ(taken, (std::vector<SMessage>{{window, 0x8000, 1}, {0, kMsgQuit, 5}, {window, 0x8000, 2}}));

  system.RequestQuit(0);
  ASSERT_TRUE(system.TakeEvent(event));
  EXPECT_EQ(event.code, kMsgQuit);
  EXPECT_EQ(event.wparam, 0u);
}

TEST(WindowSystemWindowsTest, ClosingDropsTheWindowsQueuedEventsAndRefusesNewOnes) {
  CHeadlessWindowSystem system;
  const WindowId closing = system.Open({});
  const WindowId staying = system.Open({});
  system.Post(closing, 0x8000, 1, 0);
  system.Post(staying, 0x8000, 2, 0);
  system.Post(0, 0x8000, 3, 0);
  ASSERT_TRUE(system.Close(closing));

  EXPECT_FALSE(system.Close(closing));
  EXPECT_FALSE(system.Post(closing, 0x8000, 4, 0));
  EXPECT_FALSE(system.Facts(closing).has_value());
  std::vector<uint64_t> taken;
  SEvent event;
  while (system.TakeEvent(event)) taken.push_back(event.wparam);
  EXPECT_EQ(taken, (std::vector<uint64_t>{2, 3}));
}

TEST(WindowSystemWindowsTest, DefaultHandlingClosesOnCloseAndAnswersEraseBackground) {
  CHeadlessWindowSystem system;
  const WindowId window = system.Open({});
  EXPECT_EQ(system.DefaultHandling({window, kMsgEraseBackground, 0, 0, {}, {}}), 1);
  EXPECT_EQ(system.DefaultHandling({window, kMsgKeyDown, 'A', 0, {}, {}}), 0);
  EXPECT_TRUE(system.Facts(window).has_value());

  system.InjectClose(window);
  SEvent event;
  ASSERT_TRUE(system.TakeEvent(event));
  EXPECT_EQ(event.code, kMsgClose);
  EXPECT_EQ(system.DefaultHandling(event), 0);
  EXPECT_FALSE(system.Facts(window).has_value());
}

TEST(WindowSystemWindowsTest, DeliverAnswersWhatTheHandlerAnswers) {
  CHeadlessWindowSystem system;
  const WindowId window = system.Open({});
  const SEvent event{window, kMsgSetCursor, window, 1, {}, {}};
  EXPECT_EQ(system.Deliver(event), 0) << "no handler";
  system.SetHandler([](const SEvent& e) { return static_cast<int64_t>(e.lparam) + 41; });
  EXPECT_EQ(system.Deliver(event), 42);
}

TEST(WindowSystemWindowsTest, KeepsTitlesHintsAttentionAndPointerShape) {
  CHeadlessWindowSystem system;
  const WindowId window = system.Open({});

  EXPECT_TRUE(system.SetTitle(window, "Table 12 - 58 fps"));
  EXPECT_EQ(system.Facts(window)->titleUtf8, "Table 12 - 58 fps");

  EXPECT_TRUE(system.ShowHint(window, u"Fold", {300, 200}, 80));
  const auto hint = system.HintOf(window);
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(hint->text, u"Fold");
  EXPECT_EQ(hint->position, (SPoint{300, 200}));
  EXPECT_EQ(hint->maxWidth, 80);
  EXPECT_TRUE(system.HideHint(window));
  EXPECT_FALSE(system.HintOf(window).has_value());

  EXPECT_TRUE(system.Attention(window, true));
  EXPECT_TRUE(system.Facts(window)->attention);
  EXPECT_TRUE(system.Attention(window, false));
  EXPECT_FALSE(system.Facts(window)->attention);

  system.SetPointerShape(7);
  EXPECT_EQ(system.PointerShape(), 7);
  EXPECT_EQ(system.PointerShapeCorner(), CHeadlessWindowSystem::kPointerShapeCorner);

  const WindowId gone = window + 16;
  EXPECT_FALSE(system.SetTitle(gone, "x"));
  EXPECT_FALSE(system.ShowHint(gone, u"x", {0, 0}, 80));
  EXPECT_FALSE(system.Attention(gone, true));
}

TEST(WindowSystemWindowsTest, KeepsTheLastPresentedFrameForReadingBack) {
  CHeadlessWindowSystem system;
  const WindowId window = system.Open({});
  const std::vector<uint8_t> first(2 * 1 * 4, 0x11);
  const std::vector<uint8_t> second{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(system.FrameOf(window).has_value());

  ASSERT_TRUE(system.PresentFrame(window, 2, 1, first, std::nullopt));
  ASSERT_TRUE(system.PresentFrame(window, 1, 2, second, std::nullopt));
  const auto frame = system.FrameOf(window);
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->width, 1);
  EXPECT_EQ(frame->height, 2);
  EXPECT_EQ(frame->rgba, second);
  EXPECT_EQ(frame->count, 2u);

  EXPECT_FALSE(system.PresentFrame(window, 3, 1, second, std::nullopt)) << "bytes do not match the size";
  EXPECT_FALSE(system.PresentFrame(window, -1, -2, second, std::nullopt));
  EXPECT_FALSE(system.PresentFrame(window + 16, 1, 2, second, std::nullopt));
  EXPECT_EQ(system.FrameOf(window)->count, 2u);
}

TEST(WindowSystemWindowsTest, ProgramWindowSystemIsMadeOnceAndTestsCanReplaceIt) {
  IWindowSystem& made = Windows();
  EXPECT_EQ(&Windows(), &made) << "made once";
  EXPECT_FALSE(ChooseWindowSystem("headless")) << "too late once made";
  EXPECT_FALSE(ChooseWindowSystem("x11")) << "too late once made";

  CHeadlessWindowSystem replacement;
  UseWindowSystemForTests(&replacement);
  EXPECT_EQ(&Windows(), &replacement);
  UseWindowSystemForTests(nullptr);
  EXPECT_EQ(&Windows(), &made);
}

}  // namespace
}  // namespace platform
