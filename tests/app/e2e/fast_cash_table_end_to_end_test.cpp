#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "platform/window_system.h"
#include "tests/app/e2e/fast_cash_table_run.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/controls/ibet_slider.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/table/formats/lumora20_table_player_container.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

namespace {

// The hero's fast cash avatars at the double's fast cash game before and
// after the hand (fast_cash_tables.py).
constexpr int32_t kHeroAvatar = 5001;
constexpr int32_t kHeroAvatarLevelled = 5002;
// The hero's bet on the flop in the double's script, in cents.
constexpr int64_t kScriptedBet = 200;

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
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  // The hero's actions of the scripted hand, each with how many of its kind
  // the double has once it is taken.
  const std::vector<std::pair<std::string, size_t>> actions = {{"check", 1}, {"bet", 1}, {"check", 2}, {"check", 3}};
  fastcashtest::CFastCashTableRun table(run);
  enum { kActions, kLevelUp };
  size_t action = 0;
  SSeatLevels before;
  SSeatLevels after;
  const int32_t exitCode = table.Run([&](fastcashtest::TFastCashTable& fastCash, int32_t waited) {
    if (table.Phase() == kLevelUp) {
      after = ReadSeats(fastCash);
      return after.heroLevelledUp;
    }
    const auto& [name, count] = actions[action];
    if (table.Received(name) >= count) {
      ++action;
      return table.Next(action == actions.size() ? kLevelUp : kActions);
    }
    const SSeatLevels seen = ReadSeats(fastCash);
    if (!seen.avatars.empty()) before = seen;
    // A button pressed before it took its state does nothing: pressed
    // again, a second apart, until the double has the action. The press
    // comes as the button's own click posts it.
    if (waited % 30 != 29) return false;
    const std::string button = name == "bet" ? "buttonTablePlayerActionBet" : "buttonTablePlayerActionCheck";
    std::vector<libvint::IStage*> stages;
    fastCash.GetStages(stages);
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
  });
  const std::string log = run.Client().Log();
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(table.Phase(), kLevelUp) << table.Failure() << operatorDouble.ScriptStatus(0) << "\n" << log;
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
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  fastcashtest::CFastCashTableRun table(run);
  enum { kAside, kTurn, kChecked, kDone };
  bool sitInAtTurn = true;
  bool sitInAfter = true;
  platform::SRect panel{};
  platform::SPoint under{};
  platform::SPoint mirrored{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = table.Run([&](fastcashtest::TFastCashTable& fastCash, int32_t waited) {
    libvint::IStage* ui = fastCash.GetUILayoutStage();
    libvint::IStage* game = fastCash.GetGameStage();
    if (ui == nullptr || game == nullptr) return false;
    switch (table.Phase()) {
      case kAside:
        // The X server keeps no pixels of a covered window: the lobby goes aside.
        platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                                  std::nullopt);
        platform::Windows().Raise(game->GetWindow()->GetNativeHandle(), true);
        return table.Next(kTurn);
      case kTurn: {
        if (table.Received("check") > 0) return table.Next(kChecked);
        if (CX11ClientRun::FindShownObject(ui, "buttonTablePlayerActionCheck") == nullptr || waited < 30) return false;
        if (picture.pixels.empty()) {
          platform::SRect felt;
          if (!run.ClientRectOf(ui, "tableActionUI", panel) || !run.ClientRectOf(game, "tableFelt", felt)) return false;
          // Between the bet presets and the bet entry (the gap from 30 to 36
          // of the panel's rows): no control there at the hero's turn.
          under = {panel.left + panel.Width() / 10, panel.top + 33};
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
        return table.Next(kDone);
      default:
        return true;
    }
  });
  if (!picture.pixels.empty())
    std::cout << "table: " << CX11ClientRun::SavePng("fast_cash_seated_felt.png", picture) << "\n";
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(table.Phase(), kDone) << table.Failure() << table.Diagnose();
  EXPECT_FALSE(sitInAtTurn) << "no sit-in at the seated hero's turn";
  EXPECT_FALSE(sitInAfter) << "no sit-in after his check";
  // The two points on the felt, one under the panel, the other above the table's middle.
  ASSERT_LT(mirrored.y, panel.top) << "the mirrored point lies above the panel";
  const std::array<uint8_t, 3> felt = PixelAt(picture, mirrored);
  const std::array<uint8_t, 3> seen = PixelAt(picture, under);
  // Near the felt's rim, where its shading darkens it.
  EXPECT_GT(int32_t{felt[1]}, int32_t{felt[0]} + 30) << "a green felt point";
  EXPECT_TRUE(Near(seen, felt, 12)) << "under the panel " << int32_t{seen[0]} << "," << int32_t{seen[1]} << ","
                                    << int32_t{seen[2]} << " against the felt " << int32_t{felt[0]} << ","
                                    << int32_t{felt[1]} << "," << int32_t{felt[2]};
}

}  // namespace
