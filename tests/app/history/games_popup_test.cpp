#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/history/history_view_filter_games_popup.h"
#include "tests/app/history/history_page_fixture.h"
#include "tests/app/history/history_popups_fixture.h"
#include "tndpokerlib/shell/one_touch_close_ui_layer.h"

namespace historytest {
namespace {

constexpr const char* kGamesPopup = "historyViewFilterGamesPopup";

// The popup on the hand-history tab's layout of the asset set, as the tab
// makes it.
class GamesPopupTest : public CHistoryPopupsTest {
 protected:
  void SetUp() override {
    CHistoryPopupsTest::SetUp();
    if (HasFatalFailure()) return;
    m_tab = Creator().CreateFromDefinition(*m_definitions.GetOrAdd("historyHandsTabLandscape"));
    ASSERT_NE(m_tab, nullptr);
    Named("historySubPageContainer")->AddChild(m_tab);
    Lay();
    m_popup = std::make_shared<CHistoryViewFilterGamesPopup>();
    m_popup->SetParentObject(m_tab);
    ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameUnderShared(kGamesPopup, m_tab.get()), m_definitions));
  }
  void TearDown() override {
    m_popup.reset();
    CHistoryPopupsTest::TearDown();
  }
  libvint::CDisplayObject* Button(int32_t index) const {
    return Named(kGamesPopup + std::string("ButtonGame") + std::to_string(index));
  }
  std::string Label(int32_t index) const { return TextOf(Button(index)->GetChildAt(0).get()); }

  std::shared_ptr<libvint::CDisplayObject> m_tab;
  std::shared_ptr<CHistoryViewFilterGamesPopup> m_popup;
};

// Labels "B" (index 1) and "A" (index 2) show in label order after the
// every-buy-in button; the selection is coloured; a press posts the label's
// index, closes the popup and leaves the message to the tab (-1).
TEST_F(GamesPopupTest, LabelsInLabelOrderAndAPressPostsTheLabelsIndex) {
  m_popup->SetBuyIns({{"B", 1}, {"A", 2}});
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(Label(0), "All buy-ins");
  EXPECT_EQ(Label(1), "A");
  EXPECT_EQ(Label(2), "B");
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(Button(i)->IsVisible()) << i;
  for (int32_t i = 3; i < 8; ++i) EXPECT_FALSE(Button(i)->IsVisible()) << i;
  EXPECT_EQ(Button(0)->GetColor(), kFilterButtonSelected);
  EXPECT_EQ(Button(1)->GetColor(), kFilterButtonNormal);
  Posted();

  EXPECT_EQ(m_popup->OnMessage(Button(1), platform::kMsgLeftButtonUp, CTndVariant()), -1);
  const std::vector<CSenderQueue::SMessage> posted = Posted();
  ASSERT_EQ(Ids(posted),
            (std::vector<uint32_t>{GM_TNDPOKER_HISTORY_GAMES_FILTER_SELECTED, GM_TNDPOKER_HISTORY_GAMES_POPUP_HIDDEN}));
  EXPECT_EQ(posted[0].data.ToInt32(), 2);
  EXPECT_EQ(m_popup->GetSelectedIndex(), 2);
  EXPECT_EQ(m_popup->GetSelectedLabel(), "A");
  EXPECT_FALSE(Named(kGamesPopup)->IsVisible());

  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(Button(0)->GetColor(), kFilterButtonNormal);
  EXPECT_EQ(Button(1)->GetColor(), kFilterButtonSelected);
  EXPECT_EQ(m_popup->OnMessage(Button(0), platform::kMsgLeftButtonUp, CTndVariant()), -1);
  EXPECT_EQ(m_popup->GetSelectedIndex(), 0) << "every buy-in";
  EXPECT_EQ(m_popup->GetSelectedLabel(), "");

  ASSERT_TRUE(m_popup->Show(true));
  tndpokerlib::CTndOneTouchCloseUILayer layer;
  ASSERT_TRUE(layer.AddItem(m_popup));
  layer.OnTouchMessage(Button(2), tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage, CTndVariant());
  EXPECT_TRUE(m_popup->IsShown());
  layer.OnTouchMessage(Button(5), tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage, CTndVariant());
  EXPECT_FALSE(m_popup->IsShown()) << "a hidden button is outside";
}

class GamesPopupOnTheTabTest : public CHistoryPageTest {};

// The buy-in filter of the tab opens the popup with the day's labels; the
// choice the popup posts filters the rows to that buy-in, and a new table
// type lists every buy-in again.
TEST_F(GamesPopupOnTheTabTest, TheChosenBuyInFiltersTheRows) {
  ASSERT_NO_FATAL_FAILURE(ShowListed());
  EXPECT_EQ(Click("historyHandsTabFilterBuyIn"), 0);
  const std::shared_ptr<CHistoryViewFilterGamesPopup> popup = Tab()->GetGamesPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_TRUE(Visible("historyViewFilterGamesPopup"));
  auto* second = Named("historyViewFilterGamesPopupButtonGame2");
  ASSERT_NE(second, nullptr);
  auto* label = dynamic_cast<libvint::CTextField*>(second->GetChildAt(0).get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(std::string(label->GetText().c_str()), "1/2");
  // The window would deliver the release to the tab, which hands it to the popup first.
  EXPECT_EQ(Send(second, platform::kMsgLeftButtonUp), -1);
  EXPECT_FALSE(popup->IsShown());
  const int32_t chosen = popup->GetSelectedIndex();
  ASSERT_GT(chosen, 0);
  // The popup's post, as the window delivers it.
  EXPECT_EQ(Send(Named("historyViewFilterGamesPopup"), GM_TNDPOKER_HISTORY_GAMES_FILTER_SELECTED, CTndVariant(chosen)),
            0);
  // Today's listing is refreshed first; the rows of that buy-in follow its reply.
  EXPECT_TRUE(tndpokerlib::testing::WaitUntil([this] { return Tab()->GetHandsProvider()->GetShownRowCount() == 2; }))
      << "hands 1008 and 1006 of 1/2, not " << Tab()->GetHandsProvider()->GetShownRowCount();
}

// Out of the lobby's close layer, the popup closes on a press anywhere but
// on itself and on Esc; a press on the buy-in filter while it shows closes it
// for good (its release does not open it again), the next click opens it.
TEST_F(GamesPopupOnTheTabTest, APressElsewhereOrEscClosesItAndTheFilterTogglesIt) {
  ASSERT_NO_FATAL_FAILURE(ShowListed());
  const auto press = [this](const char* name) { return Send(Named(name), platform::kMsgLeftButtonDown); };
  ASSERT_EQ(Click("historyHandsTabFilterBuyIn"), 0);
  const std::shared_ptr<CHistoryViewFilterGamesPopup> popup = Tab()->GetGamesPopup();
  ASSERT_NE(popup, nullptr);
  press("historyViewFilterGamesPopupButtonGame1");
  EXPECT_TRUE(popup->IsShown()) << "a press on its own button";
  press("historyHandsTabHandsList");
  EXPECT_FALSE(popup->IsShown()) << "a press on the list";

  ASSERT_EQ(Click("historyHandsTabFilterBuyIn"), 0);
  ASSERT_TRUE(popup->IsShown());
  CTndVariant escape;
  escape.SetKey("key", 27);
  Send(nullptr, platform::kMsgKeyDown, escape);
  EXPECT_FALSE(popup->IsShown()) << "Esc";

  ASSERT_EQ(Click("historyHandsTabFilterBuyIn"), 0);
  ASSERT_TRUE(popup->IsShown());
  press("historyHandsTabFilterBuyIn");
  EXPECT_EQ(Click("historyHandsTabFilterBuyIn"), 0);
  EXPECT_FALSE(popup->IsShown()) << "the filter's press and release close it";
  EXPECT_EQ(Click("historyHandsTabFilterBuyIn"), 0);
  EXPECT_TRUE(popup->IsShown()) << "and its next click opens it";
}

}  // namespace
}  // namespace historytest
