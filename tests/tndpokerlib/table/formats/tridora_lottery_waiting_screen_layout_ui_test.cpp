#include "tndpokerlib/table/formats/tridora_lottery_waiting_screen_layout_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/table/formats/itridora_lottery_waiting_screen_layout_ui.h"

namespace {

using tndpokerlib::ITridoraLotteryWaitingScreenLayoutUI;

class CWaitingPanelTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    Receive(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
        {"sngId": 31, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": 200}},
        {"sngId": 32, "rules": {"tournamentType": "JPSNG", "game": "Omaha", "buyIn": 1000}},
        {"sngId": 33, "rules": {"tournamentType": "JPSNG", "game": "holdem", "buyIn": 50}}]}})");
    m_root = PlaceList("tridoraLotteryUIObjects", 800, 600);
    ASSERT_TRUE(m_root);
    ASSERT_TRUE(m_factories.tridoraWaitingScreenLayoutUI);
    m_panel = m_factories.tridoraWaitingScreenLayoutUI();
    ASSERT_TRUE(m_panel->Create(m_root, m_definitions));
  }
  libvint::CTextField* Text(const char* name) {
    return dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName(name));
  }
  bool Visible(const char* name) { return m_stage->FindObjectByName(name)->IsVisible(); }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<ITridoraLotteryWaitingScreenLayoutUI> m_panel;
};

TEST_F(CWaitingPanelTest, GameTypeAndStakeOfTheQueueShownWithTheStatus) {
  EXPECT_FALSE(Visible("jpsng_button_close_lottery_waiting_screen")) << "the close button stays hidden";
  m_panel->SetText("Waiting for 2 players");
  EXPECT_EQ(Text("jpsngWaitingQueueText")->GetText(), "") << "kept until shown";
  m_panel->SetSngId(31);
  EXPECT_TRUE(m_panel->Show(true));
  EXPECT_FALSE(m_panel->Show(true)) << "already shown";
  EXPECT_TRUE(m_panel->IsShown());
  EXPECT_TRUE(Visible("jpsngWaitingQueueText"));
  EXPECT_TRUE(Visible("jpsngLotteryGameTypeStakeInfo"));
  EXPECT_EQ(Text("jpsngWaitingQueueText")->GetText(), "Waiting for 2 players");
  EXPECT_EQ(Text("jpsngLotteryTextGameTypeInfo")->GetText(), "Hold'em");
  const std::string holdemStake = Text("jpsngLotteryTextGameStakeInfo")->GetText();
  EXPECT_EQ(holdemStake, "$2 Jackpot");

  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "jackpot_waiting_panel.png");
  const libvint::SRect drawn = Drawn(frame);
  EXPECT_LE(drawn.left, 150) << "the stake panel";
  EXPECT_GE(drawn.bottom, 530);
  EXPECT_LE(drawn.top, 100) << "the status line";
  EXPECT_TRUE(IsBlack(PixelAt(frame, 760, 40))) << "no close button";
  const SPixel edge = PixelAt(frame, 141, 500);
  EXPECT_GT(edge.b, 150) << "the panel's light edge";
  int32_t yellow = 0;
  for (int32_t y = 455; y < 485; ++y) {
    for (int32_t x = 300; x < 500; ++x) {
      const SPixel pixel = PixelAt(frame, x, y);
      yellow += pixel.r > 200 && pixel.g > 170 && pixel.b < 120;
    }
  }
  EXPECT_GT(yellow, 50) << "the game type in the panel's yellow";

  // Omaha, then a game of neither name (case counts): no game type, still a stake.
  const std::vector<std::pair<int32_t, std::pair<std::string, std::string>>> queues = {
      {32, {"Omaha", "$10 Jackpot"}}, {33, {"", "$0.50 Jackpot"}}, {99, {"", ""}}};
  for (const auto& [id, texts] : queues) {
    m_panel->SetQueue(id);
    EXPECT_EQ(Text("jpsngLotteryTextGameTypeInfo")->GetText(), texts.first) << id;
    EXPECT_EQ(Text("jpsngLotteryTextGameStakeInfo")->GetText(), texts.second) << id;
  }
  // The same id again keeps the texts, even when the queue has changed since.
  m_panel->SetQueue(31);
  Receive(R"({"tags": ["sngupdate", "rules"], "payLoad": {"sngid": 31, "rules": {"tournamentType": "JPSNG",
      "game": "Omaha", "buyIn": 900}}})");
  m_panel->SetQueue(31);
  EXPECT_EQ(Text("jpsngLotteryTextGameTypeInfo")->GetText(), "Hold'em");
  EXPECT_EQ(Text("jpsngLotteryTextGameStakeInfo")->GetText(), holdemStake);

  EXPECT_TRUE(m_panel->Show(false));
  EXPECT_FALSE(Visible("jpsngWaitingQueueText"));
  EXPECT_FALSE(Visible("jpsngLotteryGameTypeStakeInfo"));
  EXPECT_TRUE(IsBlack(PixelAt(LockedFrame(), 141, 500))) << "hidden";
}

TEST_F(CWaitingPanelTest, AnOrientationChangeHidesAndRestoresThePanel) {
  m_panel->SetStatusText("The tournament will start shortly");
  m_panel->SetQueue(32);
  m_panel->SetOrientation(2);
  EXPECT_TRUE(Text("jpsngWaitingQueueText")->GetText().empty()) << "nothing shown while hidden";
  ASSERT_TRUE(m_panel->Show(true));
  m_panel->SetOrientation(2);
  EXPECT_FALSE(Visible("jpsngWaitingQueueText"));
  EXPECT_FALSE(Visible("jpsngLotteryGameTypeStakeInfo"));
  EXPECT_TRUE(m_panel->IsShown());
  m_panel->Resize(2, m_stage.get());
  EXPECT_TRUE(Visible("jpsngWaitingQueueText"));
  EXPECT_EQ(Text("jpsngWaitingQueueText")->GetText(), "The tournament will start shortly");
  EXPECT_EQ(Text("jpsngLotteryTextGameTypeInfo")->GetText(), "Omaha");
  EXPECT_EQ(m_panel->OnMessage(nullptr, 514, CTndVariant()), -1) << "handles no message";
  auto unbuilt = m_factories.tridoraWaitingScreenLayoutUI();
  EXPECT_FALSE(unbuilt->Create(nullptr, m_definitions));
  EXPECT_FALSE(unbuilt->Show(true)) << "no stage";
}

}  // namespace
