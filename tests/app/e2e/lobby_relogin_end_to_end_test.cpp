#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/lobby/lobby_messages.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

// Posts the message from the shown object, as its own click or menu entry does.
bool PostFromShown(libvint::IStage* stage, const char* name, uint32_t id) {
  if (stage == nullptr) return false;
  stage->GetStageObject().Lock();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, name));
  if (object != nullptr) object->PostMessage(id, CTndVariant());
  stage->GetStageObject().Unlock();
  return object != nullptr;
}

// Clicks the slide menu's entry of the action, as a click on its row
// reports it; false while the menu shows no such entry.
bool ClickMenuEntry(libvint::IStage* stage, int32_t wanted) {
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, "lobbyMainSlideMenuList"));
  auto provider =
      list == nullptr
          ? nullptr
          : std::dynamic_pointer_cast<tndpokerlib::CTndGenericSlideMenuDataProvider>(list->GetDataProvider());
  for (int32_t i = 0; provider != nullptr && i < provider->GetCount(); ++i) {
    int32_t action = -1;
    bool broadcast = false;
    TTndString<char> link;
    if (!provider->GetItemAction(i, action, broadcast, link) || action != wanted) continue;
    CTndVariant click(TndVariantMap{});
    click.SetKey("selection", i);
    // Under the stage's lock, as the list raises it for a touch: the menu's
    // handler takes that lock, and the render thread takes the list's
    // dispatcher under it.
    stage->GetStageObject().Lock();
    list->DispatchEventWith("listview_selected_item_clicked", false, &click);
    stage->GetStageObject().Unlock();
    return true;
  }
  return false;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The player logs out through the slide menu and the lobby's question, and
// logs in again with the ticket a login page hands over: the second session
// reaches the logged-in lobby in the same run.
TEST(LobbyReloginEndToEndTest, ThePlayerLogsOutFromTheSlideMenuAndLogsInAgain) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  enum { kLogin, kMenu, kQuestion, kLoggingOut, kLoggingIn } phase = kLogin;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr) return false;
    switch (phase) {
      case kLogin:
        if (!lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
        // 514: a button's click.
        if (PostFromShown(lobby->GetMainStage(), "lobbyMainMenuButton", 514)) phase = kMenu;
        return false;
      case kMenu:
        if (ClickMenuEntry(lobby->GetModalStage(), GM_TNDPOKER_LOBBY_LOGOUT_QUESTION)) phase = kQuestion;
        return false;
      case kQuestion:
        if (PostFromShown(lobby->GetModalStage(), "appFullScreenMsgBoxAccept", 514)) phase = kLoggingOut;
        return false;
      case kLoggingOut:
        if (lobby->IsLoggedIn()) return false;
        CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET,
                                                   CTndVariant("demo"));
        phase = kLoggingIn;
        return false;
      case kLoggingIn:
        return lobby->IsLoggedIn();
    }
    return false;
  });
  const std::string log = run.Log();
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kLoggingIn) << log;
  EXPECT_FALSE(run.TimedOut()) << log;
  EXPECT_EQ(Count(log, "[CTalmirLobby::OnLoggedOut] Logged out, reason 0"), 1u) << log;
  EXPECT_EQ(Count(log, "[CTalmirLobby::OnLoggedIn] Logged in"), 2u) << log;
  // Both sessions logged in at the platform and asked for the profile.
  COperatorDouble& operatorDouble = run.Double();
  const CTndVariant logins = jsontest::ParseJson(operatorDouble.Received("kind=http&path=/poker/gettoken", 2));
  ASSERT_EQ(logins.Count(), 2u);
  EXPECT_NE(jsontest::Member(*logins.GetVector()[1], "body").ToString().find("\"demo\""), TTndString<char>::npos);
  EXPECT_EQ(jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=getplayerprofile", 2)).Count(), 2u);
  EXPECT_EQ(jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=logout", 1)).Count(), 1u);
}

}  // namespace
