#include "tndpokerlib/popups/notifications/poker_notifications_list_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/libvint/widgets/item_id_search.h"
#include "tests/tndpokerlib/popups/notifications/notifications_fixture.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/notifications/poker_notifications_list_popup_list_data_provider.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using testing::ToJson;

// 2023-11-14 22:13:20 UTC; the player's zone is an hour east.
constexpr const char* kInbox = R"([
  ["ticket", 103, [7, 7, 0], 0, {"ph": ["Sit & Go", "5.00 EUR"]}, 1700000000],
  ["promo", 102, [9, 9, 0], 1, {"ph": ["Double points week"]}, 1699990000],
  ["tournament", 101, [5, 5, 0], 0, {"ph": ["Sunday Major", "15"]}, 1699900000],
  ["sng", 100, [3, 3, 0], 0, {"ph": []}, 1699800000]])";

class NotificationsListPopupTest : public testing::CNotificationsTest {
 protected:
  void SetUp() override {
    CNotificationsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Inbox(kInbox));
    ASSERT_NO_FATAL_FAILURE(Identity("{}"));
    ASSERT_NO_FATAL_FAILURE(Connect());
    TndGetUserSettingsTable()->SetValue("timeZoneOffset", CTndVariant(60));
    m_root = AddLobbyObject("stageModalLandscape", "lobbyNotificationsListPopupArea");
    ASSERT_NE(m_root, nullptr);
    // Made once the container is installed: it looks its tables up when made.
    m_popup = std::make_shared<CTndPokerNotificationsListPopup>();
    m_popup->SetJuggler(&m_juggler);
    m_stage->Lock();
    ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared("lobbyNotificationsListPopup"), m_definitions));
    m_stage->Unlock();
    m_popup->GetDataProvider()->SetCreator(&m_creator);
    Layout();
  }
  void TearDown() override {
    m_popup.reset();
    CNotificationsTest::TearDown();
  }

  void Advance(int64_t ms) {
    m_stage->Lock();
    m_juggler.AdvanceTime(ms);
    m_stage->Unlock();
  }
  // Opens the popup and hands it the store's list update of the reply to its "getnotis".
  void Open() {
    const size_t updates = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED).size();
    ASSERT_TRUE(m_popup->Show(true));
    ASSERT_TRUE(WaitForStorePosts(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, updates + 1));
    m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, CTndVariant());
    Advance(200);
    ASSERT_TRUE(m_popup->IsShown());
    Layout();
  }
  std::string TextAt(const std::shared_ptr<libvint::CDisplayObject>& row, int32_t child) {
    auto* text = dynamic_cast<libvint::CTextField*>(row->GetChildAt(child).get());
    return text != nullptr ? std::string(text->GetText().c_str()) : "<none>";
  }
  // The number of "acknotis" the double has, once everything sent so far
  // reached it: a count request sent now arrives behind the popup's commands.
  size_t SettledAcks() {
    const size_t asked = Commands("getnotiscount", 0).Count();
    EXPECT_TRUE(TndSendGetNotisCount());
    EXPECT_GE(Commands("getnotiscount", static_cast<int>(asked) + 1).Count(), asked + 1);
    return Commands("acknotis", 0).Count();
  }
  libvint::CListView* List() const {
    return dynamic_cast<libvint::CListView*>(Named("lobbyNotificationsListPopupListView"));
  }
  // The list's click on row `position`, as the list view posts it.
  int32_t ClickRow(int32_t position) {
    m_stage->Lock();
    List()->SetSelection(position);
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
    return m_popup->OnMessage(List(), libvint::CListView::kMessageSelectedItemClicked, CTndVariant());
  }

  libvint::CJuggler m_juggler;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerNotificationsListPopup> m_popup;
};

// Opening asks the double for 20 notifications and acknowledges only the
// unread ones of the reply; the table was empty when the popup opened, so
// the opening itself sent no "acknotis" with an empty "nid". The store then
// asks for the counts, which the double answers with none unread.
TEST_F(NotificationsListPopupTest, OpeningRequestsTheListAndAcknowledgesOnlyTheUnread) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(ParamsOf(Commands("getnotis", 1), 0), R"({"amount":20})");
  const CTndVariant acks = Commands("acknotis", 1);
  EXPECT_EQ(ParamsOf(acks, 0), R"({"nid":[103,101,100]})");
  const CTndVariant counts = StorePost(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED, 1);
  EXPECT_EQ(ToJson(counts), R"({"totalMessages":4,"unreadMessages":0})");
  EXPECT_EQ(m_popup->GetDataProvider()->GetCount(), 4);
  EXPECT_EQ(m_popup->GetDataProvider()->GetItemId(2), 101);
  EXPECT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_OPEN_NOTIFICATIONS_POPUP));
  // A list update with nothing unread sends nothing: the counts asked for
  // after it reach the double behind anything the popup sent.
  ASSERT_NO_FATAL_FAILURE(Inbox(R"([["promo", 102, [9, 9, 0], 1, {"ph": []}, 1699990000]])"));
  const size_t updates = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED).size();
  ASSERT_TRUE(TndSendGetNotis(20));
  ASSERT_TRUE(WaitForStorePosts(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, updates + 1));
  const size_t settled = SettledAcks();
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, CTndVariant());
  EXPECT_EQ(SettledAcks(), settled);
}

// The provider answers a notification's row from the table's index of ids
// through every new inbox; the list's selected notification follows it to
// its new row.
TEST_F(NotificationsListPopupTest, TheRowOfANotificationIdFollowsEveryInbox) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ClickRow(2);
  struct SStep {
    const char* change;
    const char* inbox;
    int32_t selectedPosition;
  };
  const SStep steps[] = {
      {"one added in front", R"([["promo", 104, [9, 9, 0], 1, {"ph": []}, 1700000100],
          ["ticket", 103, [7, 7, 0], 1, {"ph": []}, 1700000000],
          ["promo", 102, [9, 9, 0], 1, {"ph": []}, 1699990000],
          ["tournament", 101, [5, 5, 0], 1, {"ph": []}, 1699900000]])",
       3},
      {"others removed", R"([["promo", 102, [9, 9, 0], 1, {"ph": []}, 1699990000],
          ["tournament", 101, [5, 5, 0], 1, {"ph": []}, 1699900000]])",
       1},
      {"moved", R"([["tournament", 101, [5, 5, 0], 1, {"ph": []}, 1699900000],
          ["promo", 102, [9, 9, 0], 1, {"ph": []}, 1699990000],
          ["sng", 100, [3, 3, 0], 1, {"ph": []}, 1699800000]])",
       0},
      {"a duplicated id", R"([["promo", 102, [9, 9, 0], 1, {"ph": []}, 1699990000],
          ["tournament", 101, [5, 5, 0], 1, {"ph": []}, 1699900000],
          ["sng", 100, [3, 3, 0], 1, {"ph": []}, 1699800000],
          ["tournament", 101, [5, 5, 0], 1, {"ph": []}, 1699900000]])",
       1},
  };
  auto provider = m_popup->GetDataProvider();
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.change);
    ASSERT_NO_FATAL_FAILURE(Inbox(step.inbox));
    const size_t updates = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED).size();
    ASSERT_TRUE(TndSendGetNotis(20));
    ASSERT_TRUE(WaitForStorePosts(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, updates + 1));
    m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, CTndVariant());
    Layout();
    m_stage->Lock();
    listtest::ExpectIndexMatchesRows(*provider, {0, 99, 100, 101, 102, 103, 104}, step.change);
    EXPECT_EQ(step.selectedPosition, List()->GetSelectedPosition());
    EXPECT_EQ(101, List()->GetSelectedItemId());
    m_stage->Unlock();
  }
}

// Rows: the language texts of subject and body with the placeholders, the
// date in the player's zone, the helper's icon, and the open indicator only
// on rows with a click action (also on a reused row that had one).
TEST_F(NotificationsListPopupTest, RowsShowTextsPlaceholdersDateIconAndIndicator) {
  ASSERT_NO_FATAL_FAILURE(Open());
  auto provider = m_popup->GetDataProvider();
  std::shared_ptr<libvint::CDisplayObject> ticket = provider->GetView(0, nullptr);
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(TextAt(ticket, 2), "A ticket for you");
  EXPECT_EQ(TextAt(ticket, 3), "You received a Sit & Go ticket for 5.00 EUR.");
  EXPECT_EQ(TextAt(ticket, 4), "14 Nov, 23:13");
  EXPECT_FALSE(ticket->GetChildAt(5)->IsVisible()) << "no click action for subject 7";
  EXPECT_FALSE(ticket->GetTag().HasKey("notisAction"));
  std::shared_ptr<libvint::CDisplayObject> promo = provider->GetView(1, nullptr);
  EXPECT_EQ(TextAt(promo, 3), "Double points week is running this week.");
  EXPECT_TRUE(promo->GetChildAt(5)->IsVisible());
  CTndVariant* action = nullptr;
  ASSERT_TRUE(promo->GetTag().TryGet("notisAction", &action));
  EXPECT_EQ(ToJson(*action), R"({"postMsg":110255})");
  // The promotion row reused for the ticket loses its action and indicator.
  provider->GetView(0, promo);
  EXPECT_FALSE(promo->GetTag().HasKey("notisAction"));
  EXPECT_FALSE(promo->GetChildAt(5)->IsVisible());
  EXPECT_EQ(TextAt(promo, 2), "A ticket for you");
  EXPECT_EQ(provider->GetView(4, nullptr), nullptr) << "past the end";
  EXPECT_EQ(provider->GetView(-1, nullptr), nullptr);
}

// A row whose action is allowed posts it and slides the popup out; one the
// configuration maps to a message off the allow-list is dropped (the popup
// still closes, as for an action without a message); a row without an
// action keeps it open. (Test windows are not the engine's, so broadcasts
// reach none of them: the broadcast row is seen closing the popup only.)
TEST_F(NotificationsListPopupTest, RowActionsPostOnlyAllowedMessages) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(ClickRow(0), 0);
  EXPECT_FALSE(m_popup->IsSliding()) << "the ticket has no action";
  EXPECT_EQ(ClickRow(1), 0);
  EXPECT_TRUE(m_popup->IsSliding()) << "the promotion's action closes the popup";
  Advance(200);
  EXPECT_FALSE(m_popup->IsShown());
  ASSERT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM));
  ASSERT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_CLOSE_LOBBY_POPUP));
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(ClickRow(3), 0);
  Advance(200);
  EXPECT_FALSE(m_popup->IsShown());
  ASSERT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_CLOSE_LOBBY_POPUP, 2));
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(ClickRow(2), 0);
  Advance(200);
  EXPECT_FALSE(m_popup->IsShown()) << "the tournament's broadcast closes it too";
  // The window delivers in order: the refused post would have come before this.
  ASSERT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_CLOSE_LOBBY_POPUP, 3));
  for (const auto& message : m_recorder->Messages()) EXPECT_NE(message.id, 111271u) << "off the allow-list";
}

// The slide's states: a header click while sliding in does nothing, one when
// shown closes; list updates while hidden are ignored; a disconnection
// closes; with "requestServerList" off nothing is requested but the unread
// are still acknowledged.
TEST_F(NotificationsListPopupTest, SlideStatesUpdatesAndDisconnection) {
  ASSERT_TRUE(m_popup->Show(true));
  ASSERT_TRUE(WaitForStorePosts(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, 1))
      << "the opening's list arrived, unread and all";
  libvint::CDisplayObject* header = Named("lobbyNotificationsListPopupHeaderContainer");
  EXPECT_EQ(m_popup->OnMessage(header, 514, CTndVariant()), -1) << "still sliding in";
  EXPECT_FALSE(m_popup->Show(false)) << "not shown yet";
  Advance(100);
  EXPECT_LT(Named("lobbyNotificationsListPopup")->GetLayoutParams()->m_topMargin, 0);
  Advance(100);
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_EQ(Named("lobbyNotificationsListPopup")->GetLayoutParams()->m_topMargin, 0);
  EXPECT_TRUE(m_popup->ContainsObject(header));
  EXPECT_EQ(m_popup->OnMessage(header, 514, CTndVariant()), 0);
  Advance(200);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(Named("lobbyNotificationsListPopup")->IsVisible());
  // (The opening itself acknowledged only when the reply beat it to the table.)
  const size_t acks = SettledAcks();
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, CTndVariant());
  EXPECT_EQ(SettledAcks(), acks) << "an update while hidden is ignored, though three are unread";
  ASSERT_NO_FATAL_FAILURE(Open());
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(List()->GetDataProvider(), nullptr);
  Advance(200);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_CLOSE_LOBBY_POPUP, 2));

  auto quiet = std::make_shared<CTndPokerNotificationsListPopup>();
  quiet->SetJuggler(&m_juggler);
  Named("lobbyNotificationsListPopup")->GetTag().SetKey("requestServerList", false);
  m_stage->Lock();
  ASSERT_TRUE(quiet->Create(m_stage->FindObjectByNameShared("lobbyNotificationsListPopup"), m_definitions));
  m_stage->Unlock();
  const size_t requests = Commands("getnotis", 0).Count();
  ASSERT_NO_FATAL_FAILURE(Inbox(R"([["ticket", 200, [7, 7, 0], 0, {"ph": []}, 1700000000]])"));
  const size_t updates = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED).size();
  ASSERT_TRUE(TndSendGetNotis(5));
  ASSERT_TRUE(WaitForStorePosts(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, updates + 1));
  const size_t before = SettledAcks();
  ASSERT_TRUE(quiet->Show(true));
  EXPECT_EQ(ParamsOf(Commands("acknotis", static_cast<int>(before) + 1), before), R"({"nid":[200]})");
  EXPECT_EQ(Commands("getnotis", 0).Count(), requests + 1) << "only the test's own request";
}

// The lobby's window removes the popup's stage while it is open: the list
// update and the disconnection that come later leave the popup alone (no
// acknowledgement, no slide out).
TEST_F(NotificationsListPopupTest, BroadcastsAfterTheStageIsDestroyedLeaveItAlone) {
  auto* lobby = dynamic_cast<libvint::CStage*>(m_window.CreateStage());
  ASSERT_NE(lobby, nullptr);
  lobby->SetSize(800, 600);
  CTndVariant* records = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("stageModalLandscape", &records));
  const CTndVariant* record = FindRecord(*records, "lobbyNotificationsListPopupArea");
  ASSERT_NE(record, nullptr);
  auto popup = std::make_shared<CTndPokerNotificationsListPopup>();
  popup->SetJuggler(&m_juggler);
  {
    const CTndStageLock lock(lobby);
    lobby->AddChild(m_creator.CreateFromDefinition(*record));
    ASSERT_TRUE(popup->Create(lobby->FindObjectByNameShared("lobbyNotificationsListPopup"), m_definitions));
  }
  popup->GetDataProvider()->SetCreator(&m_creator);
  const size_t updates = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED).size();
  ASSERT_TRUE(popup->Show(true));
  ASSERT_TRUE(WaitForStorePosts(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, updates + 1));
  Advance(200);
  ASSERT_TRUE(popup->IsShown());
  const size_t acks = SettledAcks();
  m_window.RemoveStage(lobby);
  popup->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED, CTndVariant());
  popup->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  Advance(200);
  EXPECT_TRUE(popup->IsShown()) << "no slide out on a destroyed stage";
  EXPECT_FALSE(popup->Show(false));
  EXPECT_EQ(SettledAcks(), acks) << "three are unread, none acknowledged";
  popup.reset();
}

// An orientation change in the middle of the slide in ends it at once: the
// popup ends shown, posts 110235, and comes back on the new stage shown.
TEST_F(NotificationsListPopupTest, AnOrientationChangeCompletesTheSlide) {
  ASSERT_TRUE(m_popup->Show(true));
  Advance(50);
  m_popup->SetOrientation(2);
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_FALSE(m_popup->IsSliding());
  EXPECT_FALSE(Named("lobbyNotificationsListPopup")->IsVisible());
  EXPECT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_OPEN_NOTIFICATIONS_POPUP));
  m_popup->Resize(2, m_stage);
  EXPECT_TRUE(Named("lobbyNotificationsListPopup")->IsVisible());
  EXPECT_EQ(Named("lobbyNotificationsListPopup")->GetLayoutParams()->m_topMargin, 0);
  EXPECT_EQ(List()->GetDataProvider(), m_popup->GetDataProvider());
}

// Create refuses roots and definitions it cannot work with.
TEST_F(NotificationsListPopupTest, CreateRefusesIncompleteDefinitions) {
  auto popup = std::make_shared<CTndPokerNotificationsListPopup>();
  const auto root = m_stage->FindObjectByNameShared("lobbyNotificationsListPopup");
  EXPECT_FALSE(popup->Create(nullptr, m_definitions));
  EXPECT_FALSE(popup->Create(root, CTndVariant()));
  EXPECT_FALSE(popup->Create(root, ParseJson(R"({"other": 1})"))) << "no landscape row";
  EXPECT_FALSE(popup->Create(root, ParseJson(R"({"lobbyNotificationsListItemObjectLandscape": {"type": "image"},
                                                 "lobbyNotificationsListItemObjectPortrait": 3})")))
      << "a portrait row that is no map";
  Named("lobbyNotificationsListPopup")->GetTag().GetMapPtr()->erase(TTndString<char>("itemsDefPrefix"));
  EXPECT_FALSE(popup->Create(root, m_definitions));
  EXPECT_FALSE(popup->Show(true));
}

}  // namespace
}  // namespace tndpokerlib
