#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/app/e2e/step_deadline.h"

namespace {

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

// Pixels of the picture within a step of the colour.
int32_t Count(const platform::gpu::SRgbaImage& image, uint8_t r, uint8_t g, uint8_t b) {
  int32_t count = 0;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    count += std::abs(image.pixels[i] - r) <= 2 && std::abs(image.pixels[i + 1] - g) <= 2 &&
             std::abs(image.pixels[i + 2] - b) <= 2;
  return count;
}

// The player logs in, picks "Sit & Go" in the lobby's main menu and sees the
// sit-and-go page with the double's queues.
TEST(SngSelectorEndToEndTest, TheMainMenuOpensTheSitAndGoPageWithTheDoublesQueues) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  enum { kWaitingForLogin, kWaitingForPage, kWaitingForPicture } phase = kWaitingForLogin;
  int32_t rows = 0;
  int32_t clickedAt = 0;
  // The guard of the page's wait against a hang.
  e2etest::CStepDeadline deadline;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    if (phase == kWaitingForLogin) {
      libvint::CDisplayObject* menu = Named(main, "lobbyMainSDIContainerMainMenu");
      if (menu == nullptr || !menu->IsVisible()) return false;
      // "Sit & Go" is the second entry of the main menu, as a click on it reports.
      CTndVariant click(TndVariantMap{});
      click.SetKey("selection", 1);
      click.SetKey("timestamp", 1000u);
      menu->PostMessage(libvint::CListView::kMessageSelectedItemClicked, click);
      phase = kWaitingForPage;
      clickedAt = run.Frames();
      deadline.Restart();
      return false;
    }
    if (phase == kWaitingForPage) {
      libvint::CDisplayObject* page = Named(main, "sngSelectorPage");
      auto* list = dynamic_cast<libvint::CListView*>(Named(main, "sngPlayPageGamesListView"));
      if (page == nullptr || !page->IsVisible() || list == nullptr || !list->GetDataProvider()) {
        return deadline.Passed();
      }
      rows = list->GetDataProvider()->GetCount();
      if (rows == 0) return false;
      phase = kWaitingForPicture;
      run.RequestPicture();
      return false;
    }
    if (!run.HasPicture() || run.Frames() - clickedAt < 30) {
      if (run.HasPicture()) run.RequestPicture();
      return false;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kWaitingForPicture) << run.Log();
  EXPECT_EQ(3, rows) << "the double's Hold'em 6-seat queues";
  ASSERT_TRUE(run.HasPicture());
  const platform::gpu::SRgbaImage picture = run.Picture();
  const std::string path = run.SavePicture("lobby_sng_selector.png");
  std::cout << "sit-and-go page in the lobby: " << path << "\n";
  EXPECT_GT(Count(picture, 30, 30, 30), picture.width * picture.height / 20) << "the page's background";
  EXPECT_GT(Count(picture, 255, 153, 0), 200 * 40) << "the theme colour";
  EXPECT_EQ(run.Log().find("[CLobbySDIContainer::CreateChildView] The view of type 3 could not be created"),
            std::string::npos);
}

}  // namespace
