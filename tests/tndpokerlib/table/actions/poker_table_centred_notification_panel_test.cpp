#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"

namespace {

using tndpokerlib::CTndPokerTableCentredNotificationPanel;

class CCentredPanelTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_root = Place<libvint::CDisplayObject>(
        "{type: \"framelayout\", name: \"tableCentredNotificationPanel\", children: [{type: \"text\", name: "
        "\"tableCentredNotificationPanelTextMessage\"}, {type: \"text\", name: "
        "\"tableCentredNotificationPanelTextProgress\"}]}",
        200, 250, 400, 100);
    ASSERT_TRUE(m_panel.Create(m_root, CTndVariant()));
    Posted();
  }
  // Moves the fake clock on and lets the stage step its timers; the timer
  // messages posted go to the panel as the window would deliver them.
  int32_t Tick(int64_t ms) {
    m_nowNs += ms * 1000000;
    m_stage->AdvanceTime(ms);
    int32_t ticks = 0;
    for (const auto& message : Posted()) {
      if (message.id != platform::kMsgTimer) continue;
      ++ticks;
      EXPECT_EQ(m_panel.OnMessage(m_panel.GetProgressText(), platform::kMsgTimer, CTndVariant()), 0);
    }
    return ticks;
  }
  std::string Dots() const { return m_panel.GetProgressText()->GetText(); }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  CTndPokerTableCentredNotificationPanel m_panel;
};

TEST_F(CCentredPanelTest, DotsGrowOneToThreeOnTheFakeClock) {
  EXPECT_FALSE(m_root->IsVisible()) << "hidden until a message";
  EXPECT_FALSE(m_panel.Show(true)) << "showing goes through ShowMessage only";
  m_panel.ShowMessage("Seated when the hand ends");
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(m_panel.GetMessageText()->GetText(), "Seated when the hand ends");
  EXPECT_EQ(Tick(200), 0);
  EXPECT_EQ(Tick(60), 1) << "the first step after 250 ms";
  EXPECT_EQ(Dots(), ".");
  const std::vector<std::string> expected = {"..", "...", ".", ".."};
  for (const std::string& dots : expected) {
    EXPECT_EQ(Tick(900), 0);
    EXPECT_EQ(Tick(110), 1) << "then one a second";
    EXPECT_EQ(Dots(), dots);
  }
  // The same text again changes nothing: the timer runs on undisturbed.
  m_panel.ShowMessage("Seated when the hand ends");
  EXPECT_EQ(Tick(1000), 1);
  EXPECT_EQ(Dots(), "...");
  EXPECT_EQ(m_panel.OnMessage(m_root.get(), platform::kMsgTimer, CTndVariant()), -1) << "another sender's timer";
  // Hidden, the text is forgotten, so the same text shows again.
  EXPECT_TRUE(m_panel.Show(false));
  EXPECT_FALSE(m_panel.Show(false));
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_EQ(Tick(2000), 0) << "the timer stopped";
  m_panel.ShowMessage("Seated when the hand ends");
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(Tick(260), 1);
  EXPECT_EQ(Dots(), ".") << "three dots start again at one";
}

TEST_F(CCentredPanelTest, AnOrientationChangeKeepsTheTextForTheNextStage) {
  m_panel.ShowMessage("The tournament starts shortly");
  m_panel.SetOrientation(2);
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_TRUE(m_panel.IsShown());
  m_panel.Resize(2, m_stage.get());
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(m_panel.GetMessageText()->GetText(), "The tournament starts shortly");
  CTndPokerTableCentredNotificationPanel unbuilt;
  unbuilt.ShowMessage("x");
  EXPECT_FALSE(unbuilt.IsShown()) << "nothing before Create";
}

}  // namespace
