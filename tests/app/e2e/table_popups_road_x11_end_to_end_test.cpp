#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/casino/cip_web_game.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/table_settings_opener.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using TTable = tndpokerlib::CCashGameTableLibBase;

// The double's options of the demo mode (scripts/run).
const std::vector<std::string> kDemoDouble = {"--dealer", "--new-feature-balloon", "--login-page", "--hand-history",
                                              "--showcase"};

constexpr const char* kViewTabs = "lobbyCombinedPromotionsViewTabCtrl";
constexpr const char* kBingoBoard = "bingoPromoTableBingoBoardPopup";
constexpr const char* kLoyaltyBrief = "loyaltyBriefInfoPopup";
constexpr const char* kSettingsTabs = "tableSettingsTabbedViewTabCtrl";
constexpr const char* kDecks = "settingsPopupCardsPageCardDecksListView";
constexpr const char* kBackgrounds = "settingsBackgroundsPageListView";
constexpr const char* kLeaveList = "tableLeaveSitOutPopupList";
// The table's settings tab strip: six tabs, backgrounds third, cards fifth.
constexpr float kBackgroundsTab = 2.5f / 6.0f;
constexpr float kCardsTab = 4.5f / 6.0f;
// The double's casino game page's background (tools/operatord/casino.py).
constexpr uint8_t kGamePage[3] = {0x20, 0x50, 0xC0};

std::string Stored(const char* key) {
  auto* user = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(tndpokerlib::TndGetPokerDataStore(),
                                                                                  tndpokerlib::kUserSettingsTableGuid);
  CTndVariant value;
  return user != nullptr && user->GetValue(key, value) ? std::string(value.ToString().c_str()) : std::string();
}

// The casino game module, while one runs.
std::shared_ptr<CTndCIPWebGame> CasinoGame() {
  for (const auto& module : libvint::CBoss::GetInstance()->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTndCIPWebGame>(module)) return game;
  }
  return nullptr;
}

bool Shows(TTable& table, const char* name) { return CX11ClientRun::FindShownOn(table, name).object != nullptr; }

// A click at the middle of a child of the shown object (by its index path)
// once the object is laid out and at rest.
bool ClickChildAtRest(CX11ClientRun& run, TTable& table, const char* name, const char* path) {
  const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(table, name);
  if (shown.object == nullptr || !CX11ClientRun::LayoutSettled(shown.stage, name) ||
      !e2etest::CObjectRest::AtRest(shown.stage, shown.object))
    return false;
  const auto child = libvint::TndGetChildByIndexPath(shown.object, path);
  platform::SPoint point{};
  if (!child || !run.ScreenPointOfObject(shown.stage, child.get(), 0.5f, 0.5f, point)) return false;
  run.Click(point);
  return true;
}

// A click on a grid of the settings popup at shares of its size, once its
// rows are laid out and at rest.
bool ClickGridAtRest(CX11ClientRun& run, TTable& table, const char* name, float fx, float fy) {
  const CX11ClientRun::SShown grid = CX11ClientRun::FindShownOn(table, name);
  auto* list = dynamic_cast<libvint::CListView*>(grid.object);
  platform::SPoint point{};
  if (list == nullptr || list->GetNumChildren() == 0 || !CX11ClientRun::LayoutSettled(grid.stage, name) ||
      !e2etest::CObjectRest::AtRest(grid.stage, grid.object) ||
      !run.ScreenPointOfObject(grid.stage, grid.object, fx, fy, point))
    return false;
  run.Click(point);
  return true;
}

// One step of the player's road at the table: true once it is done.
struct SStep {
  const char* name;
  std::function<bool(TTable& table)> done;
};

// The player's road at an open cash table, each click once what it aims at
// shows at rest: the promotions view, the loyalty brief, the bingo board
// and a casino game opened and closed, then the side bar's extra button,
// the deck and the background changed in the table's settings.
std::vector<SStep> PopupsRoad(CX11ClientRun& run, e2etest::CTableSettingsOpener& settings) {
  const auto clickAtRest = [&run](const char* name) {
    return [&run, name](TTable& table) { return e2etest::CObjectRest::ClickAtRest(run, table, name); };
  };
  const auto gone = [](const char* name) { return [name](TTable& table) { return !Shows(table, name); }; };
  return {
      // The side bar's third place holds the bingo button alone.
      {"the bingo button",
       [&run](TTable& table) { return ClickChildAtRest(run, table, "tableButtonsSideBarContainer", "0/2"); }},
      {"the bingo board", [](TTable& table) { return Shows(table, kBingoBoard); }},
      {"the bingo board's close", [&run](TTable& table) { return ClickChildAtRest(run, table, kBingoBoard, "3"); }},
      {"the bingo board gone", gone(kBingoBoard)},
      {"the promotions button", clickAtRest("promotionWidgetControlContainer")},
      {"the promotions view",
       [](TTable& table) {
         const CX11ClientRun::SShown view = CX11ClientRun::FindShownOn(table, kViewTabs);
         return view.stage != nullptr && e2etest::CPromotionsViewOpener::SelectedPageShown(view.stage);
       }},
      {"the promotions view's close", clickAtRest("lobbyCombinedPromotionsViewButtonClose")},
      {"the promotions view gone", gone(kViewTabs)},
      {"the loyalty badge", clickAtRest("loyaltyTableWidget")},
      {"the loyalty brief",
       [](TTable& table) {
         const CX11ClientRun::SShown brief = CX11ClientRun::FindShownOn(table, kLoyaltyBrief);
         return brief.stage != nullptr && CX11ClientRun::LayoutSettled(brief.stage, kLoyaltyBrief) &&
                e2etest::CObjectRest::AtRest(brief.stage, brief.object);
       }},
      // A touch outside the brief closes it: the felt's top left corner.
      {"a touch beside the brief",
       [&run](TTable& table) {
         const CX11ClientRun::SShown felt = CX11ClientRun::FindShownOn(table, "tableBackground");
         platform::SPoint point{};
         if (felt.stage == nullptr || !run.ScreenPointOf(felt.stage, "tableBackground", 0.03f, 0.5f, point))
           return false;
         run.Click(point);
         return true;
       }},
      {"the loyalty brief gone", gone(kLoyaltyBrief)},
      {"the casino button", clickAtRest("tableCIPWidgetCtrl0")},
      {"the casino game's page",
       [&run](TTable&) {
         const auto game = CasinoGame();
         libvint::IStage* web = game ? game->GetWebStage() : nullptr;
         if (web == nullptr || !run.ServerShowsAFrameSince(web->GetWindow())) return false;
         const platform::gpu::SRgbaImage page = run.ReadWindow(web->GetWindow());
         if (CountNear(page, kGamePage[0], kGamePage[1], kGamePage[2], 6) < 20000) return false;
         // The page's exit button: 120 x 48, 24 pixels from the right and bottom.
         platform::SPoint corner{};
         if (!run.ScreenPointOf(web, CTndCIPWebGame::kWebViewName, 1.0f, 1.0f, corner)) return false;
         run.Click({corner.x - 24 - 60, corner.y - 24 - 24});
         return true;
       }},
      {"the casino game gone", [](TTable&) { return CasinoGame() == nullptr; }},
      {"the settings popup", [&settings](TTable& table) { return settings.Step(table); }},
      {"the side bar's extra button", clickAtRest("settingsPopupGeneralPageRadioButtonExtraButton1")},
      {"the extra button stored", [](TTable&) { return Stored("tableSideBarExtraButton") == "1"; }},
      {"the cards tab", [&run](TTable& table) { return run.ClickShownOn(table, kSettingsTabs, kCardsTab); }},
      // The grid's second cell, the four-colour deck (cells 110 of its 330 px apart).
      {"the four-colour deck",
       [&run](TTable& table) { return ClickGridAtRest(run, table, kDecks, (110.0f + 32.0f) / 330.0f, 0.2f); }},
      {"the deck stored", [](TTable&) { return Stored("userCardDeckId") == "fourcolour"; }},
      {"the backgrounds tab",
       [&run](TTable& table) { return run.ClickShownOn(table, kSettingsTabs, kBackgroundsTab); }},
      // Background 2: cells 140 of the grid's 700 px apart.
      {"background 2",
       [&run](TTable& table) {
         return ClickGridAtRest(run, table, kBackgrounds, (140.0f + 68.0f) / 700.0f, 44.0f / 264.0f);
       }},
      {"the settings' close", clickAtRest("tableSettingsTabbedViewButtonClose")},
      {"the settings gone", gone(kSettingsTabs)},
  };
}

// After the table's exit control, its "Leave table" row and, for a seated
// player, the question's yes, each once as it shows at rest. A closing
// table frees its stages on its own thread: nothing is looked for then.
void AnswerTheLeave(CX11ClientRun& run, TTable& table, bool& rowClicked, bool& questionAnswered) {
  if (table.IsClosing()) return;
  const CX11ClientRun::SShown menu = CX11ClientRun::FindShownOn(table, kLeaveList);
  auto* list = dynamic_cast<libvint::CListView*>(menu.object);
  if (!rowClicked && list != nullptr && list->GetDataProvider()) {
    const int32_t leave = static_cast<int32_t>(list->GetDataProvider()->GetCount()) - 1;
    rowClicked = e2etest::CObjectRest::ClickAtRest(run, menu.stage, kLeaveList, leave - list->GetFirstShownPosition());
  }
  if (!questionAnswered) questionAnswered = e2etest::CObjectRest::ClickAtRest(run, table, "tableMsgBoxButton0");
}

// What a run of the road ends with: the name of the stage the ending has
// reached (the time-out guard restarts at each new one), called at every
// frame once the road is done, with the lobby and the table (null once it
// has gone). The client ends the run by quitting.
using TEnding = std::function<std::string(CTalmirLobby* lobby, TTable* table)>;

struct SRoadRun {
  int32_t exitCode = -1;
  std::string failure;
  // The ending's stage when the run ended.
  std::string reached;
  std::weak_ptr<TTable> table;
};

// Demo mode: the player opens a cash table and walks the popups road there,
// then the ending takes over.
SRoadRun RunTheRoad(CX11ClientRun& run, const TEnding& ending) {
  SRoadRun result;
  // No buy-in dialog comes up over the popups.
  run.Client().Double().Control("POST", "cash-table", R"({"hold": true})");
  e2etest::CCashTableOpener opener(run, e2etest::CCashTableOpener::kPromotionsRow);
  e2etest::CTableSettingsOpener settings(run);
  const std::vector<SStep> road = PopupsRoad(run, settings);
  size_t step = 0;
  bool opened = false;
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage stuck;
  const auto at = [&] { return step < road.size() ? std::string(road[step].name) : "the ending at " + result.reached; };
  result.exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const auto table = result.table.lock();
    if (deadline.Passed() || opener.Late()) {
      const CX11ClientRun::SShown felt =
          table ? CX11ClientRun::FindShownOn(*table, "tableBackground") : CX11ClientRun::SShown{};
      if (felt.stage != nullptr) stuck = run.ReadWindow(felt.stage->GetWindow());
      result.failure = (opened ? at() : "the table's opening") + " timed out";
      return true;
    }
    if (!opened) {
      if (!opener.Step(lobby)) return false;
      opened = true;
      result.table = opener.Table();
      deadline.Restart();
      return false;
    }
    if (step < road.size()) {
      if (!table) {
        result.failure = "the table went at " + at();
        return true;
      }
      if (!road[step].done(*table)) return false;
      ++step;
      deadline.Restart();
      return false;
    }
    const std::string reached = ending(lobby, table.get());
    if (reached != result.reached) deadline.Restart();
    result.reached = reached;
    return false;
  });
  if (stuck.width > 0)
    std::cout << "the table where the road stopped: " << CX11ClientRun::SavePng("table_popups_road_stuck.png", stuck)
              << "\n";
  return result;
}

// The lobby's close and each question of the quit answered once as it
// shows; the tables' windows stay raised over the lobby's, so the yes is
// pressed by its button-up message, not by a pointer click.
std::string Quit(CTalmirLobby* lobby, bool& asked, bool& pressed) {
  if (!asked) {
    platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
    asked = true;
  }
  if (lobby == nullptr) return "quitting";
  const auto yes = lobby->GetModalStage()->FindObjectByNameShared("appFullScreenMsgBoxAccept");
  if (CX11ClientRun::FindShownObject(lobby->GetModalStage(), "appFullScreenMsgBoxAccept") == nullptr) {
    pressed = false;
  } else if (!pressed && yes) {
    CLobbyClientRun::MainWindow()->PostMessage(yes, platform::kMsgLeftButtonUp, CTndVariant());
    pressed = true;
  }
  return "quitting";
}

std::string TailOf(const std::string& log) { return log.substr(log.size() > 6000 ? log.size() - 6000 : 0); }

// After the road the player leaves the table by its exit control. The table
// goes for good (its module freed, its popups and settings pages with it),
// the lobby still answers a click on its menu button afterwards, and the
// client quits through its question with exit code 0.
TEST(TablePopupsRoadX11EndToEndTest, LeavingTheTableAfterItsPopupsLeavesALiveLobby) {
  CX11ClientRun run(kDemoDouble);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  bool exitClicked = false;
  bool rowClicked = false;
  bool questionAnswered = false;
  bool menuClicked = false;
  bool asked = false;
  bool pressed = false;
  const SRoadRun result = RunTheRoad(run, [&](CTalmirLobby* lobby, TTable* table) -> std::string {
    if (asked) return Quit(lobby, asked, pressed);
    if (table != nullptr) {
      if (!exitClicked) exitClicked = e2etest::CObjectRest::ClickAtRest(run, *table, "tndPokerTableExitButton");
      if (exitClicked) AnswerTheLeave(run, *table, rowClicked, questionAnswered);
      return "leaving";
    }
    if (lobby == nullptr) return "the lobby";
    if (!menuClicked) menuClicked = run.ClickShown(lobby->GetMainStage(), "lobbyMainMenuButton");
    if (CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyMainSlideMenuList") == nullptr)
      return "the lobby's menu";
    return Quit(lobby, asked, pressed);
  });
  const std::string log = run.Client().Log();
  EXPECT_EQ(result.failure, "") << TailOf(log);
  EXPECT_EQ(result.reached, "quitting") << "the client ended before the quit\n" << TailOf(log);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.table.expired()) << "the table outlived the client";
}

// After the road the player quits with the table open: the client leaves
// and frees it with every module and ends with exit code 0.
TEST(TablePopupsRoadX11EndToEndTest, QuittingWithTheTableOpenAfterItsPopupsEndsCleanly) {
  CX11ClientRun run(kDemoDouble);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  bool asked = false;
  bool pressed = false;
  const SRoadRun result = RunTheRoad(run, [&](CTalmirLobby* lobby, TTable*) { return Quit(lobby, asked, pressed); });
  const std::string log = run.Client().Log();
  EXPECT_EQ(result.failure, "") << TailOf(log);
  EXPECT_EQ(result.reached, "quitting") << TailOf(log);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.table.expired()) << "the table outlived the client";
}

}  // namespace
