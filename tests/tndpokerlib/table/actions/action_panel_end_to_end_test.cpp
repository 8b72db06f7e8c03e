#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "libvint/core/event_listener.h"
#include "tests/libvint/core/test_window.h"
#include "tests/support/double_session.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/table/actions/table_x11_fixture.h"
#include "tests/tndpokerlib/table/thin_router.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/table/actions/poker_table_player_bet_ui.h"

namespace actionstest {
namespace {

using tabletest::CThinRouter;

// The hand of the table's end-to-end test played by the user in the X11
// window: through prosody and the operator test double, with XTest pointer
// clicks on the panel's buttons, a slider drag and a typed amount.
class CActionPanelEndToEndTest : public CActionsX11Test {
 protected:
  void TearDown() override {
    if (m_router) m_window->RemoveMessageCallback(m_router);
    m_router.reset();
    if (m_xmpp) m_xmpp->Shutdown();
    CActionsX11Test::TearDown();
  }
  void Connect() {
    const bool failedBefore = HasFailure();
    m_xmpp = doubletest::ConnectToDouble(m_double, m_window, false,
                                         [this](const std::function<bool()>& done) { return PassUntil(done); });
    // Its failures do not end the test: this does.
    ASSERT_TRUE(m_xmpp != nullptr && HasFailure() == failedBefore);
  }
  CTndVariant Commands(const std::string& filter, int count) {
    return ParseJson(m_double.Received("kind=xmpp&" + filter, count));
  }
  // Whether the double holds the hero's action: the press took. Its button
  // hiding tells nothing, as the next street may show it again at once.
  bool Sent(const char* action) {
    return ParseJson(m_double.Received(std::string("kind=xmpp&action=") + action, 0, 0)).Count() > 0;
  }
  // Clicks the part of the panel's stage (or the modal stage) at the fractions.
  bool ClickOn(libvint::IStage* stage, const std::string& name, float fx = 0.5f, float fy = 0.5f) {
    platform::SPoint point;
    if (!ScreenPointOf(stage, name, fx, fy, point)) return false;
    Click(point);
    return true;
  }
  // Clicks once the window shows the part (a plate brighter than the panel's
  // ground at the point): the layout and the frame after a show may lag.
  bool ClickWhenDrawn(libvint::IStage* stage, const std::string& name, float fx = 0.5f, float fy = 0.5f,
                      const std::function<bool(const SPixel&)>& drawn = Bright) {
    platform::SPoint point;
    const bool shown = PassUntil([&] {
      if (!ScreenPointOf(stage, name, fx, fy, point)) return false;
      const platform::gpu::SRgbaImage picture = ReadWindow();
      const int32_t x = point.x - m_clientOrigin.x;
      const int32_t y = point.y - m_clientOrigin.y;
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return false;
      return drawn(PixelAt(picture, x, y));
    });
    if (shown) Click(point);
    return shown;
  }
  // A button pressed before it took its state does nothing: pressed again,
  // each time it is drawn, a second of frames apart, until `done`, which must
  // not come true again once the next street shows the same button. The
  // answer comes through prosody and the double, whenever they get the CPU.
  bool PressUntil(libvint::IStage* stage, const std::string& name, float fx, float fy,
                  const std::function<bool(const SPixel&)>& drawn, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      if (!ClickWhenDrawn(stage, name, fx, fy, drawn)) break;
      const int frames = m_frames.load();
      PassUntil([&] { return done() || m_frames.load() >= frames + 30; });
    }
    return done();
  }
  static bool Bright(const SPixel& pixel) { return std::max({pixel.r, pixel.g, pixel.b}) > 90; }
  static bool Blue(const SPixel& pixel) { return pixel.b > pixel.r + 60; }
  static bool Green(const SPixel& pixel) { return pixel.g > pixel.r + 40; }
  static bool Red(const SPixel& pixel) { return pixel.r > pixel.g + 60; }
  bool Shown(libvint::IStage* stage, const std::string& name) {
    platform::SPoint point;
    return ScreenPointOf(stage, name, 0.5f, 0.5f, point);
  }
  // Stage points to the picture's pixels.
  SPixel At(const platform::gpu::SRgbaImage& picture, libvint::IStage* stage, int32_t x, int32_t y) {
    const libvint::SRect viewport = stage->GetViewportRect();
    const libvint::SSize size = stage->GetStageObjectSize();
    if (size.width == 0 || size.height == 0) return {};
    const int32_t px = viewport.left + x * (viewport.right - viewport.left) / size.width;
    const int32_t py = viewport.top + y * (viewport.bottom - viewport.top) / size.height;
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return {};
    return PixelAt(picture, px, py);
  }
  libvint::SRect BoundsOf(libvint::IStage* stage, const std::string& name) {
    libvint::SRect bounds{};
    stage->GetStageObject().Lock();
    if (auto* object = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name))) {
      object->GetBounds(&stage->GetStageObject(), bounds);
    }
    stage->GetStageObject().Unlock();
    return bounds;
  }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  // Frames the window finished drawing, counted on its render thread.
  std::atomic<int> m_frames{0};
  std::shared_ptr<libvint::CEventListener> m_frameListener =
      libvint::CEventListener::Create("eventRenderFrameFinished", [this](libvint::IEvent*) { ++m_frames; });
  std::shared_ptr<CThinRouter> m_router;
};

TEST_F(CActionPanelEndToEndTest, TheUserPlaysTheHandWithThePointerAndTheKeyboard) {
  ASSERT_TRUE(m_double.IsRunning());
  m_window->AddEventListener(m_frameListener);
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(m_double.PlayScript(std::string(TND_TEST_DATA_DIR) + "/table/e2e_actions_hand.jsonl"));
  m_router = std::make_shared<CThinRouter>(Modules());
  m_window->AddMessageCallback(m_router);
  std::shared_ptr<CActionsTable> table = OpenActionsTable(ScriptTable());
  ASSERT_TRUE(table);
  libvint::IStage* panelStage = PanelStage();
  ASSERT_NE(panelStage, nullptr);
  libvint::IStage* modal = table->GetModalStage();

  // Waiting for the big blind: the first uncheck asks first; the first
  // answer posts early.
  ASSERT_TRUE(PassUntil([&] { return Shown(panelStage, "checkboxWaitForBB"); }));
  ASSERT_TRUE(ClickWhenDrawn(panelStage, "checkboxWaitForBB", 0.05f, 0.5f));
  ASSERT_TRUE(PassUntil([&] { return Shown(modal, "tableMsgBoxButton0"); })) << "the first-time question";
  CTndVariant informed;
  EXPECT_TRUE(m_store.settings.GetValue("postEarlyBBInformed", informed) && informed.ToBool());
  EXPECT_TRUE(Commands("action=postearly", 0).Count() == 0) << "nothing is sent before the answer";
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    return m_box.lock() && m_box.lock()->IsShown();
  })) << "the question shows";
  // Pressed once the window shows it (its green plate).
  ASSERT_TRUE(PassUntil([&] {
    const libvint::SRect button = BoundsOf(modal, "tableMsgBoxButton0");
    const platform::gpu::SRgbaImage shown = ReadWindow();
    if (shown.width == 0) return false;

    const SPixel plate = At(shown, modal, button.left + 20, (button.top + button.bottom) / 2);
    return plate.g > plate.r + 40;
  }));
  ASSERT_TRUE(ClickOn(modal, "tableMsgBoxButton0"));
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    return !m_box.lock()->IsShown();
  })) << "the answer closes the question";

  // Check pre-flop.
  ASSERT_TRUE(PassUntil([&] { return Shown(panelStage, "buttonTablePlayerActionCheck"); })) << m_double.ScriptStatus(0);
  ASSERT_TRUE(PressUntil(panelStage, "buttonTablePlayerActionCheck", 0.1f, 0.5f, Blue, [&] { return Sent("check"); }));

  // Bet on the flop: the slider dragged, then the amount typed.
  ASSERT_TRUE(PassUntil([&] { return Shown(panelStage, "buttonTablePlayerActionBet"); })) << m_double.ScriptStatus(0);
  // The parts of the bet entry the table setting chose.
  std::shared_ptr<libvint::IDisplayObject> group;
  {
    const std::lock_guard lock(table->GetModuleMutex());
    group = m_panel.lock()->GetCurrentBetUI()->GetRootObject();
  }
  ASSERT_TRUE(group);
  platform::SPoint thumb;
  ASSERT_TRUE(ScreenPointOf(panelStage, "tableBetSlider", 0.03f, 0.5f, thumb, group.get()));
  const auto value = [&] {
    const std::lock_guard lock(table->GetModuleMutex());
    const auto panel = m_panel.lock();
    if (!panel || !panel->GetCurrentBetUI()) return int64_t{-1};
    // The render thread's input moves the slider under the stage's lock.
    const tndpokerlib::CTndStageLock stageLock(panelStage);
    return panel->GetCurrentBetUI()->GetValue();
  };
  const int64_t minimum = value();
  Move(thumb);
  Button(1, true);
  for (int step = 1; step <= 8; ++step) Move({thumb.x + step * 15, thumb.y});
  Button(1, false);
  ASSERT_TRUE(PassUntil([&] { return value() > minimum; })) << "the drag moved the amount";
  platform::SPoint input;
  ASSERT_TRUE(ScreenPointOf(panelStage, "betValueInput", 0.5f, 0.5f, input, group.get()));
  Click(input);
  Key(XK_2);
  ASSERT_TRUE(PassUntil([&] { return value() == 200; })) << "the typed amount";
  ASSERT_TRUE(PressUntil(panelStage, "buttonTablePlayerActionBet", 0.1f, 0.5f, Green, [&] { return Sent("bet"); }));

  // Call on the turn.
  ASSERT_TRUE(PassUntil([&] { return Shown(panelStage, "buttonTablePlayerActionCall"); }));
  // The river shows Call again at once: a press counted by the button's
  // hiding would call the river too.
  ASSERT_TRUE(PressUntil(panelStage, "buttonTablePlayerActionCall", 0.1f, 0.5f, Blue, [&] { return Sent("call"); }));

  // The river: the hero's turn as the window shows it, then a fold.
  ASSERT_TRUE(PassUntil([&] { return Shown(panelStage, "buttonTablePlayerActionCall"); }));
  // Two frames drawn since the turn showed: the window holds the river's amounts.
  const int frames = m_frames.load();
  ASSERT_TRUE(PassUntil([&] { return m_frames.load() >= frames + 2; }));
  platform::gpu::SRgbaImage picture;
  const auto whiteIn = [&](const libvint::SRect& area) {
    int count = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) {
        const SPixel pixel = At(picture, panelStage, x, y);
        count += pixel.r > 180 && pixel.g > 180 && pixel.b > 180 ? 1 : 0;
      }
    }
    return count;
  };
  // The amount shows at the foot of its button, under the action's name.
  const auto amountArea = [&](const char* button) {
    libvint::SRect bounds = BoundsOf(panelStage, button);
    bounds.top = bounds.bottom - 38;
    bounds.bottom -= 10;
    bounds.left += 4;
    bounds.right -= 4;
    return bounds;
  };
  // The textures and the texts may still be arriving: a few frames more.
  const bool drawn = PassUntil([&] {
    picture = ReadWindow();
    if (picture.width == 0) return false;
    const libvint::SRect call = BoundsOf(panelStage, "buttonTablePlayerActionCall");
    const SPixel plate = At(picture, panelStage, call.left + 20, (call.top + call.bottom) / 2);
    return plate.b > plate.r + 60 && whiteIn(amountArea("buttonTablePlayerActionCall")) > 5;
  });
  EXPECT_TRUE(platform::gpu::WritePngFile(
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "table_actions.png").string(),
      picture));
  ASSERT_TRUE(drawn);
  const auto plateAt = [&](const char* name) {
    const libvint::SRect bounds = BoundsOf(panelStage, name);
    return At(picture, panelStage, bounds.left + 20, (bounds.top + bounds.bottom) / 2);
  };
  const SPixel fold = plateAt("buttonTablePlayerActionFold");
  EXPECT_GT(fold.r, fold.g + 60) << "the red fold button";
  const SPixel call = plateAt("buttonTablePlayerActionCall");
  EXPECT_GT(call.b, call.r + 60) << "the blue call button";
  const SPixel raise = plateAt("buttonTablePlayerActionRaise");
  EXPECT_GT(raise.g, raise.r + 40) << "the green raise button";
  EXPECT_GT(whiteIn(amountArea("buttonTablePlayerActionCall")), 5) << "the call's amount";
  EXPECT_GT(whiteIn(amountArea("buttonTablePlayerActionRaise")), 5) << "the raise's amount";
  EXPECT_FALSE(Shown(panelStage, "tabelBetUICalculatorView")) << "the keypad waits for its button";
  {
    const std::lock_guard lock(table->GetModuleMutex());
    auto* label =
        dynamic_cast<libvint::CDisplayObject*>(panelStage->FindObjectByName("textButtonTablePlayerActionCallAmount"));
    auto* text = label ? static_cast<libvint::ITextField*>(label->QueryKind(libvint::kQueryKindTextField)) : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), table->FormatAmount(500, 0, 1)) << "the call's amount of the river";
  }
  ASSERT_TRUE(PressUntil(panelStage, "buttonTablePlayerActionFold", 0.25f, 0.75f, Red, [&] { return Sent("fold"); }));

  std::string status;
  ASSERT_TRUE(PassUntil([&] {
    status = m_double.ScriptStatus(0);
    return status.find("\"running\"") == std::string::npos;
  })) << status
      << " " << m_double.Received("kind=xmpp", 0);
  EXPECT_NE(status.find("\"done\""), std::string::npos) << status;
  // The fold carries where the button was clicked, in thousandths.
  const CTndVariant folds = Commands("action=fold&to=hand-4711@poker.localhost", 1);
  ASSERT_EQ(folds.Count(), 1u);
  const CTndVariant& params = *folds.GetVector()[0]->GetMap().at("params");
  CTndVariant* coord = nullptr;
  ASSERT_TRUE(params.TryGet("coord", &coord));
  ASSERT_EQ(coord->Count(), 2u);
  EXPECT_NEAR(coord->GetVector()[0]->ToInt32(), 250, 25);
  EXPECT_NEAR(coord->GetVector()[1]->ToInt32(), 750, 40);
  CTndVariant* hid = nullptr;
  CTndVariant* aid = nullptr;
  ASSERT_TRUE(params.TryGet("hid", &hid) && params.TryGet("aid", &aid));
  EXPECT_EQ(hid->ToInt64(), 9001);
  EXPECT_EQ(aid->ToInt32(), 27);
}

}  // namespace
}  // namespace actionstest
