#include "tndpokerlib/popups/notifications/poker_notifications_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/tndpokerlib/popups/notifications/notifications_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

constexpr uint32_t kNormal = 4290624957u;    // the lobby's grey
constexpr uint32_t kSelected = 4294951175u;  // the lobby's gold

class NotificationsButtonTest : public testing::CNotificationsTest {
 protected:
  void SetUp() override {
    CNotificationsTest::SetUp();
    ASSERT_NE(AddLobbyObject("layout", "lobbyOpenNotificationsListPopupButton"), nullptr);
    m_button = std::make_shared<CTndPokerNotificationsButton>();
    ASSERT_TRUE(
        m_button->Create(m_stage->FindObjectByNameShared("lobbyOpenNotificationsListPopupButton"), CTndVariant()));
  }
  libvint::CDisplayObject* Button() const { return Named("lobbyOpenNotificationsListPopupButton"); }
  libvint::CDisplayObject* Image() const { return Named("lobbyOpenNotificationsListPopupButtonImage"); }
  // Asks the double for the counts and hands the button the store's n-th answer.
  void ForwardCounts(size_t nth) {
    ASSERT_TRUE(TndSendGetNotisCount());
    m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED,
                        StorePost(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED, nth));
  }

  std::shared_ptr<CTndPokerNotificationsButton> m_button;
};

// The double's count reply with unread notifications highlights the button;
// once they are acknowledged, the next reply (0 unread) clears it.
TEST_F(NotificationsButtonTest, TheCountReplyHighlightsAndALaterZeroClears) {
  ASSERT_NO_FATAL_FAILURE(Inbox(R"([["ticket", 7, [7, 7, 0], 0, {"ph": []}, 1700000000],
                                    ["promo", 6, [9, 9, 0], 0, {"ph": []}, 1700000000]])"));
  ASSERT_NO_FATAL_FAILURE(Identity("{}"));
  ASSERT_NO_FATAL_FAILURE(Connect());
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  EXPECT_TRUE(Button()->IsVisible());
  ASSERT_NO_FATAL_FAILURE(ForwardCounts(1));
  EXPECT_TRUE(m_button->IsHighlighted());
  EXPECT_EQ(Image()->GetColor(), kSelected);
  CTndVariant ids;
  ids.PushBack(7);
  ids.PushBack(6);
  ASSERT_TRUE(TndSendAckNotis(ids));
  // The store asks for the counts after the acknowledgement's reply.
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED,
                      StorePost(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED, 2));
  EXPECT_FALSE(m_button->IsHighlighted());
  EXPECT_EQ(Image()->GetColor(), kNormal);
}

// What 108710 carries, and what the highlight becomes.
TEST_F(NotificationsButtonTest, UnreadCountsAsTheyCome) {
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  const struct {
    const char* data;
    bool highlighted;
  } cases[] = {
      {R"({"unreadMessages": 3})", true},    {R"({"unreadMessages": 0})", false}, {R"({"unreadMessages": 2})", true},
      {R"({"totalMessages": 4})", false},    {R"({"unreadMessages": 1})", true},  {R"([1, 2])", false},
      {R"({"unreadMessages": "x"})", false},
  };
  for (const auto& c : cases) {
    m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED, ParseJson(c.data));
    EXPECT_EQ(m_button->IsHighlighted(), c.highlighted) << c.data;
    EXPECT_EQ(Image()->GetColor(), c.highlighted ? kSelected : kNormal) << c.data;
  }
}

// Only a press on the button object itself opens the list; a press on its
// image, a release, or any press while hidden do not.
TEST_F(NotificationsButtonTest, APressOnTheButtonObjectOpensTheList) {
  EXPECT_EQ(m_button->OnMessage(Button(), 513, CTndVariant()), -1) << "hidden";
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  EXPECT_EQ(m_button->OnMessage(Image(), 513, CTndVariant()), -1);
  EXPECT_EQ(m_button->OnMessage(Button(), 514, CTndVariant()), -1);
  EXPECT_EQ(m_button->OnMessage(Button(), 513, CTndVariant()), 0);
  ASSERT_TRUE(WaitForPosted(VRM_TNDPOKERLIB_SHOW_NOTIFICATIONS_LIST));
  const std::vector<uint32_t> ids = m_recorder->Ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 110234u), 1);
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(Button()->IsVisible());
  EXPECT_EQ(m_button->OnMessage(Button(), 513, CTndVariant()), -1);
}

// A reconnection shows the normal colour though unread notifications were
// reported before; the unread state recorded while hidden is re-applied by
// an orientation change on the new stage's objects.
TEST_F(NotificationsButtonTest, ReconnectionResetsAndResizeReappliesTheHighlight) {
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED,
                      ParseJson(R"({"unreadMessages": 2})"));
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  EXPECT_FALSE(m_button->IsHighlighted());
  EXPECT_EQ(Image()->GetColor(), kNormal);
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED,
                      ParseJson(R"({"unreadMessages": 2})"));
  m_button->SetOrientation(2);
  EXPECT_FALSE(Button()->IsVisible());
  // The new stage's button has no image: the highlight is its selected state.
  libvint::CStage* other = dynamic_cast<libvint::CStage*>(m_window.CreateStage());
  ASSERT_NE(other, nullptr);
  Add(R"({"type": "framelayout", "name": "lobbyOpenNotificationsListPopupButton",
          "tag": {"colorNormalState": "grey", "colorSelectedState": 4278255360}})",
      other);
  m_button->Resize(1, other);
  libvint::CDisplayObject* moved = Named("lobbyOpenNotificationsListPopupButton", other);
  EXPECT_TRUE(moved->IsVisible());
  EXPECT_TRUE(moved->IsSelected());
  m_button->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED,
                      ParseJson(R"({"unreadMessages": 0})"));
  EXPECT_FALSE(moved->IsSelected());
  EXPECT_FALSE(m_button->Create(nullptr, CTndVariant()));
}

}  // namespace
}  // namespace tndpokerlib
