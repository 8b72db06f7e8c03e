#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/x11_client_run.h"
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

// Logs in to the double (with `doubleArguments`), clicks the bottom bar's
// promotions button by XTest and reads the slid-out menu back from the X server.
SMenuSeen OpenPromotionsMenu(const std::vector<std::string>& doubleArguments, const std::string& pictureName) {
  SMenuSeen seen;
  CX11ClientRun run(doubleArguments);
  if (!run.HasServer()) {
    seen.noServer = run.Failure().empty() ? "no X server" : run.Failure();
    return seen;
  }
  EXPECT_TRUE(run.Client().IsReady());
  run.Client().m_maxFrames = 2400;
  bool clicked = false;
  int32_t clickedAt = 0;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    if (!clicked) {
      // A moment after the login, so that the hub has started its promotions.
      if (frames < 120 || !run.ClickShown(stage, "lobbyOpenPromotionsButton")) return frames > 2000;
      clicked = true;
      clickedAt = frames;
      return false;
    }
    // The menu slides out in 200 ms; then the server must show that frame.
    if (CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer") == nullptr ||
        frames - clickedAt < 30 || !run.ServerShowsTheChange(stage->GetWindow()))
      return frames - clickedAt > 900;
    platform::SRect entry{};
    if (!run.ClientRectOf(stage, "lobbyBottomBarContextMenuList", entry, 0)) return frames - clickedAt > 900;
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
  const SMenuSeen with = OpenPromotionsMenu({"--promotions"}, "lobby_promotions_menu.png");
  if (!with.noServer.empty()) TND_X11_UNAVAILABLE() << with.noServer;
  std::cout << "promotions menu: " << with.picture << "\n";
  EXPECT_GT(with.starInFirstEntry, 200);
  const SMenuSeen without = OpenPromotionsMenu({}, "lobby_promotions_menu_without.png");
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

// Opens the double's first cash game's table by real clicks and reads its
// window back from the X server once the side bar shows.
STableSeen OpenCashTable(const std::vector<std::string>& doubleArguments, const std::string& pictureName) {
  STableSeen seen;
  CX11ClientRun run(doubleArguments);
  if (!run.HasServer()) {
    seen.noServer = run.Failure().empty() ? "no X server" : run.Failure();
    return seen;
  }
  EXPECT_TRUE(run.Client().IsReady());
  run.Client().m_maxFrames = 4 * CLobbyClientRun::kMaxFrames;
  e2etest::CCashTableOpener opener(run, e2etest::CCashTableOpener::kPromotionsRow);
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (!opener.Step(lobby)) return opener.Waited() > 1200;
    const auto table = opener.Table();
    if (!table) return true;
    const CX11ClientRun::SShown bar = CX11ClientRun::FindShownOn(*table, "tableButtonsSideBarContainer");
    if (bar.stage == nullptr || opener.Waited() < 60 || !run.ServerShowsTheChange(bar.stage->GetWindow()))
      return opener.Waited() > 900;
    const platform::gpu::SRgbaImage picture = run.ReadWindow(bar.stage->GetWindow());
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
  const STableSeen with = OpenCashTable({"--promotions"}, "table_bingo_button.png");
  if (!with.noServer.empty()) TND_X11_UNAVAILABLE() << with.noServer;
  std::cout << "bingo table: " << with.picture << "\n";
  EXPECT_GT(with.bingoInSideBar, 200);
  const STableSeen without = OpenCashTable({}, "table_bingo_button_without.png");
  std::cout << "table without bingo: " << without.picture << "\n";
  EXPECT_LT(without.bingoInSideBar, 20);
}

}  // namespace
