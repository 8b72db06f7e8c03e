#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_sdi_container.h"
#include "tests/app/lobby/sdi_container_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lobbytest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;

// The lobby with the client's own container, whose cash, sit-and-go,
// tournament, settings and dashboard views are recording child views, and
// the real bottom-bar buttons.
class TalmirLobbyBottomBarTest : public CLobbyFixture {
 protected:
  void SetUp() override {
    CLobbyFixture::SetUp();
    for (int32_t type : {2, 3, 4, 12, 15}) {
      m_childViews.Set(type, [this, type] { return std::make_shared<CRecordingChildView>(type, m_journal, false); });
    }
    m_views.Set("CLobbySDIContainer", [this] {
      SLobbySDIContainerContext context;
      context.creator = &m_creator;
      context.childViews = &m_childViews;
      m_container = std::make_shared<CLobbySDIContainer>(context);
      return m_container;
    });
  }
  void TearDown() override {
    m_container.reset();
    CLobbyFixture::TearDown();
  }

  // What the lobby did to the carousel since the last call.
  std::vector<std::string> CarouselShows() {
    const std::string prefix = "CTndPokerLobbyPromoBannersCarousel show ";
    std::vector<std::string> shows;
    for (const std::string& line : m_journal.Take()) {
      if (line.rfind(prefix, 0) == 0) shows.push_back(line.substr(prefix.size()));
    }
    return shows;
  }
  // The container makes a view current and tells its window, as a menu
  // click does.
  void ShowViewOfType(int32_t type) {
    m_container->ShowView(type, CTndVariant(), false);
    m_lobby->OnMessage(StageObject(), GM_TNDPOKER_SDI_CHILD_VIEW_SHOWN, CTndVariant());
  }

  CLobbySDIContainerChildViews m_childViews;
  std::shared_ptr<CLobbySDIContainer> m_container;
};

// The carousel shows exactly while the container shows a view that wants
// the banner (the cash and sit-and-go pages do, the tournament page does
// not): at login, on every view shown, on a selection message, and it goes
// with the container at logout.
TEST_F(TalmirLobbyBottomBarTest, TheBannersCarouselFollowsTheContainersView) {
  StartLobby();
  ASSERT_NE(m_container, nullptr);
  ASSERT_NE(m_carousel, nullptr) << "the lobby made its carousel";
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  ASSERT_EQ(m_container->GetCurrentViewType(), 2);
  EXPECT_THAT(CarouselShows(), ElementsAre("1")) << "login on the cash page";

  ShowViewOfType(4);
  EXPECT_THAT(CarouselShows(), ElementsAre("0")) << "the tournament page";
  ShowViewOfType(3);
  EXPECT_THAT(CarouselShows(), ElementsAre("1")) << "the sit-and-go page";

  // The tournament lobby's selection: the container shows its page, then
  // the lobby's selection row asks it again.
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, CTndVariant());
  ASSERT_EQ(m_container->GetCurrentViewType(), 4);
  EXPECT_THAT(CarouselShows(), Not(Contains("1")));
  EXPECT_EQ(m_carousel->IsShown(), false);
  ShowViewOfType(2);
  EXPECT_THAT(CarouselShows(), ElementsAre("1"));

  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant(0));
  EXPECT_FALSE(m_container->IsShown());
  EXPECT_THAT(CarouselShows(), Contains("0")) << "logged out";
  EXPECT_FALSE(m_carousel->IsShown());
}

// A press on the settings or the dashboard button posts one request while
// its view is down and another while the view is up (the button selected by
// the view's shown message, deselected by its hidden one): the settings
// view is asked for (110192) and closed (210319); the dashboard is turned
// on (210316) and off (210315).
TEST_F(TalmirLobbyBottomBarTest, APressPostsTheRequestThatTheButtonsSelectionAsksFor) {
  struct SCase {
    const char* button;
    uint32_t click;
    uint32_t viewShown;
    uint32_t viewHidden;
    const char* whileDeselected;
    const char* whileSelected;
  };
  const SCase cases[] = {
      {"lobbyOpenSettingsButton", 210321, 111264, 111265, "110192 null", "210319 null"},
      {"lobbyOpenDashboardViewButton", 210320, 210317, 210318, "210316 null", "210315 null"},
  };
  StartLobby();
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  Posted();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.button);
    libvint::CDisplayObject* button = Named(m_lobby->GetMainStage(), c.button);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsTouchable()) << "a real click reaches it";
    m_lobby->OnMessage(button, 514, CTndVariant());
    EXPECT_THAT(Posted(), Contains(std::to_string(c.click) + " null")) << "the button's click";

    m_lobby->OnMessage(button, c.click, CTndVariant());
    EXPECT_THAT(Posted(), Contains(c.whileDeselected));
    m_lobby->OnMessage(nullptr, c.viewShown, CTndVariant());
    m_lobby->OnMessage(button, c.click, CTndVariant());
    EXPECT_THAT(Posted(), Contains(c.whileSelected));
    m_lobby->OnMessage(nullptr, c.viewHidden, CTndVariant());
    m_lobby->OnMessage(button, c.click, CTndVariant());
    EXPECT_THAT(Posted(), Contains(c.whileDeselected));
  }
}

// Without a settings or a dashboard view the container could show, their
// buttons are hidden (a click would do nothing); the promotions button,
// which opens no view, stays.
TEST_F(TalmirLobbyBottomBarTest, AButtonWhoseViewTheClientLacksIsHidden) {
  m_childViews.Set(12, nullptr);
  m_childViews.Set(15, nullptr);
  StartLobby();
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  for (const char* name : {"lobbyOpenSettingsButton", "lobbyOpenDashboardViewButton"}) {
    libvint::CDisplayObject* button = Named(m_lobby->GetMainStage(), name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->IsVisible()) << name;
  }
  libvint::CDisplayObject* promotions = Named(m_lobby->GetMainStage(), "lobbyOpenPromotionsButton");
  ASSERT_NE(promotions, nullptr);
  EXPECT_TRUE(promotions->IsVisible());
}

}  // namespace
}  // namespace lobbytest
