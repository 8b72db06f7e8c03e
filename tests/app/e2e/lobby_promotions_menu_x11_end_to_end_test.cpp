#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/image.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/picture_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

// The promotions' star of the asset set's icons (tools/lobbyart/draw_lobby_screen.py).
constexpr uint8_t kStar[] = {216, 27, 96};
// The side bar's bingo board (tools/tableart/draw_table_popups.py), and the
// same purple under the dimming of the buy-in popup that opens with the table.
constexpr uint8_t kBingoBoard[] = {142, 36, 170};
constexpr uint8_t kBingoBoardDimmed[] = {57, 14, 68};

struct SMenuSeen {
  // Empty when an X server ran.
  std::string noServer;
  bool opened = false;
  // Star pixels in the menu's first entry.
  int32_t starInFirstEntry = 0;
  std::string picture;
};

bool HubHasPromotions() {
  tndpokerlib::IPromotionsHelperService* hub = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &hub);
  return hub != nullptr && hub->HasAvailableItems(nullptr);
}

// Logs in to the double (with `doubleArguments`), clicks the bottom bar's
// promotions button by XTest, once the hub has promotions when `promotions`,
// and reads the slid-out menu back from the X server.
SMenuSeen OpenPromotionsMenu(const std::vector<std::string>& doubleArguments, bool promotions,
                             const std::string& pictureName) {
  SMenuSeen seen;
  CX11ClientRun run(doubleArguments);
  if (!run.HasServer()) {
    seen.noServer = run.Failure().empty() ? "no X server" : run.Failure();
    return seen;
  }
  EXPECT_TRUE(run.Client().IsReady());
  bool clicked = false;
  e2etest::CStepDeadline deadline;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    if (!clicked) {
      if ((promotions && !HubHasPromotions()) || !run.ClickShown(stage, "lobbyOpenPromotionsButton"))
        return deadline.Passed();
      clicked = true;
      deadline.Restart();
      return false;
    }
    // The menu slides out in 200 ms; then the server must show that frame.
    platform::SRect entry{};
    if (!e2etest::CObjectRest::SlidIn(stage,
                                      CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer")) ||
        !run.ClientRectOf(stage, "lobbyBottomBarContextMenuList", entry, 0) ||
        !run.ServerShowsTheChange(stage->GetWindow()))
      return deadline.Passed();
    const platform::gpu::SRgbaImage picture = run.ReadWindow(stage->GetWindow());
    seen.opened = true;
    seen.starInFirstEntry = CountNear(picture, kStar[0], kStar[1], kStar[2], 6, entry);
    seen.picture = CX11ClientRun::SavePng(pictureName, picture);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(seen.opened) << run.Client().Log();
  return seen;
}

// With the double's promotions the menu's first entry is the promotions
// one, its star drawn; without them the entry is not there.
TEST(LobbyPromotionsMenuX11EndToEndTest, ThePromotionsEntryShowsWhileTheHubHasPromotions) {
  const SMenuSeen with = OpenPromotionsMenu({"--promotions"}, true, "lobby_promotions_menu.png");
  if (!with.noServer.empty()) TND_X11_UNAVAILABLE() << with.noServer;
  std::cout << "promotions menu: " << with.picture << "\n";
  EXPECT_GT(with.starInFirstEntry, 200);
  const SMenuSeen without = OpenPromotionsMenu({}, false, "lobby_promotions_menu_without.png");
  std::cout << "menu without promotions: " << without.picture << "\n";
  EXPECT_LT(without.starInFirstEntry, 20);
}

struct STableSeen {
  std::string noServer;
  bool opened = false;
  // Bingo-board pixels in the table's window (nothing else there is purple).
  int32_t bingoInSideBar = 0;
  std::string picture;
};

// Whether the side bar's third place, the bingo button's, shows with its
// picture: the button comes with the table's promotions.
bool BingoButtonShown(libvint::IStage* stage, libvint::IDisplayObject* bar) {
  const tndpokerlib::CTndStageLock lock(stage);
  const std::shared_ptr<libvint::IDisplayObject> place = libvint::TndGetChildByIndexPath(bar, "0/2");
  if (!place || !place->IsVisible() || place->GetNumChildren() == 0) return false;
  auto* image = dynamic_cast<libvint::CImage*>(place->GetChildAt(0).get());
  return image != nullptr && image->IsVisible() && image->GetTexture() != nullptr;
}

// Opens the double's first cash game's table by real clicks and reads its
// window back from the X server once the side bar shows, with its
// promotion's button when `button`.
STableSeen OpenCashTable(const std::vector<std::string>& doubleArguments, bool button, const std::string& pictureName) {
  STableSeen seen;
  CX11ClientRun run(doubleArguments);
  if (!run.HasServer()) {
    seen.noServer = run.Failure().empty() ? "no X server" : run.Failure();
    return seen;
  }
  EXPECT_TRUE(run.Client().IsReady());
  e2etest::CCashTableOpener opener(run, e2etest::CCashTableOpener::kPromotionsRow);
  e2etest::CStepDeadline deadline;
  e2etest::CPictureRest rest(run);
  bool atTable = false;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (!opener.Step(lobby)) return opener.Late();
    const auto table = opener.Table();
    if (!table) return true;
    if (!atTable) deadline.Restart();
    atTable = true;
    const CX11ClientRun::SShown bar = CX11ClientRun::FindShownOn(*table, "tableButtonsSideBarContainer");
    // The side bar shown under the buy-in popup that opens with the table, and the table's picture at rest.
    if (bar.stage == nullptr || (button && !BingoButtonShown(bar.stage, bar.object)) ||
        CX11ClientRun::FindShownOn(*table, "cashGameBuyInPopupButtonBuyIn").object == nullptr ||
        !rest.Step(bar.stage->GetWindow()))
      return deadline.Passed();
    const platform::gpu::SRgbaImage picture = rest.Picture();
    seen.opened = true;
    seen.bingoInSideBar = CountNear(picture, kBingoBoard[0], kBingoBoard[1], kBingoBoard[2], 8) +
                          CountNear(picture, kBingoBoardDimmed[0], kBingoBoardDimmed[1], kBingoBoardDimmed[2], 6);
    seen.picture = CX11ClientRun::SavePng(pictureName, picture);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(seen.opened) << "the cash table's side bar never showed\n" << run.Client().Log();
  return seen;
}

// A cash game of the running bingo promotion shows the side bar's bingo
// button; without the promotion the bar has none.
TEST(LobbyPromotionsMenuX11EndToEndTest, ACashTableOfTheBingoPromotionShowsTheBingoButton) {
  const STableSeen with = OpenCashTable({"--promotions"}, true, "table_bingo_button.png");
  if (!with.noServer.empty()) TND_X11_UNAVAILABLE() << with.noServer;
  std::cout << "bingo table: " << with.picture << "\n";
  EXPECT_GT(with.bingoInSideBar, 200);
  const STableSeen without = OpenCashTable({}, false, "table_bingo_button_without.png");
  std::cout << "table without bingo: " << without.picture << "\n";
  EXPECT_LT(without.bingoInSideBar, 20);
}

}  // namespace
