#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/common/app_message_ids.h"
#include "tests/app/lobby/lobby_fixture.h"
#include "tests/tndpokerlib/casino/fake_cip_service.h"
#include "tndpokerlib/casino/generic_cip_widget_ctrl.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lobbytest {
namespace {

using ::testing::Contains;
using ::testing::Not;

// The lobby with the real casino button over a casino service that the test
// gives a game list and free spins.
class TalmirLobbyCasinoButtonTest : public CLobbyFixture {
 protected:
  void SetUp() override {
    CLobbyFixture::SetUp();
    m_views.Set("CTndGenericCIPWidgetCtrl", [this] {
      m_widget = std::make_shared<tndpokerlib::CTndGenericCIPWidgetCtrl>(&m_casino);
      return m_widget;
    });
  }
  void TearDown() override {
    m_widget.reset();
    CLobbyFixture::TearDown();
  }
  libvint::CDisplayObject* Button() { return Named(m_lobby->GetMainStage(), "lobbyOpenCasinoLobbyButton"); }

  tndpokerlib::testing::CFakeCIPService m_casino;
  std::shared_ptr<tndpokerlib::CTndGenericCIPWidgetCtrl> m_widget;
};

// At login the list is not there yet: the button waits for it (109012);
// its click asks for the casino lobby (210360) while that is down and for
// its closing (210304) while it is up, and a logout deselects the button.
TEST_F(TalmirLobbyCasinoButtonTest, TheListShowsTheButtonAndItsClickOpensOrClosesTheCasinoLobby) {
  m_casino.hasGames = false;
  StartLobby();
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  ASSERT_NE(m_widget, nullptr);
  ASSERT_NE(Button(), nullptr);
  EXPECT_FALSE(Button()->IsVisible()) << "no list at login";
  m_casino.hasGames = true;
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED, CTndVariant());
  EXPECT_TRUE(Button()->IsVisible());
  EXPECT_TRUE(m_widget->IsShown());
  Posted();

  m_lobby->OnMessage(Button(), 514, CTndVariant());
  EXPECT_THAT(Posted(), Contains(std::to_string(tndpokerlib::VRM_TNDPOKERLIB_CIP_WIDGET_CLICKED) + " null"));
  m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_CIP_WIDGET_CLICKED, CTndVariant());
  EXPECT_THAT(Posted(), Contains(std::to_string(GM_TNDPOKER_OPEN_CASINO_LOBBY) + " null"));
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN, CTndVariant());
  m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_CIP_WIDGET_CLICKED, CTndVariant());
  const auto whileShown = Posted();
  EXPECT_THAT(whileShown, Contains(std::to_string(GM_TNDPOKER_CASINO_LOBBY_VIEW_STEP) + " null"));
  EXPECT_THAT(whileShown, Not(Contains(std::to_string(GM_TNDPOKER_OPEN_CASINO_LOBBY) + " null")));

  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
  EXPECT_FALSE(m_widget->IsSelected()) << "reset at logout";
}

}  // namespace
}  // namespace lobbytest
