#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/app/e2e/step_deadline.h"
#include "tndpokerlib/controls/poker_avatar.h"

namespace {

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

// Visible itself and in every parent up to the stage.
bool Showing(const libvint::CDisplayObject* object) {
  for (; object != nullptr; object = object->GetParent())
    if (!object->IsVisible()) return false;
  return true;
}

// The double started for a demo run of a new player: the demo ticket asks
// for a registration first, and the lobby shows its first login view with
// one of the offered avatars, its picture fetched from the double.
TEST(IdentityViewsEndToEndTest, ARegistrationNeededLoginShowsTheFirstLoginView) {
  CLobbyClientRun run({"--registration-needed"});
  ASSERT_TRUE(run.IsReady());
  bool shown = false;
  bool submitFound = false;
  uint32_t avatar = 0;
  // The guard of the wait against a hang.
  const e2etest::CStepDeadline deadline;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr) return false;
    libvint::CDisplayObject* view = Named(lobby->GetModalStage(), "lobbyFirstLoginView");
    if (view == nullptr || !Showing(view)) return false;
    shown = true;
    submitFound = Named(lobby->GetModalStage(), "lobbyFirstLoginViewSubmitButton") != nullptr;
    auto* picture =
        dynamic_cast<tndpokerlib::CTndPokerAvatar*>(Named(lobby->GetModalStage(), "lobbyFirstLoginViewAvatar"));
    avatar = picture != nullptr ? picture->GetAvatarId() : 0;
    if (avatar == 0) return deadline.Passed();
    if (!run.HasPicture()) {
      run.RequestPicture();
      return false;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(shown) << run.Log();
  EXPECT_TRUE(submitFound);
  EXPECT_TRUE(avatar >= 1 && avatar <= 3) << "one of the double's offered avatars: " << avatar;
  if (run.HasPicture())
    std::cout << "first login view in the client: " << run.SavePicture("first_login_client.png") << "\n";
  EXPECT_FALSE(run.ReadyModules().empty());
}

// Logged in, the lobby shows the player's identity panel with the profile's alias.
TEST(IdentityViewsEndToEndTest, TheLoggedInLobbyShowsTheIdentityQuickSelector) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  ASSERT_NE(run.Double().Control("POST", "identity", R"({"profile": {"alias": "Demo Player"}})").find("true"),
            std::string::npos);
  std::string alias;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn()) return false;
    libvint::CDisplayObject* panel = Named(lobby->GetModalStage(), "identityQuickSelector");
    auto* text = dynamic_cast<libvint::CTextField*>(Named(lobby->GetModalStage(), "identityQuickSelectorCurrentAlias"));
    if (panel == nullptr || !Showing(panel) || text == nullptr || text->GetText().empty()) return false;
    alias = text->GetText();
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(alias, "Demo Player") << run.Log();
}

}  // namespace
