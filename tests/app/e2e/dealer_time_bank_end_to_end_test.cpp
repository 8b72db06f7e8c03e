#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/client_closer.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using jsontest::Member;
using jsontest::ParseJson;
using TClock = std::chrono::steady_clock;

constexpr int32_t kTurnSeconds = 4;
constexpr int32_t kBankSeconds = 6;
constexpr const char* kButton = "manualTimebankContainerButton";
constexpr const char* kContainer = "manualTimebankContainer";
constexpr const char* kCountdown = "manualTimebankContainerTimerText";

// The countdown's white, as the table's definition colours it, right of the
// button where the countdown shows; -1 while the button is not laid out.
int32_t CountdownPixels(CX11ClientRun& run, libvint::IStage* stage, const platform::gpu::SRgbaImage& picture) {
  platform::SRect area;
  if (!run.ClientRectOf(stage, kContainer, area)) return -1;
  // The button takes the container's left 74 of 180 units.
  area.left += (area.right - area.left) * 74 / 180;
  return CountNear(picture, 0xFF, 0xFF, 0xFF, 24, area);
}

std::string ShownCountdown(tndpokerlib::CCashGameTableLibBase& table) {
  const std::lock_guard lock(table.GetModuleMutex());
  const auto* field = dynamic_cast<const libvint::CTextField*>(CX11ClientRun::FindShownOn(table, kCountdown).object);
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

// The player sits at a dealer cash table and, at his first turn, clicks the
// time-bank button the table shows him. The dealer gets "manualtb" for that
// turn, the button counts the bank down in white, and the turn lasts past its
// first limit; once the bank has run out too the dealer acts for him.
TEST(DealerTimeBankEndToEndTest, AClickOnTheTimeBankButtonExtendsTheTurnAndTheTableCountsItDown) {
  CX11ClientRun run({"--tournaments", "0", "--dealer", "--fast", "--seed", "7", "--cash-seat-delay", "0",
                     "--turn-seconds", std::to_string(kTurnSeconds), "--time-bank-seconds",
                     std::to_string(kBankSeconds)});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());

  enum EPhase { kOpening, kBuyIn, kTurn, kRequested, kCounting, kExtended, kClosing };
  EPhase phase = kOpening;
  e2etest::CCashTableOpener opener(run);
  e2etest::CClientCloser closer(run);
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  e2etest::CStepDeadline deadline;
  bool boughtIn = false;
  int64_t hid = -1;
  TClock::time_point turnStart;
  int32_t pixelsBefore = -1;
  int32_t pixelsCounting = -1;
  std::string countdownText;
  double lastedPastLimit = 0;
  CTndVariant manualtb;
  platform::gpu::SRgbaImage before;
  platform::gpu::SRgbaImage counting;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "time bank: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  const auto seconds = [&] { return std::chrono::duration<double>(TClock::now() - turnStart).count(); };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = tableModule.lock();
    // Once the close is asked for, the table may go before the leave is seen.
    if (phase > kOpening && phase < kClosing && !table) return fail("the table went");
    const bool late = phase == kOpening ? opener.Late() : phase == kClosing ? closer.Late() : deadline.Passed();
    if (late) return fail("phase " + std::to_string(phase) + " timed out");
    switch (phase) {
      case kOpening:
        if (!opener.Step(lobby)) return false;
        tableModule = opener.Table();
        return next(kBuyIn);
      case kBuyIn: {
        const CTndVariant dealer = DealerTable(operatorDouble);
        const CTndVariant& seat = Member(dealer, "heroSeat");
        if (seat.GetType() != CTndVariant::TYPE_EMPTY && seat.ToInt64() >= 0) return next(kTurn);
        if (!boughtIn) boughtIn = e2etest::CObjectRest::ClickAtRest(run, *table, "cashGameBuyInPopupButtonBuyIn");
        return false;
      }
      case kTurn: {
        const CTndVariant dealer = DealerTable(operatorDouble);
        const CTndVariant& turn = Member(dealer, "turn");
        if (turn.GetType() != CTndVariant::TYPE_MAP) return false;
        if (hid < 0) {
          hid = Member(turn, "hid").ToInt64();
          turnStart = TClock::now();
        }
        const CX11ClientRun::SShown button = CX11ClientRun::FindShownOn(*table, kButton);
        if (button.stage == nullptr) {
          if (seconds() > kTurnSeconds - 1) return fail("no time-bank button at the player's turn");
          return false;
        }
        if (!run.ServerShowsTheChange(button.stage->GetWindow())) return false;
        before = run.ReadWindow(button.stage->GetWindow());
        pixelsBefore = CountdownPixels(run, button.stage, before);
        if (!run.ClickShownOn(*table, kButton)) return fail("the time-bank button could not be clicked");
        return next(kRequested);
      }
      case kRequested: {
        const CTndVariant received = ParseJson(operatorDouble.Received("kind=xmpp&action=manualtb"));
        if (received.Count() == 0) return false;
        manualtb = *received.GetVector()[0];
        return next(kCounting);
      }
      case kCounting: {
        const CX11ClientRun::SShown text = CX11ClientRun::FindShownOn(*table, kCountdown);
        if (text.stage == nullptr) {
          if (seconds() > kTurnSeconds + 1) return fail("no countdown once the time bank was asked for");
          return false;
        }
        if (!run.ServerShowsTheChange(text.stage->GetWindow())) return false;
        countdownText = ShownCountdown(*table);
        counting = run.ReadWindow(text.stage->GetWindow());
        pixelsCounting = CountdownPixels(run, text.stage, counting);
        return next(kExtended);
      }
      case kExtended: {
        const CTndVariant dealer = DealerTable(operatorDouble);
        const CTndVariant& turn = Member(dealer, "turn");
        // The extended turn; a later turn of his in the hand has no bank.
        if (turn.GetType() == CTndVariant::TYPE_MAP && Member(turn, "hid").ToInt64() == hid &&
            Member(turn, "timeBank").ToInt64() > 0) {
          lastedPastLimit = seconds() - kTurnSeconds;
          return false;
        }
        // The dealer counts the time-out just after it closes the turn.
        if (Member(dealer, "timeouts").ToInt64() < 1) return false;
        if (Member(dealer, "timeouts").ToInt64() > 1) return fail("more turns timed out than the extended one");
        if (seconds() < kTurnSeconds + kBankSeconds - 1) return fail("the bank ran out early");
        if (!closer.Start(*table)) return fail("the table is not shown");
        return next(kClosing);
      }
      case kClosing:
        closer.Step(lobby, table.get());
        return false;
    }
    return false;
  });
  if (before.width > 0) std::cout << CX11ClientRun::SavePng("time_bank_before_click.png", before) << "\n";
  if (counting.width > 0) std::cout << CX11ClientRun::SavePng("time_bank_counting.png", counting) << "\n";
  ASSERT_EQ(failure, "");
  EXPECT_EQ(exitCode, 0);
  const CTndVariant& params = Member(manualtb, "params");
  EXPECT_EQ(Member(params, "hid").ToInt64(), hid);
  EXPECT_GT(Member(params, "aid").ToInt64(), 0);
  EXPECT_EQ(pixelsBefore, 0) << "no countdown before the click";
  EXPECT_GT(pixelsCounting, 8) << "the countdown " << countdownText << " shows in white";
  EXPECT_FALSE(countdownText.empty());
  EXPECT_GT(lastedPastLimit, 1.0) << "the turn went on past its first " << kTurnSeconds << " s";
}

// The player lets his turn run out: the dealer acts for him and sits him
// out, and the table shows its sit-in button. A real click on it reaches
// the dealer as "sitin", and the button goes once the dealer has sat him in.
TEST(DealerTimeBankEndToEndTest, AfterATimedOutTurnTheSitInButtonSitsThePlayerIn) {
  CX11ClientRun run({"--tournaments", "0", "--dealer", "--fast", "--seed", "7", "--cash-seat-delay", "0",
                     "--turn-seconds", std::to_string(kTurnSeconds), "--time-bank-seconds", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());

  enum EPhase { kOpening, kBuyIn, kSatOut, kClicking, kSittingIn, kSatIn, kClosing };
  EPhase phase = kOpening;
  e2etest::CCashTableOpener opener(run);
  e2etest::CClientCloser closer(run);
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  e2etest::CStepDeadline deadline;
  bool boughtIn = false;
  platform::gpu::SRgbaImage satOut;
  size_t sitIns = 0;
  std::string failure;
  const auto fail = [&](const std::string& why) {
    failure = why;
    std::cerr << "sit in: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = tableModule.lock();
    if (phase > kOpening && phase < kClosing && !table) return fail("the table went");
    const bool late = phase == kOpening ? opener.Late() : phase == kClosing ? closer.Late() : deadline.Passed();
    if (late) return fail("phase " + std::to_string(phase) + " timed out");
    switch (phase) {
      case kOpening:
        if (!opener.Step(lobby)) return false;
        tableModule = opener.Table();
        return next(kBuyIn);
      case kBuyIn: {
        const CTndVariant dealer = DealerTable(operatorDouble);
        const CTndVariant& seat = Member(dealer, "heroSeat");
        if (seat.GetType() != CTndVariant::TYPE_EMPTY && seat.ToInt64() >= 0) return next(kSatOut);
        if (!boughtIn) boughtIn = e2etest::CObjectRest::ClickAtRest(run, *table, "cashGameBuyInPopupButtonBuyIn");
        return false;
      }
      case kSatOut: {
        // Nobody clicks at his turns: the first one that runs out sits him out.
        const CX11ClientRun::SShown button = CX11ClientRun::FindShownOn(*table, "sit_in_button");
        if (button.stage == nullptr || !run.ServerShowsTheChange(button.stage->GetWindow())) return false;
        if (Member(DealerTable(operatorDouble), "timeouts").ToInt64() < 1)
          return fail("a sit-in button before a time-out");
        satOut = run.ReadWindow(button.stage->GetWindow());
        return next(kClicking);
      }
      case kClicking:
        if (CX11ClientRun::FindShownOn(*table, "sit_in_button").stage == nullptr)
          return fail("the sit-in button went before the click");
        // The table lays its stage out again as the hands go on: the click
        // waits for a frame that has drawn the button where it is.
        if (!run.ClickShownOn(*table, "sit_in_button")) return false;
        return next(kSittingIn);
      case kSittingIn:
        if (ParseJson(operatorDouble.Received("kind=xmpp&action=sitin")).Count() == 0) return false;
        return next(kSatIn);
      case kSatIn:
        if (CX11ClientRun::FindShownOn(*table, "sit_in_button").stage != nullptr) return false;
        sitIns = ParseJson(operatorDouble.Received("kind=xmpp&action=sitin")).Count();
        if (!closer.Start(*table)) return fail("the table is not shown");
        return next(kClosing);
      case kClosing:
        closer.Step(lobby, table.get());
        return false;
    }
    return false;
  });
  if (satOut.width > 0) std::cout << CX11ClientRun::SavePng("sat_out_sit_in_button.png", satOut) << "\n";
  ASSERT_EQ(failure, "");
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(sitIns, 1u) << "one click, one sitin";
}

}  // namespace
