#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace {

constexpr const char* kGrid = "settingsBackgroundsPageListView";
// The grid's designed size and one cell's: five 136 x 80 cells 140 px apart in 88 px rows.
constexpr float kGridWidth = 700.0f;
constexpr float kGridHeight = 264.0f;

int32_t StoredBackground() {
  auto* user = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(tndpokerlib::TndGetPokerDataStore(),
                                                                                  tndpokerlib::kUserSettingsTableGuid);
  CTndVariant value;
  return user != nullptr && user->GetValue("tableBackground", value) ? value.ToInt32() : -1;
}

// The pixel at a designed point of the grid, as the window shows it.
const uint8_t* GridPixel(const platform::gpu::SRgbaImage& picture, const platform::SRect& grid, float x, float y) {
  const int32_t px = grid.left + static_cast<int32_t>(x * static_cast<float>(grid.right - grid.left) / kGridWidth);
  const int32_t py = grid.top + static_cast<int32_t>(y * static_cast<float>(grid.bottom - grid.top) / kGridHeight);
  if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return nullptr;
  return &picture.pixels[(static_cast<size_t>(py) * static_cast<size_t>(picture.width) + static_cast<size_t>(px)) * 4];
}

bool IsFeltGreen(const uint8_t* pixel) {
  return pixel != nullptr && pixel[1] > pixel[0] + 50 && pixel[1] > pixel[2] + 20;
}

bool IsSelectedFrame(const uint8_t* pixel) {
  return pixel != nullptr && pixel[0] > 0xC0 && pixel[1] < 0x60 && pixel[2] < 0x40;
}

// Real clicks in the lobby: the settings popup's backgrounds tab shows the
// profile's backgrounds as thumbnails drawn from the asset set's JPEGs; a
// click on background 2 frames it in the selected colour and stores it.
TEST(SettingsBackgroundsX11EndToEndTest, ALobbyClickOnAThumbnailPicksThatBackground) {
  CX11ClientRun run({"--settings"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t phase = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage before;
  platform::gpu::SRgbaImage after;
  platform::SRect grid{};
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](int32_t to) {
      phase = to;
      deadline.Restart();
      return false;
    };
    if (deadline.Passed() && phase > 0) return true;
    if (phase == 0) return run.ClickShown(stage, "lobbyOpenSettingsButton") ? next(1) : false;
    if (phase == 1) {
      // General, sounds, then the backgrounds.
      if (CX11ClientRun::FindShownObject(stage, "lobbySettingsPopupTabCtrl") == nullptr) return false;
      return run.ClickShown(stage, "lobbySettingsPopupTabCtrl", 2) ? next(2) : false;
    }
    if (phase == 2) {
      if (CX11ClientRun::FindShownObject(stage, kGrid) == nullptr || !run.ClientRectOf(stage, kGrid, grid) ||
          !run.ServerShowsTheChange(stage->GetWindow())) {
        return false;
      }
      before = run.ReadWindow(stage->GetWindow());
      // The second cell is background 2; wait for its thumbnail.
      if (!IsFeltGreen(GridPixel(before, grid, 140 + 68, 44))) return false;
      platform::SPoint point;
      if (!run.ScreenPointOf(stage, kGrid, (140 + 68) / kGridWidth, 44 / kGridHeight, point)) return false;
      run.Click(point);
      return next(3);
    }
    if (StoredBackground() != 2 || !run.ServerShowsTheChange(stage->GetWindow())) return false;
    after = run.ReadWindow(stage->GetWindow());
    if (!IsSelectedFrame(GridPixel(after, grid, 140 + 1, 2))) return false;
    phase = 4;
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(phase, 3) << "the thumbnails never showed, phase " << phase << "\n" << run.Client().Log();
  std::cout << "the lobby's backgrounds page: " << CX11ClientRun::SavePng("settings_backgrounds_lobby.png", before)
            << "\n";
  EXPECT_FALSE(IsSelectedFrame(GridPixel(before, grid, 140 + 1, 2))) << "nothing stored: no frame selected";
  EXPECT_TRUE(IsFeltGreen(GridPixel(before, grid, 140 + 68, 44))) << "background 2's green felt";
  ASSERT_EQ(phase, 4) << "the pick was not stored or framed\n" << run.Client().Log();
  std::cout << "after the pick: " << CX11ClientRun::SavePng("settings_backgrounds_lobby_picked.png", after) << "\n";
  EXPECT_TRUE(IsSelectedFrame(GridPixel(after, grid, 140 + 1, 2)));
  EXPECT_FALSE(IsSelectedFrame(GridPixel(after, grid, 1, 2))) << "background 1 stays unframed";
}

}  // namespace
