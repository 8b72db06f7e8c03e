#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include "tests/tndpokerlib/table/table_x11_support.h"

namespace {

using tndpokerlib::CCashGameTableLibBase;

constexpr int32_t kScreenWidth = 1920;
// How far openbox's frame may move a tiled window's edge from its cell's.
constexpr int32_t kFrameSlack = 2;
constexpr int32_t kScreenHeight = 1080;
// The empty places of the grid and the picked cells (tools/tableart,
// draw_table_chrome.py; the popup's "colorCellSelected").
constexpr uint8_t kGridEdge[] = {120, 144, 176};
constexpr uint8_t kCellSelected[] = {67, 160, 71};

std::string Text(const platform::SRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + "x" +
         std::to_string(rect.Height());
}

libvint::IWindow* WindowOf(libvint::IGameModule& module) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->GetWindow() != nullptr) return stage->GetWindow();
  }
  return nullptr;
}

// The slide menu's list once it has its rows; null before.
libvint::CDisplayObject* MenuRows(const CX11ClientRun::SShown& menu) {
  libvint::CDisplayObject* rows = nullptr;
  const std::function<void(libvint::CDisplayObject*)> walk = [&](libvint::CDisplayObject* node) {
    if (dynamic_cast<libvint::CListView*>(node) != nullptr && node->GetNumChildren() > 0) rows = node;
    for (int32_t i = 0; rows == nullptr && i < node->GetNumChildren(); ++i) walk(node->GetChildObjectAt(i));
  };
  menu.stage->GetStageObject().Lock();
  walk(dynamic_cast<libvint::CDisplayObject*>(menu.object));
  menu.stage->GetStageObject().Unlock();
  return rows;
}

// The player's steps: opening the table of the lobby's next cash game, or
// picking a cell of the tiling popup in the front table and a button.
struct SStep {
  bool open;
  int32_t cell;
  const char* button;
};

// Under openbox on a 1920 x 1080 screen the player opens two cash tables
// from the lobby, picks "Tile tables..." in the front table's main menu,
// sees the grid, picks two columns and two rows and presses Resize, opens a
// third table, which takes the grid's next free cell, then picks one column
// and three rows and presses Keep size: every click an XTest click, every
// place the X server's.
TEST(TableTilingX11EndToEndTest, TablesOpenBesideTheLobbyAndThePopupsGridTilesThemWithBothButtons) {
  CX11ClientRun run({"--tournaments", "0"}, {kScreenWidth, kScreenHeight, true});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  // The tables wait for players: nothing moves them but the player and the tiling.
  ASSERT_NE(operatorDouble.Control("POST", "cash-table", R"({"hold": true})").find("true"), std::string::npos);

  // Cell 7 is two columns and two rows, cell 12 one column and three rows.
  const SStep steps[] = {{true, 0, nullptr},
                         {true, 0, nullptr},
                         {false, 7, "tablesTilingPopupButtonResize"},
                         {true, 0, nullptr},
                         {false, 12, "tablesTilingPopupButtonCurrentSize"}};
  enum EPhase {
    kLogin,
    kStep,
    kRaiseLobby,
    kCashRow,
    kCashPlay,
    kTableOpens,
    kMenu,
    kTileRow,
    kPopupShows,
    kCell,
    kApply,
    kTiled,
  };
  EPhase phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  size_t step = 0;
  size_t tables = 0;
  std::string failure;
  // The lobby's frame, and each table's when it opened.
  platform::SRect lobbyOuter;
  std::vector<platform::SRect> opened;
  platform::gpu::SRgbaImage gridPicture;
  platform::gpu::SRgbaImage pickedPicture;
  platform::SRect popupRect;
  // The tables' frames once each grid was applied.
  std::vector<std::vector<platform::SRect>> tiled;
  platform::gpu::SRgbaImage screen;
  // The screen once the first two tables opened.
  platform::gpu::SRgbaImage openedScreen;
  const auto fail = [&](const std::string& why) {
    failure = why;
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    since = run.Client().Frames();
    deadline.Restart();
    return false;
  };
  const auto clickObject = [&](const CX11ClientRun::SShown& found) {
    platform::SPoint point;
    if (found.object == nullptr || !run.ScreenPointOfObject(found.stage, found.object, 0.5f, 0.5f, point)) return false;
    run.Click(point);
    return true;
  };
  const auto frames = [&](const std::vector<std::shared_ptr<CCashGameTableLibBase>>& modules) {
    std::vector<platform::SRect> outers;
    for (const auto& module : modules) outers.push_back(run.ServerOuter(WindowOf(*module)));
    return outers;
  };
  // A point of the lobby's frame that no table covers: its title bar, else its bottom edge.
  const auto lobbyFramePoint = [&](const std::vector<platform::SRect>& covers) {
    const int32_t middle = lobbyOuter.left + lobbyOuter.Width() / 2;
    for (const platform::SPoint point :
         {platform::SPoint{middle, lobbyOuter.top + 6}, platform::SPoint{middle, lobbyOuter.bottom - 2}}) {
      if (std::none_of(covers.begin(), covers.end(), [&](const platform::SRect& r) { return r.Contains(point); }))
        return point;
    }
    return platform::SPoint{middle, lobbyOuter.top + 6};
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    if (deadline.Passed())
      return fail("phase " + std::to_string(phase) + " of step " + std::to_string(step) + " timed out");
    const auto modules = e2etest::ListedModulesOf<CCashGameTableLibBase>();
    // The last table opened is the one in front.
    const std::shared_ptr<CCashGameTableLibBase> front = modules.empty() ? nullptr : modules.back();
    switch (phase) {
      case kLogin: {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        libvint::IStage* main = lobby->GetMainStage();
        auto* menu =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
        // "Cash games" is the main menu's first entry.
        if (menu == nullptr || !run.ClickShown(main, "lobbyMainSDIContainerMainMenu", -menu->GetFirstShownPosition()))
          return false;
        lobbyOuter = run.ServerOuter(CLobbyClientRun::MainWindow());
        return next(kStep);
      }
      case kStep:
        if (step == std::size(steps)) {
          screen = tabletest::ReadX11Window(run.Peer(), XDefaultRootWindow(run.Peer()), kScreenWidth, kScreenHeight);
          return true;
        }
        if (!steps[step].open) return next(kMenu);
        return next(tables == 0 ? kCashRow : kRaiseLobby);
      case kRaiseLobby:
        // A press on the lobby's frame brings it in front of the tables.
        if (waited == 1) run.Click(lobbyFramePoint(frames(modules)));
        return waited < 20 ? false : next(kCashRow);
      case kCashRow: {
        // The game of the next table, clicked a second apart until its row is the selected one.
        const int32_t row = static_cast<int32_t>(tables);
        libvint::IStage* main = lobby == nullptr ? nullptr : lobby->GetMainStage();
        const CX11ClientRun::SListLook list = CX11ClientRun::LookAtList(main, "cashPlayPageGamesListView");
        if (list.rows <= row) return false;
        if (list.selected == row) return next(kCashPlay);
        if (waited % 30 == 29) run.ClickShown(main, "cashPlayPageGamesListView", row - list.firstShown);
        return false;
      }
      case kCashPlay:
        if (modules.size() > tables) return next(kTableOpens);
        if (lobby != nullptr && waited % 30 == 29) run.ClickShown(lobby->GetMainStage(), "cashPlayPageButtonPlay");
        return false;
      case kTableOpens: {
        if (front == nullptr || front->IsLoading() ||
            CX11ClientRun::FindShownOn(*front, "tablePlayersWaitingScreen").object == nullptr)
          return false;
        // Read once the frame stood still for a second: the window manager
        // placed it, and a tiling moved it on.
        const platform::SRect outer = run.ServerOuter(WindowOf(*front));
        if (waited % 30 != 0) return false;
        const bool settled = tables < opened.size() && opened[tables] == outer && outer.Width() > 0;
        if (tables == opened.size()) opened.push_back(outer);
        opened[tables] = outer;
        if (!settled) return false;
        ++tables;
        ++step;
        if (tables == 2) {
          openedScreen =
              tabletest::ReadX11Window(run.Peer(), XDefaultRootWindow(run.Peer()), kScreenWidth, kScreenHeight);
        }
        return next(kStep);
      }
      case kMenu: {
        const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(*front, "tableMainSlideMenuContainer");
        platform::SRect rect;
        if (menu.object != nullptr && run.ClientRectOfObject(menu.stage, menu.object, rect) && rect.left >= 0) {
          return next(kTileRow);
        }
        // Pressed again only once a slide would have ended.
        if (waited % 45 == 1) clickObject(CX11ClientRun::FindShownOn(*front, "tableMainMenuButton"));
        return false;
      }
      case kTileRow: {
        const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(*front, "tableMainSlideMenuContainer");
        libvint::CDisplayObject* rows = menu.object == nullptr ? nullptr : MenuRows(menu);
        if (rows == nullptr || rows->GetNumChildren() < 2) return false;
        // "Tile tables..." follows the hand rankings.
        platform::SPoint point;
        if (!run.ScreenPointOfObject(menu.stage, rows->GetChildObjectAt(1), 0.5f, 0.5f, point)) return false;
        run.Click(point);
        return next(kPopupShows);
      }
      case kPopupShows: {
        const CX11ClientRun::SShown popup = CX11ClientRun::FindShownOn(*front, "tablesTilingPopup");
        // A few frames for the popup's first picture.
        if (popup.object == nullptr || waited < 15) return false;
        if (!run.ClientRectOfObject(popup.stage, popup.object, popupRect)) return false;
        if (gridPicture.width == 0) gridPicture = run.ReadWindow(WindowOf(*front));
        return next(kCell);
      }
      case kCell: {
        const std::string cell = "tablesTilingPopupCell" + std::to_string(steps[step].cell);
        if (!clickObject(CX11ClientRun::FindShownOn(*front, cell))) return fail("no " + cell);
        return next(kApply);
      }
      case kApply:
        if (waited < 15) return false;
        if (pickedPicture.width == 0) pickedPicture = run.ReadWindow(WindowOf(*front));
        if (!clickObject(CX11ClientRun::FindShownOn(*front, steps[step].button))) return fail("no button");
        tiled.emplace_back();
        return next(kTiled);
      case kTiled: {
        // Read until the frames stood still for a second.
        if (waited % 30 != 0) return false;
        const std::vector<platform::SRect> now = frames(modules);
        const bool settled = now == tiled.back();
        tiled.back() = now;
        if (!settled) return false;
        ++step;
        return next(kStep);
      }
    }
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(failure, "") << run.Client().Log();
  ASSERT_EQ(opened.size(), 3u);
  ASSERT_EQ(tiled.size(), 2u);
  std::cout << "opened: " << Text(opened[0]) << ", " << Text(opened[1]) << ", then " << Text(opened[2])
            << "; lobby: " << Text(lobbyOuter) << "\n";
  std::cout << "resized: " << Text(tiled[0][0]) << ", " << Text(tiled[0][1]) << "; kept: " << Text(tiled[1][0]) << ", "
            << Text(tiled[1][1]) << ", " << Text(tiled[1][2]) << "\n";

  std::cout << "two tables opened: " << CX11ClientRun::SavePng("table_tiling_opened.png", openedScreen) << "\n";
  // The first two tables open where the window manager found room, not on
  // the lobby's place nor on each other.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(opened[i].left == lobbyOuter.left && opened[i].top == lobbyOuter.top)
        << "table at " << Text(opened[i]) << ", lobby at " << Text(lobbyOuter);
  }
  EXPECT_FALSE(opened[0].left == opened[1].left && opened[0].top == opened[1].top) << "one table on the other";

  // The grid shows before a cell is picked; the picked cells show in the
  // selected colour: four of them for two columns and two rows.
  ASSERT_GT(gridPicture.width, 0);
  std::cout << "the tiling popup: " << CX11ClientRun::SavePng("table_tiling_popup.png", gridPicture) << "\n";
  std::cout << "two by two picked: " << CX11ClientRun::SavePng("table_tiling_picked.png", pickedPicture) << "\n";
  EXPECT_GT(CountNear(gridPicture, kGridEdge[0], kGridEdge[1], kGridEdge[2], 8, popupRect), 24 * 100)
      << "the edges of the grid's 24 places";
  const int32_t picked = CountNear(pickedPicture, kCellSelected[0], kCellSelected[1], kCellSelected[2], 8, popupRect);
  // A cell is a 48 x 48 rounded square.
  EXPECT_GT(picked, 4 * 2000) << "four picked cells";
  EXPECT_LT(picked, 5 * 2000) << "only four";

  // Resize: two columns of the screen's half width, the windows' client
  // area in its 16 : 9 shape, side by side from the corner in the order the
  // tables opened.
  // The cells are planned from the engine's frame, not openbox's thinner
  // one: a column may come out up to the frame's 2 px narrower.
  ASSERT_EQ(tiled[0].size(), 2u);
  const int32_t height = tiled[0][0].Height();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(tiled[0][i].Width(), kScreenWidth / 2, kFrameSlack) << Text(tiled[0][i]);
    EXPECT_EQ(tiled[0][i].Height(), height) << Text(tiled[0][i]);
    EXPECT_EQ(tiled[0][i].top, 0) << Text(tiled[0][i]);
    EXPECT_NEAR(tiled[0][i].left, static_cast<int32_t>(i) * kScreenWidth / 2, kFrameSlack) << Text(tiled[0][i]);
  }
  // The third table takes the grid's next free cell at the tiled size: the
  // second row, which ends at the screen's bottom when two rows do not fit.
  // The grid's step comes from the size the engine asked for, which counts
  // the engine's own frame rather than the window manager's thinner one, so
  // the row may stand a few pixels higher than the real height puts it.
  const int32_t secondRow = std::min(height, kScreenHeight - height);
  EXPECT_EQ(opened[2].left, 0) << Text(opened[2]);
  EXPECT_NEAR(opened[2].Width(), kScreenWidth / 2, kFrameSlack) << Text(opened[2]);
  EXPECT_EQ(opened[2].Height(), height) << Text(opened[2]);
  EXPECT_LE(opened[2].top, secondRow) << Text(opened[2]);
  EXPECT_GT(opened[2].top, secondRow - 16) << Text(opened[2]);
  // Keep size: one column of three rows, the windows as big as before, the
  // rows spread so that the last ends at the screen's bottom.
  ASSERT_EQ(tiled[1].size(), 3u);
  const int32_t rowStep = std::min(height, (kScreenHeight - height) / 2);
  for (size_t i = 0; i < 3; ++i) {
    const int32_t top = static_cast<int32_t>(i) * rowStep;
    EXPECT_EQ(tiled[1][i].left, 0) << Text(tiled[1][i]);
    EXPECT_EQ(tiled[1][i].top, top) << Text(tiled[1][i]);
    EXPECT_EQ(tiled[1][i].Height(), height) << Text(tiled[1][i]);
    EXPECT_NEAR(tiled[1][i].Width(), kScreenWidth / 2, kFrameSlack) << Text(tiled[1][i]);
  }
  ASSERT_GT(screen.width, 0);
  std::cout << "the tiled tables: " << CX11ClientRun::SavePng("table_tiling_screen.png", screen) << "\n";
}

}  // namespace
