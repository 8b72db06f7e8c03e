#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby_slide_menu.h"
#include "app/lobby/talmir_lobby_unread_messages_button.h"
#include "libvint/display/text_field.h"
#include "tests/app/lobby/sdi_container_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lobbytest {
namespace {

using ::testing::ElementsAre;

// The asset lobby's button in its bottom bar, with a recording broadcast.
class TalmirLobbyUnreadMessagesButtonTest : public CSDIContainerFixture {
 protected:
  void SetUp() override {
    CSDIContainerFixture::SetUp();
    ASSERT_TRUE(LayOut(AssetLobbyDefinition(), "layout")) << "build the assets target first";
    // As the lobby leaves it: hidden, as its record says.
    Named("lobbyOpenMailbox")->SetVisible(false);
    m_button = std::make_shared<CTalmirLobbyUnreadMessagesButton>(
        [] { return nullptr; },
        [this](uint32_t id, const CTndVariant&) { m_journal.Add("broadcast " + std::to_string(id)); });
    ASSERT_TRUE(m_button->Create(m_stage->FindObjectByNameShared("lobbyOpenMailbox"), m_definitions));
  }
  void TearDown() override {
    m_button.reset();
    CSDIContainerFixture::TearDown();
  }
  std::string Counter() {
    return dynamic_cast<libvint::CTextField*>(Named("lobbyOpenMailboxUnreadMailText"))->GetText().c_str();
  }
  bool RootVisible() { return Named("lobbyOpenMailbox")->IsVisible(); }

  std::shared_ptr<CTalmirLobbyUnreadMessagesButton> m_button;
};

TEST_F(TalmirLobbyUnreadMessagesButtonTest, CountsShowAndHideTheButton) {
  struct SCase {
    const char* what;
    uint32_t id;
    const char* payload;
    bool shown;
    const char* counter;
  };
  const SCase cases[] = {
      {"three unread", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, R"({"unreadMessages": 3})", true, "3"},
      {"none", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, R"({"unreadMessages": 0})", false, "3"},
      {"five, as text", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, R"({"unreadMessages": "5"})", true, "5"},
      {"two while shown rewrites the counter", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT,
       R"({"unreadMessages": 2})", true, "2"},
      {"a payload without the count", 109011, R"({"unread": 0})", true, "2"},
      {"a payload that is no record", 109011, "0", true, "2"},
      {"a negative count hides", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, R"({"unreadMessages": -1})", false,
       "2"},
      {"seven", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, R"({"unreadMessages": 7})", true, "7"},
      {"the connection went", 108992, "2", false, "7"},
  };
  EXPECT_FALSE(m_button->IsShown());
  for (const SCase& row : cases) {
    EXPECT_EQ(m_button->OnMessage(nullptr, row.id, jsontest::ParseJson(row.payload)), -1) << row.what;
    EXPECT_EQ(m_button->IsShown(), row.shown) << row.what;
    EXPECT_EQ(RootVisible(), row.shown) << row.what;
    EXPECT_EQ(Counter(), row.counter) << row.what;
  }
  EXPECT_THAT(m_journal.Take(), ::testing::IsEmpty()) << "counts post nothing";
}

TEST_F(TalmirLobbyUnreadMessagesButtonTest, AClickTellsEveryWindowAndClearsTheButtonAndTheMenuHighlight) {
  STalmirLobbySlideMenuContext menuContext;
  const auto menu = std::make_shared<CTalmirLobbySlideMenu>(menuContext);
  menu->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT,
                  jsontest::ParseJson(R"({"unreadMessages": 4})"));
  m_button->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT,
                      jsontest::ParseJson(R"({"unreadMessages": 4})"));
  ASSERT_TRUE(m_button->IsShown());
  ASSERT_TRUE(menu->HasUnreadMessages());

  EXPECT_EQ(m_button->OnMessage(Named("lobbyOpenMailboxBadge"), 514, CTndVariant()), -1) << "not the button";
  EXPECT_EQ(m_button->OnMessage(Named("lobbyOpenMailboxButton"), 514, CTndVariant()), 0);
  EXPECT_THAT(m_journal.Take(), ElementsAre("broadcast 208294"));
  // The broadcast as every window's receivers see it.
  for (libvint::IWindowMessageCallback* receiver : {static_cast<libvint::IWindowMessageCallback*>(m_button.get()),
                                                    static_cast<libvint::IWindowMessageCallback*>(menu.get())}) {
    EXPECT_EQ(receiver->OnMessage(nullptr, GM_TNDPOKER_UNREAD_MESSAGES_BUTTON_CLICKED, CTndVariant()), -1);
  }
  EXPECT_FALSE(m_button->IsShown());
  EXPECT_FALSE(RootVisible());
  EXPECT_FALSE(menu->HasUnreadMessages());
  EXPECT_EQ(m_button->OnMessage(Named("lobbyOpenMailboxButton"), 514, CTndVariant()), -1) << "hidden";

  // The server's next count still above 0 shows it again.
  m_button->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT,
                      jsontest::ParseJson(R"({"unreadMessages": 4})"));
  EXPECT_TRUE(m_button->IsShown());
}

}  // namespace
}  // namespace lobbytest
