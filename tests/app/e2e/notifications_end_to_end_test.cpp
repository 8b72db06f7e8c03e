#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"

namespace {

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

// Pixels within 3 of the colour in each channel.
int32_t CountNear(const platform::gpu::SRgbaImage& image, uint8_t r, uint8_t g, uint8_t b) {
  int32_t count = 0;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    count += std::abs(image.pixels[i] - r) <= 3 && std::abs(image.pixels[i + 1] - g) <= 3 &&
                     std::abs(image.pixels[i + 2] - b) <= 3
                 ? 1
                 : 0;
  return count;
}

// Visible itself and in every parent up to the stage.
bool Showing(const libvint::CDisplayObject* object) {
  for (; object != nullptr; object = object->GetParent())
    if (!object->IsVisible()) return false;
  return true;
}

// The demo player's lobby: the notifications button is up once connected,
// turns gold when the double's count reply reports the unread notifications
// (the demo session's "ticket" notify push makes the store ask for it); the
// push's flash notification slides down and is dismissed; a press on the
// button opens the inbox with the double's three notifications.
TEST(NotificationsEndToEndTest, TheLobbysNotificationsButtonOpensTheInboxFedByTheDouble) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  bool pressed = false;
  bool dismissed = false;
  std::string flashSubject;
  bool highlighted = false;
  int32_t rows = 0;
  // The guard of the walk against a hang.
  const e2etest::CStepDeadline deadline;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn()) return false;
    libvint::CDisplayObject* button = Named(lobby->GetMainStage(), "lobbyOpenNotificationsListPopupButton");
    libvint::CDisplayObject* bell = Named(lobby->GetMainStage(), "lobbyOpenNotificationsListPopupButtonImage");
    if (button == nullptr || bell == nullptr || !Showing(button)) return deadline.Passed();
    if (!highlighted) {
      highlighted = bell->GetColor() == 0xFFFFC107u;
      return deadline.Passed();
    }
    // The demo session's flash notification comes down first; its close
    // button dismisses it.
    if (!dismissed) {
      libvint::CDisplayObject* banner = Named(lobby->GetModalStage(), "genericServerNotificationsPopup");
      auto* subject = dynamic_cast<libvint::CTextField*>(
          Named(lobby->GetModalStage(), "genericServerNotificationsPopupTextSubject"));
      libvint::CDisplayObject* close = Named(lobby->GetModalStage(), "genericServerNotificationsPopupButtonClose");
      if (banner == nullptr || subject == nullptr || close == nullptr || !Showing(banner) ||
          banner->GetLayoutParams()->m_topMargin != 0)
        return deadline.Passed();
      flashSubject = subject->GetText().c_str();
      close->PostMessage(514, CTndVariant());
      dismissed = true;
      return false;
    }
    if (!pressed) {
      if (Showing(Named(lobby->GetModalStage(), "genericServerNotificationsPopup"))) return deadline.Passed();
      button->PostMessage(513, CTndVariant());
      pressed = true;
      return false;
    }
    libvint::CDisplayObject* popup = Named(lobby->GetModalStage(), "lobbyNotificationsListPopup");
    auto* list =
        dynamic_cast<libvint::CListView*>(Named(lobby->GetModalStage(), "lobbyNotificationsListPopupListView"));
    const auto view = lobby->GetView("CTndPokerNotificationsListPopup");
    if (popup == nullptr || list == nullptr || !view || !view->IsShown()) return deadline.Passed();
    rows = list->GetCount();
    // The picture waits for the inbox to have faded in.
    if (rows < 3 || !e2etest::CObjectRest::AtRest(lobby->GetModalStage(), popup)) return deadline.Passed();
    if (!run.HasPicture()) {
      run.RequestPicture();
      return false;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(highlighted) << run.Log();
  EXPECT_EQ(flashSubject, "A ticket for you") << "the flash notification, dismissed";
  EXPECT_TRUE(pressed);
  EXPECT_EQ(rows, 3);
  EXPECT_NE(run.Double().Received("kind=xmpp&action=getnotis", 1).find(R"("amount": 20)"), std::string::npos);
  EXPECT_NE(run.Double().Received("kind=xmpp&action=acknotis", 1).find(R"("nid": [103, 102])"), std::string::npos);
  ASSERT_TRUE(run.HasPicture());
  std::cout << "inbox in the client: " << run.SavePicture("notifications_client.png") << "\n";
  // The configuration's icons (the ticket's orange, the promotion's purple)
  // and the promotion row's open indicator, in tools/lobbyart/draw_notifications.py's colours.
  const platform::gpu::SRgbaImage picture = run.Picture();
  EXPECT_GT(CountNear(picture, 171, 71, 188), 1000) << "the promotion icon";
  EXPECT_GT(CountNear(picture, 255, 160, 0), 1000) << "the ticket icon and the indicator";
  EXPECT_GT(CountNear(picture, 0, 121, 107), 20000) << "the header";
}

}  // namespace
