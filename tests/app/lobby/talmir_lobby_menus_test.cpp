#include <gtest/gtest.h>

#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby_slide_menu.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"
#include "tests/app/lobby/lobby_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lobbytest {
namespace {

// The lobby with its own container and slide menu, as the client makes them.
class TalmirLobbyMenusTest : public CLobbyFixture {
 protected:
  void SetUp() override {
    CLobbyFixture::SetUp();
    m_views.Set("CTalmirLobbySlideMenu", [this] {
      STalmirLobbySlideMenuContext context;
      context.creator = &m_creator;
      m_menu = std::make_shared<CTalmirLobbySlideMenu>(context);
      return m_menu;
    });
    m_views.Set("CLobbySDIContainer", [this] {
      SLobbySDIContainerContext context;
      context.creator = &m_creator;
      m_container = std::make_shared<CLobbySDIContainer>(context);
      return m_container;
    });
  }
  void TearDown() override {
    m_menu.reset();
    m_container.reset();
    CLobbyFixture::TearDown();
  }

  std::shared_ptr<CTalmirLobbySlideMenu> m_menu;
  std::shared_ptr<CLobbySDIContainer> m_container;
};

TEST_F(TalmirLobbyMenusTest, TheMenuButtonOpensTheSlideMenuAndTheLoginShowsTheContainer) {
  StartLobby();
  ASSERT_NE(m_menu, nullptr) << "the lobby made its slide menu";
  ASSERT_NE(m_container, nullptr) << "the lobby made its container";
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  EXPECT_TRUE(m_container->IsShown());
  EXPECT_TRUE(Named(m_lobby->GetMainStage(), "lobbyMainSDIContainer")->IsVisible());
  EXPECT_TRUE(Named(m_lobby->GetMainStage(), "lobbyMainSDIContainerMainMenuContainer")->IsVisible());
  EXPECT_EQ(m_container->GetMainMenuCount(), 5u);

  libvint::CDisplayObject* button = Named(m_lobby->GetMainStage(), "lobbyMainMenuButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(m_lobby->OnMessage(button, 514, CTndVariant()), 0);
  EXPECT_TRUE(m_menu->IsSliding()) << "the menu slides in on the window's juggler";
  EXPECT_TRUE(Named(m_lobby->GetModalStage(), "lobbyMainSlideMenuContainer")->IsVisible());
  EXPECT_GT(m_menu->GetDataProvider()->GetCount(), 0);
}

}  // namespace
}  // namespace lobbytest
