#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/promogames/bonus_time_promotion_game.h"

namespace {

using tndpokerlib::CBonusTimePromotionGame;

// The countdown's lit sticks and the prize faces' white
// (assets/games/bonustime/bonustime-Desktop.rdf, tools/bonustimeart/).
constexpr uint8_t kLitStick[] = {0xFF, 0xC1, 0x07};
constexpr uint8_t kFaceWhite[] = {0xFF, 0xFF, 0xFF};
constexpr int32_t kPickedCard = 2;

// The countdown's digits as the game shows them.
std::string Digits(CBonusTimePromotionGame& game) {
  std::string shown;
  for (libvint::CDisplayObject* digit : game.GetScene().GetDigits()) {
    shown += static_cast<tndpokerlib::CDigitalDigitCell*>(digit)->GetChar();
  }
  return shown;
}

std::shared_ptr<CBonusTimePromotionGame> RunningBonusTime() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CBonusTimePromotionGame>(module)) return game;
  }
  return nullptr;
}

// The bonus-time page's resume button: the page's child 5, then 1
// (assets/promotions/combined_promotions_view_records.rdfi).
libvint::IDisplayObject* ResumeButton(libvint::IStage* stage) {
  auto* page = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, "bonusTimePromoViewPage"));
  if (page == nullptr || page->GetNumChildren() <= 5) return nullptr;
  libvint::CDisplayObject* broken = page->GetChildObjectAt(5);
  if (broken == nullptr || !broken->IsVisible() || broken->GetNumChildren() <= 1) return nullptr;
  libvint::CDisplayObject* button = broken->GetChildObjectAt(1);
  return button != nullptr && button->IsVisible() ? button : nullptr;
}

// In demo mode with the double's promotion games, whose rounds give twelve
// seconds to pick: the promotions view by XTest clicks, its tabs until the
// bonus-time page offers its resume button for the unfinished rounds, that
// button, then in the game's own window the countdown read back from the X
// server at 12, 11 and 10 seconds (where its texts turn to the automatic
// pick) and a click on a face-down card; the double deals the faces and the
// win, and the picked card's face shows where its back was.
TEST(BonusTimeGameX11EndToEndTest, TheResumeButtonOpensTheGameAndAPickedCardTurnsToItsPrize) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  ASSERT_NE(run.Client().Double().Control("POST", "promo-games", R"({"bonustime": {"timeDecision": 12}})").find("ok"),
            std::string::npos);
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  CPromotionsViewWalk walk("bonustime");
  const std::string front = "bonusTimeSelectionFront" + std::to_string(kPickedCard) + "Image";
  const std::string back = "bonusTimeSelectionBack" + std::to_string(kPickedCard) + "Image";
  platform::SRect digits{};
  platform::SRect lastDigit{};
  platform::SRect title{};
  platform::SRect card{};
  platform::SRect turned{};
  platform::gpu::SRgbaImage countdown;
  platform::gpu::SRgbaImage at11;
  platform::gpu::SRgbaImage at10;
  platform::gpu::SRgbaImage reveal;
  std::shared_ptr<CBonusTimePromotionGame> game;
  libvint::IDisplayObject* resume = nullptr;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&] {
      ++step;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    // Until the promotions view's page shows the control to press.
    if (step < 3) {
      const CPromotionsViewWalk::EStep walked =
          walk.Step(run, stage, [](libvint::IStage* shown) { return ResumeButton(shown); });
      if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
      resume = walk.Found();
      step = 3;
      deadline.Restart();
      return false;
    }
    // The countdown's panel fades in: its digits show lit once it is opaque.
    const auto panelShown = [&](const CX11ClientRun::SShown& shown) {
      return shown.stage != nullptr && e2etest::CObjectRest::AtRest(shown.stage, shown.object);
    };
    switch (step) {
      case 3: {
        platform::SPoint point{};
        if (!run.ScreenPointOfObject(stage, resume, 0.5f, 0.5f, point)) return late;
        run.Click(point);
        return next();
      }
      case 4: {
        // The countdown runs: read it once the server shows the digits.
        game = RunningBonusTime();
        if (!game || game->GetState() != CBonusTimePromotionGame::kStatePicking) return late;
        const auto shown = CX11ClientRun::FindShownOn(*game, "BonusTimePromoGameTimeLeftDigits");
        const auto cardShown = CX11ClientRun::FindShownOn(*game, front);
        if (!panelShown(shown) || cardShown.stage == nullptr || Digits(*game) != "0012" ||
            !run.ClientRectOf(shown.stage, "BonusTimePromoGameTimeLeftDigits", digits) ||
            !run.ClientRectOf(shown.stage, "BonusTimePromoGameTimeLeftDigit3", lastDigit) ||
            !run.ClientRectOf(shown.stage, "BonusTimePromoGameInfoPanelPickCardTitle", title) ||
            !run.ClientRectOf(cardShown.stage, front, card) || !run.ServerShowsTheChange(shown.stage->GetWindow())) {
          return late;
        }
        countdown = run.ReadWindow(shown.stage->GetWindow());
        return next();
      }
      case 5:
      case 6: {
        // The seconds before the alert and at it.
        const auto shown = CX11ClientRun::FindShownOn(*game, "BonusTimePromoGameTimeLeftDigits");
        if (!panelShown(shown) || Digits(*game) != (step == 5 ? "0011" : "0010") ||
            !run.ServerShowsTheChange(shown.stage->GetWindow())) {
          return late;
        }
        (step == 5 ? at11 : at10) = run.ReadWindow(shown.stage->GetWindow());
        return next();
      }
      case 7: {
        // One click on the card's back, dealt and at rest; the game takes it as the pick.
        const auto backShown = CX11ClientRun::FindShownOn(*game, back);
        if (backShown.stage == nullptr || !e2etest::CObjectRest::AtRest(backShown.stage, backShown.object) ||
            !run.ClickShownOn(*game, back)) {
          return late;
        }
        return next();
      }
      case 8:
        return game->GetTarget() >= 0 ? next() : late;
      default:
        break;
    }
    if (game->GetState() != CBonusTimePromotionGame::kStateResultShown) return late;
    // The card turns and the win panel fades in: both at rest in the picture.
    const auto shown = CX11ClientRun::FindShownOn(*game, "BonusTimePromoGameInfoPanelWin");
    const auto cardShown = CX11ClientRun::FindShownOn(*game, front);
    if (!panelShown(shown) || cardShown.stage == nullptr ||
        !e2etest::CObjectRest::AtRest(cardShown.stage, cardShown.object) ||
        !run.ClientRectOf(cardShown.stage, front, turned) || !run.ServerShowsTheChange(shown.stage->GetWindow())) {
      return late;
    }
    reveal = run.ReadWindow(shown.stage->GetWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(countdown.width, 0) << "no countdown (step " << step << ", " << walk.Where() << ")\n"
                                << run.Client().Log().substr(0, 4000);
  std::cout << "bonus time countdown: " << CX11ClientRun::SavePng("bonustime_game.png", countdown) << "\n";
  EXPECT_GT(CountNear(countdown, kLitStick[0], kLitStick[1], kLitStick[2], 24, digits), 60) << "the lit digits";
  ASSERT_GT(at10.width, 0) << "no countdown at 11 and 10 seconds (step " << step << ")";
  std::cout << "bonus time at 11 s: " << CX11ClientRun::SavePng("bonustime_countdown_11.png", at11) << "\n";
  std::cout << "bonus time at 10 s: " << CX11ClientRun::SavePng("bonustime_countdown_10.png", at10) << "\n";
  // A '1' lights two sticks, a '0' six.
  const int32_t lit11 = CountNear(at11, kLitStick[0], kLitStick[1], kLitStick[2], 24, lastDigit);
  const int32_t lit10 = CountNear(at10, kLitStick[0], kLitStick[1], kLitStick[2], 24, lastDigit);
  EXPECT_GT(lit10, lit11 * 2) << "the last digit turns from 1 to 0";
  // "Pick a card", then the longer "Time is running out".
  const int32_t words11 = CountNear(at11, kFaceWhite[0], kFaceWhite[1], kFaceWhite[2], 40, title);
  const int32_t words10 = CountNear(at10, kFaceWhite[0], kFaceWhite[1], kFaceWhite[2], 40, title);
  EXPECT_GT(words10 * 10, words11 * 13) << "the title turns to the automatic pick";
  EXPECT_LT(CountNear(countdown, kFaceWhite[0], kFaceWhite[1], kFaceWhite[2], 6, card), 100) << "face down";
  ASSERT_GT(reveal.width, 0) << "no reveal (step " << step << ", state " << (game ? game->GetState() : -1) << ")";
  std::cout << "bonus time reveal: " << CX11ClientRun::SavePng("bonustime_reveal.png", reveal) << "\n";
  EXPECT_EQ(game->GetTarget(), kPickedCard);
  const int32_t area = (turned.right - turned.left) * (turned.bottom - turned.top);
  EXPECT_GT(CountNear(reveal, kFaceWhite[0], kFaceWhite[1], kFaceWhite[2], 6, turned), area / 4)
      << "the prize's face where the back was";
}

}  // namespace
