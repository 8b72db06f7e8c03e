#include "libvint/core/native_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "libvint/core/event_listener.h"
#include "tests/libvint/core/native_engine_fixture.h"

namespace {

using libvint::CEventListener;
using libvint::CWindow;
using libvint::IEvent;
using libvint::SSize;
using nativetest::CNativeEngineTest;
using testing::ElementsAre;

// A window of its own, outside any windows manager, destroyed by the test.
class CNativeWindowTest : public CNativeEngineTest {
 protected:
  void TearDown() override {
    for (auto& window : m_windows) window->Destroy();
    m_windows.clear();
    CNativeEngineTest::TearDown();
  }
  CWindow* MakeWindow() {
    m_windows.push_back(std::make_unique<CWindow>(nullptr));
    return m_windows.back().get();
  }
  // Counts the "resize" events of the window.
  std::shared_ptr<CEventListener> CountResizes(CWindow* window, int* count) {
    auto listener = CEventListener::Create("resize", [count](IEvent*) { ++*count; });
    window->AddEventListener(listener);
    return listener;
  }

  std::vector<std::unique_ptr<CWindow>> m_windows;
};

TEST_F(CNativeWindowTest, DriverSelectionLogsDirectX12OnceAndSettlesOnDirectX11) {
  CWindow* first = MakeWindow();
  ASSERT_TRUE(first->Create());
  CWindow* second = MakeWindow();
  ASSERT_TRUE(second->Create());
  EXPECT_THAT(m_log.Lines(), ElementsAre(CWindow::kDriverFailureDirectX12));
  EXPECT_EQ(first->GetVideoDriver()->GetType(), libvint::kVideoDriverDirectX11);
  EXPECT_EQ(second->GetVideoDriver()->GetType(), libvint::kVideoDriverDirectX11);
  EXPECT_NE(m_boss->GetVideoDriver(), nullptr);
  EXPECT_FALSE(first->Create());
}

TEST_F(CNativeWindowTest, CreationFailsWhenNoDriverCanBeMade) {
  CWindow* window = MakeWindow();
  // No swap chain can be made for an empty client area.
  window->SetClientSize(0, 0);
  EXPECT_FALSE(window->Create());
  EXPECT_THAT(m_log.Lines(), ElementsAre(CWindow::kDriverFailureDirectX12, CWindow::kDriverFailureDirectX11,
                                         CWindow::kDriverFailureDirectX10));
  EXPECT_EQ(window->GetVideoDriver(), nullptr);
  EXPECT_EQ(m_boss->GetVideoDriver(), nullptr);
}

TEST_F(CNativeWindowTest, ClientSizeBeforeCreationSizesTheNativeWindow) {
  CWindow* sized = MakeWindow();
  sized->SetClientSize(1280, 720);
  ASSERT_TRUE(sized->Create());
  const platform::SWindowFacts facts = FactsOf(sized);
  EXPECT_EQ(facts.outer.Width(), 1296);
  EXPECT_EQ(facts.outer.Height(), 759);
  EXPECT_EQ(facts.client.Width(), 1280);
  EXPECT_FALSE(facts.visible);
  EXPECT_EQ(m_system.IconOf(sized->GetNativeHandle()), 102);

  CWindow* byDefault = MakeWindow();
  ASSERT_TRUE(byDefault->Create());
  const platform::SWindowFacts defaults = FactsOf(byDefault);
  EXPECT_EQ(byDefault->GetPosition().x, defaults.outer.left);
  EXPECT_EQ(byDefault->GetClientWidth(), defaults.client.Width());
  EXPECT_EQ(byDefault->GetWindowHeight(), defaults.outer.Height());
}

TEST_F(CNativeWindowTest, SameClientSizeOnTheSameDisplayChangesNothing) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(window->Create());
  int resizes = 0;
  auto listener = CountResizes(window, &resizes);
  window->SetClientSize(800, 600);
  EXPECT_EQ(resizes, 1);
  window->SetClientSize(800, 600);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(FactsOf(window).outer.Width(), 816);
}

// A listener reads the size it is told of, also when the native report of the
// new size comes before SetClientSize returns.
TEST_F(CNativeWindowTest, ResizeListenersReadTheNewClientSize) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(window->Create());
  std::vector<SSize> read;
  auto listener = CEventListener::Create("resize", [&](IEvent*) {
    read.push_back({window->GetClientWidth(), window->GetClientHeight()});
  });
  window->AddEventListener(listener);
  window->SetClientSize(800, 600);
  EXPECT_TRUE(window->OnResized(window->GetWindowSize()));
  EXPECT_THAT(read, ElementsAre(SSize{800, 600}, SSize{800, 600}));
}

TEST_F(CNativeWindowTest, ResizeBelowTheFrameLeavesAnEmptyClientArea) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(window->Create());
  EXPECT_TRUE(window->OnResized(10, 10));
  EXPECT_EQ(window->GetClientSize(), (SSize{0, 0}));
  EXPECT_EQ(window->GetWindowSize(), (SSize{10, 10}));
}

struct SStyleCase {
  int32_t flags;
  uint32_t nativeStyle;
};

class CNativeWindowStyleTest : public CNativeWindowTest, public testing::WithParamInterface<SStyleCase> {};

TEST_P(CNativeWindowStyleTest, MapsEngineFlagsToNativeBitsInTableOrder) {
  CWindow* window = MakeWindow();
  EXPECT_TRUE(window->SetStyle(GetParam().flags));
  EXPECT_EQ(window->GetNativeStyle(), GetParam().nativeStyle);
  EXPECT_EQ(window->GetStyle(), GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(Flags, CNativeWindowStyleTest,
                         testing::Values(SStyleCase{0x3F, 0x00CF0000u},  // unchanged default
                                         SStyleCase{0x40, 0x80000000u},  // borderless popup
                                         SStyleCase{0x01, 0x00000000u},  // the caption row clears the border
                                         SStyleCase{0x03, 0x00C00000u}, SStyleCase{0x24, 0x000C0000u},
                                         SStyleCase{0x18, 0x00030000u}));

TEST_F(CNativeWindowTest, StyleReachesTheNativeWindow) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(window->Create());
  window->SetStyle(CWindow::kStyleFlagPopup);
  EXPECT_EQ(FactsOf(window).style & 0x80CF0000u, 0x80000000u);
}

struct SConstrainCase {
  const char* name;
  SSize minClient, maxClient, minWindow, maxWindow, clientRatio, windowRatio;
  SSize requested;
  SSize expected;
};

class CNativeWindowConstrainTest : public CNativeWindowTest, public testing::WithParamInterface<SConstrainCase> {};

// Frame of the default style at 96 DPI: 16 × 39.
TEST_P(CNativeWindowConstrainTest, AppliesLimitsAndRatios) {
  const SConstrainCase& c = GetParam();
  CWindow* window = MakeWindow();
  window->SetMinClientSize(c.minClient);
  window->SetMaxClientSize(c.maxClient);
  window->SetMinWindowSize(c.minWindow);
  window->SetMaxWindowSize(c.maxWindow);
  window->SetClientAspectRatio(c.clientRatio);
  window->SetWindowAspectRatio(c.windowRatio);
  SSize out;
  EXPECT_TRUE(window->ConstrainSize(c.requested, &out));
  EXPECT_EQ(out, c.expected);
}

constexpr SSize kUnset{-1, -1};

INSTANTIATE_TEST_SUITE_P(
    Cases, CNativeWindowConstrainTest,
    testing::Values(
        SConstrainCase{"NoLimit", kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, {640, 480}, {640, 480}},
        SConstrainCase{"MinClient", {800, 600}, kUnset, kUnset, kUnset, kUnset, kUnset, {640, 480}, {816, 639}},
        SConstrainCase{"MaxClient", kUnset, {400, 300}, kUnset, kUnset, kUnset, kUnset, {640, 480}, {416, 339}},
        SConstrainCase{"MinWindowIgnoredUnderMinClient",
                       {100, 100},
                       kUnset,
                       {900, 900},
                       kUnset,
                       kUnset,
                       kUnset,
                       {640, 480},
                       {640, 480}},
        SConstrainCase{"MinWindow", kUnset, kUnset, {900, 700}, kUnset, kUnset, kUnset, {640, 480}, {900, 700}},
        SConstrainCase{"MaxWindow", kUnset, kUnset, kUnset, {500, 400}, kUnset, kUnset, {640, 480}, {500, 400}},
        // The height is not below the width, so the height follows, truncated.
        SConstrainCase{"ClientRatioSquare", kUnset, kUnset, kUnset, kUnset, {16, 9}, kUnset, {1016, 1039}, {1016, 601}},
        SConstrainCase{"ClientRatioWide", kUnset, kUnset, kUnset, kUnset, {16, 9}, kUnset, {2016, 939}, {1616, 939}},
        // Only the width was set by a limit: the height follows it, rounded.
        SConstrainCase{
            "ClientRatioAfterMinWidth", {1000, 100}, kUnset, kUnset, kUnset, {4, 3}, kUnset, {640, 839}, {1016, 789}},
        SConstrainCase{"WindowRatio", kUnset, kUnset, kUnset, kUnset, kUnset, {2, 1}, {1000, 1000}, {1000, 500}},
        SConstrainCase{
            "WindowRatioKeptAlready", kUnset, kUnset, kUnset, kUnset, kUnset, {2, 1}, {800, 400}, {800, 400}}),
    [](const testing::TestParamInfo<SConstrainCase>& info) { return std::string(info.param.name); });

TEST_F(CNativeWindowTest, TitleSetOffTheMainThreadShowsAtTheNextPass) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(window->Create());
  window->SetTitle("Lobby");
  EXPECT_EQ(FactsOf(window).titleUtf8, "Lobby");
  std::thread worker([window] { window->SetTitle("Table 7"); });
  worker.join();
  EXPECT_EQ(FactsOf(window).titleUtf8, "Lobby");
  Pass();
  EXPECT_EQ(FactsOf(window).titleUtf8, "Table 7");
}

TEST_F(CNativeWindowTest, FrameStatisticsFollowTheTitle) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(window->Create());
  window->SetTitle("Lobby");
  std::thread renderer([window] { window->ShowFrameStats(" [FPS: 30.00;Dr: 4]"); });
  renderer.join();
  Pass();
  EXPECT_EQ(FactsOf(window).titleUtf8, "Lobby [FPS: 30.00;Dr: 4]");
}

TEST_F(CNativeWindowTest, BringToFrontFromAWorkerRaisesAtTheNextPass) {
  CWindow* below = MakeWindow();
  CWindow* above = MakeWindow();
  for (CWindow* window : {below, above}) {
    window->SetPosition(100, 100);
    ASSERT_TRUE(window->Create());
    window->Show(true);
  }
  const platform::SPoint inside{300, 300};
  ASSERT_EQ(m_system.WindowAt(inside), above->GetNativeHandle());
  bool result = false;
  std::thread worker([below, &result] { result = below->BringToForeground(false); });
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(m_system.WindowAt(inside), above->GetNativeHandle());
  Pass();
  EXPECT_EQ(m_system.WindowAt(inside), below->GetNativeHandle());
}

TEST_F(CNativeWindowTest, TooltipSitsAtAClientPointOrBesideThePointer) {
  CWindow* window = MakeWindow();
  window->SetPosition(100, 50);
  ASSERT_TRUE(window->Create());
  const platform::SRect client = FactsOf(window).client;
  window->ShowTooltip("Fold", 10, 20);
  auto hint = m_system.HintOf(window->GetNativeHandle());
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(hint->text, u"Fold");
  EXPECT_EQ(hint->position, (platform::SPoint{client.left + 10, client.top + 20}));
  EXPECT_EQ(hint->maxWidth, 80);

  m_system.InjectPointerMove({400, 300});
  Drain();
  window->ShowTooltip("Fold", -1, -1);
  hint = m_system.HintOf(window->GetNativeHandle());
  ASSERT_TRUE(hint.has_value());
  const platform::SPoint corner = platform::CHeadlessWindowSystem::kPointerShapeCorner;
  EXPECT_EQ(hint->position, (platform::SPoint{400 + corner.x, 300 + corner.y}));
  window->HideTooltip();
  EXPECT_FALSE(m_system.HintOf(window->GetNativeHandle()).has_value());
}

struct SDpiCase {
  uint32_t dpi;
  SSize outer;
};

class CNativeWindowDpiTest : public CNativeWindowTest, public testing::WithParamInterface<SDpiCase> {
 protected:
  CNativeWindowDpiTest() { m_system.InjectDisplays({nativetest::Display(0, GetParam().dpi)}); }
};

// The frame scales with the display: 16 × 39 at 96 DPI, 24 × 59 at 144.
TEST_P(CNativeWindowDpiTest, ClientSizeGetsTheFrameOfTheDisplaysDpi) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(window->Create());
  window->SetClientSize(800, 600);
  EXPECT_EQ(window->GetWindowSize(), GetParam().outer);
  const platform::SWindowFacts facts = FactsOf(window);
  EXPECT_EQ(facts.outer.Width(), GetParam().outer.width);
  EXPECT_EQ(facts.outer.Height(), GetParam().outer.height);
  EXPECT_EQ(facts.client.Width(), 800);
  EXPECT_EQ(facts.client.Height(), 600);
}

INSTANTIATE_TEST_SUITE_P(Dpi, CNativeWindowDpiTest,
                         testing::Values(SDpiCase{96, {816, 639}}, SDpiCase{144, {824, 659}}));

class CNativeWindowTwoDisplaysTest : public CNativeWindowTest {
 protected:
  CNativeWindowTwoDisplaysTest() {
    m_system.InjectDisplays({nativetest::Display(0, 96), nativetest::Display(1920, 144)});
  }
};

TEST_F(CNativeWindowTwoDisplaysTest, MovingToADisplayOfAnotherDpiRecomputesTheOuterSize) {
  auto* manager = StartEngine();
  libvint::IWindow* main = manager->GetMainWindow();
  auto recorder = std::make_shared<libvint_test::CMessageRecorder>();
  main->AddMessageCallback(recorder);
  main->SetClientSize(800, 600);
  ASSERT_EQ(FactsOf(main).outer.Width(), 816);
  // The resize posts 5, and so does the render thread once it has taken the
  // native size report: the move comes after both.
  ASSERT_TRUE(PassUntil([&] {
    const auto ids = recorder->Ids();
    return std::count(ids.begin(), ids.end(), 5u) >= 2;
  }));
  main->SetPosition(2100, 100);
  // The move reaches the render thread, whose size change the main thread applies.
  ASSERT_TRUE(PassUntil([&] { return FactsOf(main).outer.Width() == 824; }));
  EXPECT_EQ(FactsOf(main).outer.Height(), 659);
  EXPECT_EQ(main->GetClientWidth(), 800);
}

}  // namespace
