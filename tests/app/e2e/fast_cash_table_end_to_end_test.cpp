#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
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
  if (!run.HasServer()) GTEST_SKIP() << run.Failure();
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

}  // namespace
