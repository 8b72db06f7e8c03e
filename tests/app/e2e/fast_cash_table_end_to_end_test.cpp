#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "platform/window_system.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/shell/poker_manager_accessors.h"
#include "tndpokerlib/controls/ibet_slider.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/table/formats/lumora20_table_player_container.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

namespace {

// The double's fast cash game (lobby_lists.py: flag 4) and the hero's fast cash
// avatars there before and after the hand (fast_cash_tables.py).
constexpr int32_t kFastCashGame = 201;
constexpr int32_t kHeroAvatar = 5001;
constexpr int32_t kHeroAvatarLevelled = 5002;
// The hero's bet on the flop in the double's script, in cents.
constexpr int64_t kScriptedBet = 200;

std::shared_ptr<tndpokerlib::CLumora20CashGameTableLibBase> OpenFastCashTable() {
  libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
  for (uint64_t i = 0; i < modules->GetGameModulesCount(); ++i) {
    if (auto table =
            std::dynamic_pointer_cast<tndpokerlib::CLumora20CashGameTableLibBase>(modules->GetGameModuleAt(i))) {
      return table;
    }
  }
  return nullptr;
}

bool IsKnownFastCashGame() {
  auto* games = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(tndpokerlib::TndGetPokerDataStore(),
                                                                               tndpokerlib::kCashGamesTableGuid);
  tndpokerlib::__SCashGameDBTableRecord__ game;
  return games != nullptr && games->GetCashGame(static_cast<uint32_t>(kFastCashGame), game) && (game.flags & 4) != 0;
}

// What the seats of the table show of the fast cash levels.
struct SSeatLevels {
  // Seats whose avatar is one of the fast cash avatars.
  std::vector<int32_t> avatars;
  // Seats playing a level-up (the avatar's or the seat's animation shown).
  int32_t levellingUp = 0;
  bool heroLevelledUp = false;
};

bool Shows(const libvint::CDisplayObject* object) { return object != nullptr && object->IsVisible(); }

SSeatLevels ReadSeats(tndpokerlib::CLumora20CashGameTableLibBase& table) {
  SSeatLevels read;
  libvint::IStage* game = table.GetGameStage();
  if (game == nullptr) return read;
  game->GetStageObject().Lock();
  for (int32_t i = 0; i < 9; ++i) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> container;
    if (!table.GetPlayerContainer(i, container)) continue;
    auto* seat = dynamic_cast<tndpokerlib::CLumora20TablePlayerContainer*>(container.get());
    if (seat == nullptr) continue;
    const int32_t avatar = seat->GetCurrentAvatarId();
    if (avatar >= 5000) read.avatars.push_back(avatar);
    const bool playing = Shows(seat->GetAvatarLevelUpAnimation()) || Shows(seat->GetLevelUpAnimation());
    read.levellingUp += playing ? 1 : 0;
    read.heroLevelledUp = read.heroLevelledUp || (playing && avatar == kHeroAvatarLevelled);
  }
  game->GetStageObject().Unlock();
  return read;
}

// The double's fast cash hand in the running client: the hero, seated with
// the avatar of level 2, plays the scripted hand at his turns (check; bet;
// check; check); as the hand finishes the double gives him the avatar of
// level 3 and his seat, only his, plays the level-up.
TEST(FastCashTableEndToEndTest, TheHerosSeatLevelsUpWhenTheDoublesHandEndsWithHisNextAvatar) {
  CX11ClientRun run({"--tournaments", "0", "--cash-buyin", "seated", "--cash-seat-delay", "0"});
  if (!run.HasServer()) GTEST_SKIP() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  // The hero's actions of the scripted hand, each with how many of its kind
  // the double has once it is taken.
  const std::vector<std::pair<std::string, size_t>> actions = {{"check", 1}, {"bet", 1}, {"check", 2}, {"check", 3}};
  enum { kLogin, kTable, kActions, kLevelUp } phase = kLogin;
  size_t action = 0;
  int32_t since = 0;
  SSeatLevels before;
  SSeatLevels after;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    const auto next = [&](auto to) {
      phase = to;
      since = run.Client().Frames();
      return false;
    };
    switch (phase) {
      case kLogin: {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
        // Opened as a fast cash table once the lobby's list says the game is one.
        if (!IsKnownFastCashGame()) return false;
        CTndVariant request(TndVariantMap{});
        request.SetKey("cashGameId", kFastCashGame);
        CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
        return next(kTable);
      }
      case kTable: {
        const auto table = OpenFastCashTable();
        if (!table || table->IsLoading()) return false;
        // Greeted: the hand comes.
        if (jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=hello", 0, 0)).Count() == 0) return false;
        return next(kActions);
      }
      case kActions: {
        const auto& [name, count] = actions[action];
        if (jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=" + name, 0, 0)).Count() >= count) {
          ++action;
          return next(action == actions.size() ? kLevelUp : kActions);
        }
        const auto table = OpenFastCashTable();
        if (!table) return true;
        const SSeatLevels seen = ReadSeats(*table);
        if (!seen.avatars.empty()) before = seen;
        // A button pressed before it took its state does nothing: pressed
        // again, a second apart, until the double has the action. The press
        // comes as the button's own click posts it.
        if (waited % 30 != 29) return false;
        const std::string button = name == "bet" ? "buttonTablePlayerActionBet" : "buttonTablePlayerActionCheck";
        std::vector<libvint::IStage*> stages;
        table->GetStages(stages);
        for (libvint::IStage* stage : stages) {
          if (stage == nullptr || !stage->IsActive()) continue;
          stage->GetStageObject().Lock();
          // The scripted bet of 2.00, as the slider's drag sets it.
          if (auto* slider =
                  dynamic_cast<tndpokerlib::ITndBetSlider*>(CX11ClientRun::FindShownObject(stage, "tableBetSlider"));
              slider != nullptr && name == "bet") {
            slider->SetValue(kScriptedBet);
          }
          auto* shown = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, button));
          if (shown != nullptr) shown->PostMessage(514, CTndVariant());
          stage->GetStageObject().Unlock();
        }
        return false;
      }
      case kLevelUp: {
        const auto table = OpenFastCashTable();
        if (!table) return true;
        after = ReadSeats(*table);
        return after.heroLevelledUp;
      }
    }
    return false;
  });
  const std::string log = run.Client().Log();
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kLevelUp) << operatorDouble.ScriptStatus(0) << "\n" << log;
  EXPECT_EQ(before.avatars, std::vector<int32_t>{kHeroAvatar})
      << "through the hand only the hero has a fast cash avatar";
  EXPECT_EQ(before.levellingUp, 0) << "a first avatar plays nothing";
  EXPECT_TRUE(after.heroLevelledUp) << operatorDouble.ScriptStatus(0);
  const CTndVariant bets = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=bet"));
  ASSERT_EQ(bets.Count(), 1u);
  EXPECT_EQ(jsontest::Member(jsontest::Member(*bets.GetVector()[0], "params"), "cost").ToInt64(), kScriptedBet)
      << "the scripted bet";
  EXPECT_EQ(after.levellingUp, 1) << "the hero's seat alone";
}

// The window's pixel at a client point.
std::array<uint8_t, 3> PixelAt(const platform::gpu::SRgbaImage& picture, const platform::SPoint& at) {
  const size_t index = (static_cast<size_t>(at.y) * static_cast<size_t>(picture.width) + static_cast<size_t>(at.x)) * 4;
  if (at.x < 0 || at.y < 0 || index + 2 >= picture.pixels.size()) return {};
  return {picture.pixels[index], picture.pixels[index + 1], picture.pixels[index + 2]};
}

bool Near(const std::array<uint8_t, 3>& a, const std::array<uint8_t, 3>& b, int32_t tolerance) {
  for (size_t i = 0; i < 3; ++i) {
    if (std::abs(int32_t{a[i]} - int32_t{b[i]}) > tolerance) return false;
  }
  return true;
}

// The double's seated fast cash hand in the X server's picture: while the
// hero is seated, at his turn and after his check, no "Sit in" shows; at his
// turn, where the action panel lies over the felt between its controls, the
// felt shows as it does at the mirrored point above the table's middle (the
// felt is drawn symmetrically): the panel lays no dark ground over it.
TEST(FastCashTableEndToEndTest, TheSeatedHeroSeesTheFeltUnderTheActionPanelAndNoSitInButton) {
  CX11ClientRun run({"--tournaments", "0", "--cash-buyin", "seated", "--cash-seat-delay", "0"});
  if (!run.HasServer()) GTEST_SKIP() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  enum { kLogin, kTable, kTurn, kChecked, kDone } phase = kLogin;
  int32_t since = 0;
  bool sitInAtTurn = true;
  bool sitInAfter = true;
  platform::SRect panel{};
  platform::SPoint under{};
  platform::SPoint mirrored{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    const auto next = [&](auto to) {
      phase = to;
      since = run.Client().Frames();
      return false;
    };
    if (phase == kLogin) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
      if (!IsKnownFastCashGame()) return false;
      CTndVariant request(TndVariantMap{});
      request.SetKey("cashGameId", kFastCashGame);
      CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
      return next(kTable);
    }
    const auto table = OpenFastCashTable();
    if (!table) return phase != kTable;
    libvint::IStage* ui = table->GetUILayoutStage();
    libvint::IStage* game = table->GetGameStage();
    if (table->IsLoading() || ui == nullptr || game == nullptr) return false;
    const bool checked = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=check", 0, 0)).Count() > 0;
    switch (phase) {
      case kLogin:
        return false;
      case kTable:
        if (jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=hello", 0, 0)).Count() == 0) return false;
        // The X server keeps no pixels of a covered window: the lobby goes aside.
        platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                                  std::nullopt);
        platform::Windows().Raise(game->GetWindow()->GetNativeHandle(), true);
        return next(kTurn);
      case kTurn: {
        if (checked) return next(kChecked);
        if (CX11ClientRun::FindShownObject(ui, "buttonTablePlayerActionCheck") == nullptr || waited < 30) return false;
        if (picture.pixels.empty()) {
          platform::SRect felt;
          if (!run.ClientRectOf(ui, "tableActionUI", panel) || !run.ClientRectOf(game, "tableFelt", felt)) return false;
          // Above the bet entry, left of the middle: no control there at the hero's turn.
          under = {panel.left + panel.Width() / 10, panel.top + panel.Height() / 10};
          mirrored = {under.x, felt.top + felt.bottom - under.y};
          sitInAtTurn = CX11ClientRun::FindShownObject(ui, "sit_in_button") != nullptr;
          picture = run.ReadWindow(game->GetWindow());
        }
        // A button pressed before it took its state does nothing: pressed a
        // second apart until the double has the check.
        if (waited % 30 == 29) run.ClickShown(ui, "buttonTablePlayerActionCheck");
        return false;
      }
      case kChecked:
        if (waited < 30) return false;
        sitInAfter = CX11ClientRun::FindShownObject(ui, "sit_in_button") != nullptr;
        return next(kDone);
      case kDone:
        return true;
    }
    return false;
  });
  if (!picture.pixels.empty())
    std::cout << "table: " << CX11ClientRun::SavePng("fast_cash_seated_felt.png", picture) << "\n";
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone) << operatorDouble.ScriptStatus(0) << "\n" << run.Client().Log();
  EXPECT_FALSE(sitInAtTurn) << "no sit-in at the seated hero's turn";
  EXPECT_FALSE(sitInAfter) << "no sit-in after his check";
  // The two points on the felt, one under the panel, the other above the table's middle.
  ASSERT_LT(mirrored.y, panel.top) << "the mirrored point lies above the panel";
  const std::array<uint8_t, 3> felt = PixelAt(picture, mirrored);
  const std::array<uint8_t, 3> seen = PixelAt(picture, under);
  EXPECT_GT(int32_t{felt[1]}, int32_t{felt[0]} + 40) << "a green felt point";
  EXPECT_TRUE(Near(seen, felt, 12)) << "under the panel " << int32_t{seen[0]} << "," << int32_t{seen[1]} << ","
                                    << int32_t{seen[2]} << " against the felt " << int32_t{felt[0]} << ","
                                    << int32_t{felt[1]} << "," << int32_t{felt[2]};
}

}  // namespace
