#include "tndpokerlib/table/actions/poker_table_manual_time_bank_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerTableManualTimeBankButton;
using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;

// The asset set's shape of the button: a root with per-layout records in
// its tag, the button with its picture, the badge and the countdown text.
constexpr const char* kButton =
    "{type: \"framelayout\", name: \"manualTimebankContainer\", visible: false, tag: {\"6p2c\": {layout_marginLeft: "
    "11}, \"6p\": {layout_marginLeft: 22}, \"2c\": {layout_marginLeft: 33}, \"9p\": {layout_marginLeft: 44}, \"4c\": "
    "{layout_marginLeft: 55}}, children: [{type: \"quad\", name: \"manualTimebankContainerButton\", layout_width: 80, "
    "layout_height: 40}, {type: \"quad\", name: \"manualTimebankContainerButtonImage\", layout_width: 80, "
    "layout_height: 40}, {type: \"quad\", name: \"manualTimebankContainerTimerBadge\", visible: false, "
    "layout_width: 16, layout_height: 16}, {type: \"text\", name: \"manualTimebankContainerTimerText\", "
    "visible: false, layout_width: 60, layout_height: 20}]}";

class CManualTimeBankButtonTest : public chrometest::CChromeTest {
 protected:
  void SetUp() override {
    chrometest::CChromeTest::SetUp();
    if (HasFatalFailure()) return;
    m_root = Place<libvint::CDisplayObject>(kButton, 600, 500, 180, 60);
    ASSERT_TRUE(m_root);
    m_button = std::make_shared<CTndPokerTableManualTimeBankButton>(&m_chrome);
    m_button->SetJuggler(&m_juggler);
    ASSERT_TRUE(m_button->Create(m_root, CTndVariant()));
    ASSERT_TRUE(m_chrome.Apply(GameState("init", Compact(6))));
    Posted();
  }
  void SetAutomatic(bool on) { m_store.settings.SetValue("automaticTimebank", CTndVariant(on)); }
  // The hero's turn of `seconds`, starting now.
  void HeroTurn(int32_t seconds) {
    ASSERT_TRUE(m_chrome.Apply(GameState("pturn", Compact(6), "\"d\":[0," + std::to_string(seconds) + ",0]")));
  }
  // Moves the fake clock on in steps of `stepMs`, delivering each timer
  // message from the object whose timer runs, as the window would.
  int32_t Tick(int64_t ms, int64_t stepMs = 100) {
    int32_t ticks = 0;
    for (int64_t done = 0; done < ms; done += stepMs) {
      libvint::CDisplayObject* root = m_button->GetRoot();
      libvint::CDisplayObject* text = m_button->GetTimerText();
      libvint::CDisplayObject* sender = root->GetTimerInterval() > 0 ? root : text;
      m_nowNs += stepMs * 1000000;
      m_stage->AdvanceTime(stepMs);
      for (const auto& message : Posted()) {
        if (message.id != platform::kMsgTimer) continue;
        ++ticks;
        EXPECT_EQ(m_button->OnMessage(sender, platform::kMsgTimer, CTndVariant()), 0);
      }
    }
    return ticks;
  }
  std::vector<std::string> Commands() const {
    std::vector<std::string> actions;
    for (const auto& sent : Sent()) actions.push_back(ActionOf(sent));
    return actions;
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerTableManualTimeBankButton> m_button;
};

TEST_F(CManualTimeBankButtonTest, AutomaticTimeBankSendsManualtbOnTheFirstTickAtOrBelow1200ms) {
  SetAutomatic(true);
  HeroTurn(2);
  m_nowNs += 500 * 1000000;  // 1500 ms of the turn left when the button shows.
  ASSERT_TRUE(m_button->Show(true));
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(m_root->GetTimerInterval(), 200) << "armed, not fired: more than 1200 ms left";
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Tick(200), 1);
  EXPECT_TRUE(Commands().empty()) << "1300 ms left";
  EXPECT_EQ(Tick(100), 0);
  EXPECT_EQ(Tick(100), 1) << "1100 ms left: the tick fires the request";
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ActionOf(sent[0]), "manualtb");
  EXPECT_EQ(sent[0].address, tndpokerlib::testing::kHandJid);
  EXPECT_EQ(Param(sent[0].params, "hid").ToUInt64(), 77u);
  EXPECT_EQ(Param(sent[0].params, "aid").ToInt32(), m_chrome.GetDataTableState()->GetActionId());
  EXPECT_FALSE(m_button->GetButton()->IsEnabled()) << "one request per showing";
  EXPECT_EQ(m_root->GetTimerInterval(), 0) << "the request stops the check";
  EXPECT_EQ(Tick(1000), 0);
  EXPECT_EQ(Commands().size(), 1u);
}

// When the check is armed with this much of the turn left (negative: over).
TEST_F(CManualTimeBankButtonTest, TheCheckFiresAtOnceInsideTheWindowAndNeverOnceTheTurnIsLongOver) {
  struct SCase {
    int64_t leftMs;
    bool automatic;
    size_t sent;
    int32_t timerMs;
  };
  const SCase cases[] = {
      {1100, true, 1, 0},  {1200, true, 1, 0},  {1201, true, 0, 200}, {-999, true, 1, 0},
      {-1000, true, 0, 0}, {-2500, true, 0, 0}, {1100, false, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.leftMs);
    SetAutomatic(c.automatic);
    const size_t before = Sent().size();
    HeroTurn(5);
    m_nowNs += (5000 - c.leftMs) * 1000000;
    ASSERT_TRUE(m_button->Show(true));
    EXPECT_EQ(Sent().size() - before, c.sent);
    EXPECT_EQ(m_root->GetTimerInterval(), c.timerMs);
    m_button->Show(false);
    m_button->OnHideFinished(CTndVariant());
  }
}

TEST_F(CManualTimeBankButtonTest, TheSettingStopsAndReArmsTheCheckAndAnAbsentSettingIsOff) {
  HeroTurn(10);
  ASSERT_TRUE(m_button->Show(true));
  EXPECT_EQ(m_root->GetTimerInterval(), 0) << "no setting: off";
  SetAutomatic(true);
  CTndVariant on;
  on.SetKey("automaticTimebank", true);
  EXPECT_EQ(m_button->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, on), -1)
      << "a broadcast for every view";
  EXPECT_EQ(m_root->GetTimerInterval(), 200);
  SetAutomatic(false);
  CTndVariant off;
  off.SetKey("automaticTimebank", false);
  m_button->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, off);
  EXPECT_EQ(m_root->GetTimerInterval(), 0);
  EXPECT_EQ(Tick(10000, 500), 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(CManualTimeBankButtonTest, AClickSendsTheRequestAndAFailedSendLeavesTheButtonEnabled) {
  HeroTurn(10);
  ASSERT_TRUE(m_button->Show(true));
  EXPECT_EQ(m_button->OnMessage(m_button->GetButtonImage(), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_EQ(Commands(), std::vector<std::string>{"manualtb"});
  EXPECT_FALSE(m_button->GetButton()->IsEnabled());
  m_button->Show(false);
  m_button->OnHideFinished(CTndVariant());
  ASSERT_TRUE(m_button->Show(true));
  EXPECT_TRUE(m_button->GetButton()->IsEnabled()) << "enabled again by the next showing";
  m_master->Close();
  m_master->SetState(0);
  EXPECT_EQ(m_button->OnMessage(m_button->GetButton(), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_TRUE(m_button->GetButton()->IsEnabled()) << "nothing went out: the player may press again";
  EXPECT_EQ(m_button->OnMessage(m_root.get(), platform::kMsgLeftButtonUp, CTndVariant()), -1) << "not the button";
}

TEST_F(CManualTimeBankButtonTest, ATimeBankShowsTheBadgeAndCountsDownUntilItRunsOut) {
  m_button->SetTimeBankSeconds(30);
  EXPECT_TRUE(m_button->IsShown());
  EXPECT_FLOAT_EQ(m_button->GetButtonImage()->GetAlpha(), 0.0f) << "the picture pops in";
  EXPECT_FLOAT_EQ(m_button->GetButtonImage()->GetScaleX(), 0.5f);
  m_juggler.AdvanceTime(300);
  EXPECT_FLOAT_EQ(m_button->GetButtonImage()->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(m_button->GetButtonImage()->GetScaleX(), 1.0f);
  EXPECT_TRUE(m_button->GetBadge()->IsVisible());
  EXPECT_TRUE(m_button->GetTimerText()->IsVisible());
  EXPECT_EQ(m_button->GetTimerText()->GetText(), tndpokerlib::TndFormatDuration(30, false, true));
  EXPECT_EQ(m_button->GetTimerText()->GetTimerInterval(), 500);
  EXPECT_EQ(m_root->GetTimerInterval(), 0) << "no automatic check while a time bank runs";
  Tick(10000, 500);
  EXPECT_EQ(m_button->GetTimerText()->GetText(), tndpokerlib::TndFormatDuration(20, false, true));
  Tick(20000, 500);
  EXPECT_FALSE(m_button->GetBadge()->IsVisible());
  EXPECT_FALSE(m_button->GetTimerText()->IsVisible());
  EXPECT_EQ(m_button->GetTimerText()->GetTimerInterval(), 0);
  EXPECT_EQ(m_button->GetTimeBankSeconds(), 0);
  EXPECT_TRUE(m_button->IsShown()) << "the button itself stays";
  m_button->SetTimeBankSeconds(0);
  EXPECT_TRUE(m_button->IsShown()) << "shown until the fade ends";
  m_juggler.AdvanceTime(200);
  EXPECT_TRUE(m_button->IsShown());
  EXPECT_LT(m_button->GetButtonImage()->GetAlpha(), 1.0f) << "fading";
  m_juggler.AdvanceTime(150);
  EXPECT_FALSE(m_button->IsShown());
  EXPECT_FALSE(m_root->IsVisible());
}

// The table closed while the button fades out: the window destroys the
// stage, and the fade's end leaves the button as it was.
TEST_F(CManualTimeBankButtonTest, AFadeEndingAfterTheStageIsDestroyedLeavesItAlone) {
  auto table = std::make_shared<libvint::CStage>(Window(0).Get());
  table->SetSize(800, 600);
  const std::shared_ptr<libvint::CDisplayObject> root = Creator().CreateFromDefinition(seatstest::Def(kButton));
  ASSERT_TRUE(root);
  table->AddChild(root);
  auto button = std::make_shared<CTndPokerTableManualTimeBankButton>(&m_chrome);
  button->SetJuggler(&m_juggler);
  ASSERT_TRUE(button->Create(root, CTndVariant()));
  button->SetTimeBankSeconds(30);
  m_juggler.AdvanceTime(300);
  button->SetTimeBankSeconds(0);
  ASSERT_TRUE(button->IsShown()) << "fading";
  table.reset();
  m_juggler.AdvanceTime(200);
  m_juggler.AdvanceTime(200);
  EXPECT_TRUE(button->IsShown()) << "nothing applied on a destroyed stage";
  EXPECT_TRUE(root->IsVisible());
  button.reset();
}

TEST_F(CManualTimeBankButtonTest, HidingDuringAnOrientationChangeOnlyStopsTheCheckAndResizeShowsItAgain) {
  SetAutomatic(true);
  HeroTurn(10);
  ASSERT_TRUE(m_button->Show(true));
  m_button->SetOrientation(1);
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_TRUE(m_button->Show(false));
  EXPECT_TRUE(m_button->IsShown()) << "stays marked shown";
  EXPECT_EQ(m_root->GetTimerInterval(), 0);
  m_button->Resize(2, m_stage.get());
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_FLOAT_EQ(m_button->GetButtonImage()->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(m_button->GetButtonImage()->GetScaleX(), 1.0f);
  EXPECT_EQ(m_root->GetTimerInterval(), 200) << "the check re-armed";
}

TEST_F(CManualTimeBankButtonTest, LayoutKeysAreTriedSeatsAndCardsThenSeatsThenCards) {
  struct SCase {
    int32_t holeCards;
    int32_t seats;
    int32_t margin;
  };
  const SCase cases[] = {{2, 6, 11}, {4, 6, 22}, {2, 9, 44}, {2, 2, 33}, {4, 3, 55}, {5, 3, 99}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.seats) + "p" + std::to_string(c.holeCards) + "c");
    m_root->SetProperty("layout_marginLeft", CTndVariant(99));
    m_button->ApplyLayout(c.holeCards, c.seats);
    EXPECT_EQ(m_root->GetLayoutParams()->m_leftMargin, c.margin);
  }
}

}  // namespace
