#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/schedule_registration.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/turn_action_clicker.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using e2etest::StackDifferences;
using e2etest::SumOfStacks;
using jsontest::Member;
using jsontest::ParseJson;
using tndpokerlib::CMttPokerTableLibBase;
using tndpokerlib::CTndPokerTablePlayerContainer;

constexpr uint64_t kRebuyTournament = 990002;
constexpr int64_t kStartingStack = 3000 * 100;
constexpr int64_t kRebuyChips = 3000 * 100;
constexpr int64_t kAddOnChips = 4500 * 100;

// The text the shown text field of that name holds; empty while none shows.
std::string ShownText(CMttPokerTableLibBase& table, const std::string& name) {
  const std::lock_guard lock(table.GetModuleMutex());
  const auto* field = dynamic_cast<const libvint::CTextField*>(CX11ClientRun::FindShownOn(table, name).object);
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

// The seat view of the hero's server seat; null while none shows him.
CTndPokerTablePlayerContainer* HeroSeat(CMttPokerTableLibBase& table, int32_t heroSeat) {
  for (uint32_t i = 0; i < table.GetSeatViewCount(); ++i) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
    if (!table.GetPlayerContainer(static_cast<int32_t>(i), view) || !view) continue;
    auto* seat = dynamic_cast<CTndPokerTablePlayerContainer*>(view.get());
    if (seat != nullptr && seat->GetPlayerIndex() == heroSeat && seat->GetParts() != nullptr) return seat;
  }
  return nullptr;
}

// The whole chips of a stack text as a player reads it ("5,990").
int64_t ChipsOf(const std::string& text) {
  int64_t chips = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') chips = chips * 10 + (c - '0');
  }
  return chips;
}

// What a picture holds of one part of the window: its rectangle and the
// text it showed.
struct SSeen {
  platform::gpu::SRgbaImage picture;
  platform::SRect rect{};
  std::string text;
};

// The player registers for the dealer's rebuy tournament by clicks and plays
// it at its tables (check, else fold). After the first hand, while at or
// under the starting stack, his seat shows the rebuy mark: a click on it
// opens the rebuy dialog, whose buy button buys 3,000 chips, and his stack
// grows at the next hand. At the first break the add-on dialog opens by
// itself, its buy button buys 4,500 chips, which come with the hand after
// the break. He then calls what he can, and the tournament goes on to his
// result; the seed repeats it.
TEST(DealerRebuyTournamentEndToEndTest, ThePlayerRebuysByClicksTakesTheAddOnAtTheBreakAndPlaysToTheEnd) {
  CX11ClientRun run({"--tournaments", "20", "--dealer", "--fast", "--seed", "7", "--mtt-start-delay", "0",
                     "--turn-seconds", "60", "--mtt-entrants", "12", "--mtt-break-seconds", "4"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  ASSERT_NE(operatorDouble.Control("POST", "dealer", R"({"hold": true})").find("\"hold\": true"), std::string::npos);

  enum EPhase { kRegister, kTableOpens, kPlaying, kResult, kDone };
  EPhase phase = kRegister;
  e2etest::CStepDeadline deadline;
  CScheduleRegistration registration(run, kRebuyTournament);
  std::weak_ptr<CMttPokerTableLibBase> tableModule;
  CTurnActionClicker clicker(run);
  int64_t lastHand = -1;
  // The seats' stacks settle on the dealer's after each hand, from its first sight on.
  e2etest::CStepDeadline settling;
  int64_t settlingHand = -1;
  // Whether the dialog or the mark that shows was clicked: once each time it shows.
  bool dialogClicked = false;
  bool markClicked = false;
  int64_t stackBeforeRebuy = -1;
  int64_t stackBeforeAddOn = -1;
  SSeen markSeen;
  SSeen rebuySeen;
  SSeen grownSeen;
  SSeen addOnSeen;
  SSeen addOnGrownSeen;
  std::string lastDifference;
  CTndVariant finalTable;
  std::string resultText;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "dealer rebuy tournament: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    const auto table = tableModule.lock();
    const CX11ClientRun::SShown shown =
        table ? CX11ClientRun::FindShownOn(*table, "tableCardsScene") : CX11ClientRun::SShown();
    libvint::IWindow* window = shown.stage != nullptr ? shown.stage->GetWindow() : CLobbyClientRun::MainWindow();
    if (window != nullptr)
      std::cerr << CX11ClientRun::SavePng("dealer_rebuy_failed.png", run.ReadWindow(window)) << "\n";
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  // The picture of the table's window with the rectangle and text of a shown
  // object, once the server shows the window as drawn with it; false before.
  const auto see = [&](libvint::IStage* stage, const libvint::IDisplayObject* object, const std::string& text,
                       SSeen& seen) {
    if (stage == nullptr || !run.ClientRectOfObject(stage, object, seen.rect) ||
        !run.ServerShowsTheChange(stage->GetWindow()))
      return false;
    seen.picture = run.ReadWindow(stage->GetWindow());
    seen.text = text;
    return true;
  };
  // The hero's seat: its stack as the seat counts it and its parts; false while no seat shows him.
  const auto heroSeatOf = [&](CMttPokerTableLibBase& table, const CTndVariant& dealer, int64_t& stack,
                              const tndpokerlib::SPlayerContainerParams*& parts) {
    const std::lock_guard lock(table.GetModuleMutex());
    CTndPokerTablePlayerContainer* seat = HeroSeat(table, Member(dealer, "heroSeat").ToInt32());
    if (seat == nullptr) return false;
    stack = seat->GetStack();
    parts = seat->GetParts();
    return true;
  };
  // The bought chips show at the hero's seat once his next hand has begun.
  const auto watchGrowth = [&](CMttPokerTableLibBase& table, const CTndVariant& dealer, int64_t before, int64_t bought,
                               SSeen& seen) {
    int64_t stack = 0;
    const tndpokerlib::SPlayerContainerParams* parts = nullptr;
    if (before < 0 || !seen.picture.pixels.empty() || !heroSeatOf(table, dealer, stack, parts)) return;
    if (stack < before + bought * 9 / 10) return;
    std::string text;
    {
      const std::lock_guard lock(table.GetModuleMutex());
      text = parts->balanceText ? std::string(parts->balanceText->GetText().c_str()) : std::string();
    }
    see(parts->stage, parts->balanceText.get(), text, seen);
  };
  // The dialog that shows is bought once it has come to rest: the rebuy, or the add-on at the break.
  const auto buyInDialog = [&](CMttPokerTableLibBase& table, const CTndVariant& dealer) {
    const CX11ClientRun::SShown dialog = CX11ClientRun::FindShownOn(table, "mttRebuyAddonPopupButtonBuyIn");
    if (dialog.object == nullptr) {
      dialogClicked = false;
      return false;
    }
    if (dialogClicked || !e2etest::CObjectRest::AtRest(dialog.stage, dialog.object)) return true;
    bool addOn = false;
    {
      const std::lock_guard lock(table.GetModuleMutex());
      addOn = table.IsAddOnAvailable() && !table.CanRebuy();
    }
    SSeen& seen = addOn ? addOnSeen : rebuySeen;
    const CX11ClientRun::SShown info = CX11ClientRun::FindShownOn(table, "mttRebuyAddonPopupTextOperationInfo");
    if (seen.picture.pixels.empty() &&
        !see(info.stage, info.object, ShownText(table, "mttRebuyAddonPopupTextOperationInfo"), seen))
      return true;
    int64_t stack = 0;
    const tndpokerlib::SPlayerContainerParams* parts = nullptr;
    if (heroSeatOf(table, dealer, stack, parts)) (addOn ? stackBeforeAddOn : stackBeforeRebuy) = stack;
    platform::SPoint point;
    if (!run.ScreenPointOfObject(dialog.stage, dialog.object, 0.5f, 0.5f, point)) return true;
    run.Click(point);
    dialogClicked = true;
    return true;
  };
  // Held after a hand whose end the seats show: the rebuy mark is clicked, once while it shows, until the
  // rebuy is bought.
  const auto clickRebuyMark = [&](CMttPokerTableLibBase& table, const CTndVariant& dealer) {
    if (Member(dealer, "heroRebuys").ToInt64() > 0 || Member(Member(dealer, "tournament"), "level").ToInt64() > 0)
      return false;
    int64_t stack = 0;
    const tndpokerlib::SPlayerContainerParams* parts = nullptr;
    if (!heroSeatOf(table, dealer, stack, parts) || !parts->rebuyArea) return false;
    bool shown = false;
    {
      const std::lock_guard lock(table.GetModuleMutex());
      shown = parts->rebuyArea->IsVisible() && parts->rebuyImage && parts->rebuyImage->IsVisible();
    }
    if (!shown) {
      markClicked = false;
      return false;
    }
    if (markClicked || !e2etest::CObjectRest::AtRest(parts->stage, parts->rebuyArea.get())) return true;
    if (markSeen.picture.pixels.empty() && !see(parts->stage, parts->rebuyImage.get(), "", markSeen)) return true;
    platform::SPoint point;
    if (!run.ScreenPointOfObject(parts->stage, parts->rebuyArea.get(), 0.5f, 0.5f, point)) return true;
    run.Click(point);
    markClicked = true;
    return true;
  };
  // After each hand the dealer holds: the chips are kept and the seats settle on the hand's end.
  const auto handSettled = [&](CMttPokerTableLibBase& table, const CTndVariant& dealer) {
    const CTndVariant& hand = *Member(dealer, "hands").GetVector().back();
    const int64_t hid = Member(hand, "hid").ToInt64();
    if (hid == lastHand) return true;
    if (hid != settlingHand) settling.Restart();
    settlingHand = hid;
    if (SumOfStacks(Member(hand, "start")) != SumOfStacks(Member(hand, "end"))) {
      fail("hand " + std::to_string(hid) + " made or lost chips");
      return false;
    }
    if (Member(hand, "movedTo").GetType() == CTndVariant::TYPE_EMPTY) {
      lastDifference = StackDifferences(table, Member(hand, "end"));
      if (!lastDifference.empty()) {
        if (settling.Passed()) fail("after hand " + std::to_string(hid) + ": " + lastDifference);
        return false;
      }
    }
    lastHand = hid;
    return true;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<CMttPokerTableLibBase> table = tableModule.lock();
    if (phase > kTableOpens && phase < kDone && !table) return fail("the table went");
    const bool late = deadline.Passed();
    switch (phase) {
      case kRegister:
        if (registration.Late()) return fail("the registration's " + registration.Phase() + " timed out");
        return registration.Step(lobby) ? next(kTableOpens) : false;
      case kTableOpens: {
        if (late) return fail("the table did not open");
        const auto tables = e2etest::ListedModulesOf<CMttPokerTableLibBase>();
        if (tables.empty() || tables.front()->IsLoading()) return false;
        if (Member(DealerTable(operatorDouble), "heroSeat").GetType() == CTndVariant::TYPE_EMPTY) return false;
        tableModule = tables.front();
        operatorDouble.Control("POST", "dealer", R"({"deal": true})");
        return next(kPlaying);
      }
      case kPlaying: {
        if (late) return fail("the play stood still: " + lastDifference);
        const CTndVariant dealer = DealerTable(operatorDouble);
        if (Member(Member(dealer, "tournament"), "result").GetType() == CTndVariant::TYPE_VECTOR) {
          finalTable = dealer;
          return next(kResult);
        }
        watchGrowth(*table, dealer, stackBeforeRebuy, kRebuyChips, grownSeen);
        watchGrowth(*table, dealer, stackBeforeAddOn, kAddOnChips, addOnGrownSeen);
        if (buyInDialog(*table, dealer)) {
          deadline.Restart();
          return false;
        }
        const CTndVariant& turn = Member(dealer, "turn");
        if (turn.GetType() == CTndVariant::TYPE_MAP) {
          // Once both buys showed he calls what he can, so that his tournament ends sooner.
          const bool hurry = !addOnGrownSeen.picture.pixels.empty();
          if (clicker
                  .Click(*table,
                         hurry ? std::vector<std::string>{"Call", "Check"} : std::vector<std::string>{"Check", "Fold"},
                         Member(turn, "hid").ToInt64(), Member(turn, "aid").ToInt64())
                  .empty())
            return false;
          deadline.Restart();
          return false;
        }
        if (!Member(dealer, "held").ToBool() || Member(dealer, "hands").Count() == 0) return false;
        if (!handSettled(*table, dealer)) return !failure.empty();
        if (clickRebuyMark(*table, dealer)) return false;
        deadline.Restart();
        operatorDouble.Control("POST", "dealer", R"({"deal": true})");
        return false;
      }
      case kResult: {
        if (late) return fail("no result dialog");
        resultText = ShownText(*table, "tridoraPlayAgainPopupPlacePlayAgainText");
        return resultText.empty() ? false : next(kDone);
      }
      case kDone:
        return true;
    }
    return true;
  });
  ASSERT_EQ(failure, "");
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(finalTable.GetType(), CTndVariant::TYPE_MAP) << "the tournament did not end";

  // The rebuy mark on his seat, and the dialog its click opened with the price and the chips.
  ASSERT_FALSE(markSeen.picture.pixels.empty()) << "the seat showed no rebuy mark";
  std::cout << "the rebuy mark: " << CX11ClientRun::SavePng("dealer_rebuy_mark.png", markSeen.picture) << "\n";
  // As large as the smallest text a table may show, and drawn in the rebuy's green.
  EXPECT_GE(markSeen.rect.right - markSeen.rect.left, 12);
  EXPECT_GE(markSeen.rect.bottom - markSeen.rect.top, 12);
  EXPECT_GE(CountNear(markSeen.picture, 0x43, 0xA0, 0x47, 12, markSeen.rect), 100) << "the mark's green";
  ASSERT_FALSE(rebuySeen.picture.pixels.empty()) << "no rebuy dialog";
  std::cout << "the rebuy: " << CX11ClientRun::SavePng("dealer_rebuy_offer.png", rebuySeen.picture) << "\n";
  EXPECT_NE(rebuySeen.text.find("Rebuy for"), std::string::npos) << rebuySeen.text;
  EXPECT_NE(rebuySeen.text.find("5.50"), std::string::npos) << rebuySeen.text;
  EXPECT_GT(CountNear(rebuySeen.picture, 255, 255, 255, 60, rebuySeen.rect), 300) << "the offer's text is drawn";

  // His stack grew by the rebuy at the next hand, as his seat shows and draws it.
  ASSERT_FALSE(grownSeen.picture.pixels.empty()) << "the stack did not grow by the rebuy";
  std::cout << "the grown stack: " << CX11ClientRun::SavePng("dealer_rebuy_grown.png", grownSeen.picture) << "\n";
  EXPECT_GE(ChipsOf(grownSeen.text), (stackBeforeRebuy + kRebuyChips) / 100 - 100) << grownSeen.text;
  EXPECT_GT(ChipsOf(grownSeen.text), kStartingStack / 100) << grownSeen.text;
  EXPECT_GT(CountNear(grownSeen.picture, 255, 255, 255, 60, grownSeen.rect), 40) << "the stack's text is drawn";

  // The add-on at the break, and its chips at the hand after it.
  ASSERT_FALSE(addOnSeen.picture.pixels.empty()) << "no add-on dialog";
  std::cout << "the add-on: " << CX11ClientRun::SavePng("dealer_rebuy_addon.png", addOnSeen.picture) << "\n";
  EXPECT_NE(addOnSeen.text.find("Add-on for"), std::string::npos) << addOnSeen.text;
  ASSERT_FALSE(addOnGrownSeen.picture.pixels.empty()) << "the stack did not grow by the add-on";
  EXPECT_GE(ChipsOf(addOnGrownSeen.text), (stackBeforeAddOn + kAddOnChips) / 100 - 200) << addOnGrownSeen.text;

  // The dealer took his requests and the bots'; every chip bought is in play and every buy-in in the pool.
  const CTndVariant rebuys = ParseJson(operatorDouble.Received("kind=xmpp&action=mttrebuy", 0, 10));
  ASSERT_GE(rebuys.Count(), 1u);
  EXPECT_EQ(Member(Member(*rebuys.GetVector()[0], "params"), "buyInType").ToString(), "real");
  EXPECT_EQ(ParseJson(operatorDouble.Received("kind=xmpp&action=mttaddon", 0, 10)).Count(), 1u);
  EXPECT_GE(Member(finalTable, "heroRebuys").ToInt64(), 1);
  EXPECT_EQ(Member(finalTable, "heroAddons").ToInt64(), 1);
  const CTndVariant& tournament = Member(finalTable, "tournament");
  const int64_t bought = Member(tournament, "rebuys").ToInt64() + Member(tournament, "addons").ToInt64();
  EXPECT_GT(Member(tournament, "rebuys").ToInt64(), Member(finalTable, "heroRebuys").ToInt64()) << "bots rebought";
  EXPECT_EQ(Member(tournament, "prizePool").ToInt64(), 500 * (12 + bought));
  int64_t chips = 0;
  for (const auto& seats : Member(tournament, "tables").GetVector()) {
    for (const auto& seat : seats->GetVector()) {
      if (seat->GetType() == CTndVariant::TYPE_VECTOR) chips += seat->GetVector()[1]->ToInt64();
    }
  }
  EXPECT_EQ(chips, Member(tournament, "chipsInPlay").ToInt64()) << "the winner holds every chip";
  const CTndVariant& result = Member(tournament, "heroResult");
  EXPECT_NE(resultText.find("place " + std::to_string(Member(result, "place").ToInt64())), std::string::npos)
      << resultText;
}

}  // namespace
