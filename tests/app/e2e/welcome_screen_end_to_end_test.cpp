#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/app/e2e/step_deadline.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

// Pixels of the picture within a few steps of the colour.
int32_t Count(const platform::gpu::SRgbaImage& image, uint8_t r, uint8_t g, uint8_t b) {
  int32_t count = 0;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    count += std::abs(image.pixels[i] - r) <= 3 && std::abs(image.pixels[i + 1] - g) <= 3 &&
             std::abs(image.pixels[i + 2] - b) <= 3;
  return count;
}

// The player logs in, opens the slide menu from the main-menu button and
// picks "What's new": the welcome screen opens over the lobby with its two
// pages, the general one in front.
TEST(WelcomeScreenEndToEndTest, TheSlideMenusEntryOpensTheWelcomeScreen) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  enum { kWaitingForLogin, kWaitingForMenu, kWaitingForScreen, kWaitingForPicture } phase = kWaitingForLogin;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  // The pages, the next-page button and the close button, in stage units.
  std::vector<libvint::SRect> places;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
    libvint::IStage* modal = lobby->GetModalStage();
    if (phase == kWaitingForLogin) {
      libvint::CDisplayObject* button = Named(lobby->GetMainStage(), "lobbyMainMenuButton");
      if (button == nullptr || !button->IsVisible()) return false;
      button->PostMessage(514, CTndVariant());
      phase = kWaitingForMenu;
      deadline.Restart();
      return false;
    }
    if (phase == kWaitingForMenu) {
      auto* list = dynamic_cast<libvint::CListView*>(Named(modal, "lobbyMainSlideMenuList"));
      libvint::CDisplayObject* menu = Named(modal, "lobbyMainSlideMenuContainer");
      if (list == nullptr || menu == nullptr || !menu->IsVisible() || !list->GetDataProvider() ||
          list->GetDataProvider()->GetCount() < 2)
        return deadline.Passed();
      // "What's new" is the menu's second entry, as a click on it reports.
      CTndVariant click(TndVariantMap{});
      click.SetKey("selection", 1);
      // Under the stage's lock, as the list raises it for a touch: the menu's
      // handler takes that lock, and the render thread takes the list's
      // dispatcher under it.
      modal->GetStageObject().Lock();
      list->DispatchEventWith("listview_selected_item_clicked", false, &click);
      modal->GetStageObject().Unlock();
      phase = kWaitingForScreen;
      deadline.Restart();
      return false;
    }
    if (phase == kWaitingForScreen) {
      libvint::CDisplayObject* screen = Named(modal, "lobbyWelcomeScreen");
      if (screen == nullptr || !screen->IsVisible()) return deadline.Passed();
      places.clear();
      modal->GetStageObject().Lock();
      for (const char* name :
           {"lobbyWelcomeScreenAccordionCtrl", "lobbyWelcomeScreenButtonNextPage", "lobbyWelcomeScreenButtonClose"}) {
        libvint::SRect bounds{};
        if (libvint::CDisplayObject* object = Named(modal, name)) object->GetBounds(&modal->GetStageObject(), bounds);
        places.push_back(bounds);
      }
      modal->GetStageObject().Unlock();
      // The pages are laid out some frames after the screen shows.
      if (places[0].right <= places[0].left) return deadline.Passed();
      phase = kWaitingForPicture;
      return false;
    }
    // A frame drawn after the one that laid the pages out.
    return run.DrewSinceAsked();
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kWaitingForPicture) << run.Log();
  ASSERT_TRUE(run.HasPicture());
  const platform::gpu::SRgbaImage picture = run.Picture();
  const std::string path = run.SavePicture("lobby_welcome_screen.png");
  std::cout << "welcome screen in the lobby: " << path << "\n";
  EXPECT_GT(Count(picture, 36, 60, 120), 2000) << "the top of the page's background";
  EXPECT_EQ(Count(picture, 0xE5, 0x32, 0x35) + Count(picture, 0xE3, 0x35, 0x35), 0) << "red boxes in place of marks";
  EXPECT_GT(Count(picture, 255, 255, 255), 500) << "the close marks' crosses and the arrows";
  ASSERT_EQ(places.size(), 3u);
  const auto apart = [](const libvint::SRect& a, const libvint::SRect& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
  };
  EXPECT_GT(places[0].right - places[0].left, 0);
  EXPECT_TRUE(apart(places[0], places[1])) << "the next-page button lies over the pages";
  EXPECT_TRUE(apart(places[0], places[2])) << "the close button lies over the pages";
  EXPECT_EQ(run.Log().find("CTalmirWelcomeScreen is not made"), std::string::npos);
}

// The identity page's panel covers a quarter of the lobby, beside its submit button.
bool ShowsTheIdentityView(const platform::gpu::SRgbaImage& picture) {
  return Count(picture, 0x20, 0x28, 0x33) > picture.width * picture.height / 4 &&
         Count(picture, 0x43, 0xA0, 0x47) > 1000;
}

// The identity panel's edit request opens the identity view as the
// container's view type 13, built under the container's page object.
TEST(WelcomeScreenEndToEndTest, TheIdentityEditRequestShowsTheIdentityViewInTheContainer) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  enum { kWaitingForLogin, kWaitingForView, kWaitingForPicture } phase = kWaitingForLogin;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    if (phase == kWaitingForLogin) {
      libvint::CDisplayObject* menu = Named(main, "lobbyMainSDIContainerMainMenu");
      if (menu == nullptr || !menu->IsVisible()) return false;
      // 111255 as the identity panel posts it: an empty alias for a new identity.
      if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&main->GetStageObject()))
        stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_IDENTITY_EDIT_REQUEST, CTndVariant());
      phase = kWaitingForView;
      deadline.Restart();
      return false;
    }
    if (phase == kWaitingForView) {
      libvint::CDisplayObject* view = Named(main, "lobbyIdentityCreateView");
      if (view == nullptr || !view->IsVisible()) return deadline.Passed();
      auto* parent = view->GetParent();
      EXPECT_EQ(parent, Named(main, "lobbyMainSDIContainerPageView"));
      phase = kWaitingForPicture;
      deadline.Restart();
      run.RequestPicture();
      return false;
    }
    // Frames read back until one shows the view drawn in full: it fades in
    // and its pictures load meanwhile.
    if (!run.HasPicture()) return false;
    if (ShowsTheIdentityView(run.Picture()) || deadline.Passed()) return true;
    run.RequestPicture();
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kWaitingForPicture) << run.Log();
  const platform::gpu::SRgbaImage picture = run.Picture();
  const std::string path = run.SavePicture("lobby_identity_view.png");
  std::cout << "identity view in the lobby: " << path << "\n";
  EXPECT_GT(Count(picture, 0x20, 0x28, 0x33), picture.width * picture.height / 4) << "the identity page's panel";
  EXPECT_GT(Count(picture, 0x43, 0xA0, 0x47), 1000) << "its submit button";
}

}  // namespace
