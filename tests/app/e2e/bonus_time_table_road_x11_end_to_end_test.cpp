#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_system.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/picture_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/promogames/bonus_time_promotion_game.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

using tndpokerlib::CBonusTimePromotionGame;

// The countdown's lit sticks (tools/bonustimeart/) and the play-again
// popup's bonus-time button (assets/table/tournament_play_again_popup.rdfi).
constexpr uint8_t kLitStick[] = {0xFF, 0xC1, 0x07};
constexpr const char* kOfferButton = "tridoraPlayAgainPopupBonusTimePromoButtonPlay";

std::shared_ptr<CBonusTimePromotionGame> RunningBonusTime() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CBonusTimePromotionGame>(module)) return game;
  }
  return nullptr;
}

std::string Digits(CBonusTimePromotionGame& game) {
  std::string shown;
  for (libvint::CDisplayObject* digit : game.GetScene().GetDigits()) {
    shown += static_cast<tndpokerlib::CDigitalDigitCell*>(digit)->GetChar();
  }
  return shown;
}

// In demo mode with the double's promotion games, whose bonus time counts
// the jackpot page's first queue among its games: the lobby's "Tridora"
// entry, Play and the buy-in's Play by XTest open the jackpot table, the
// double's sit-and-go ends, the table asks the promotion to verify its
// token and the double verifies it; the result dialog (read back from the X
// server) offers bonus time, and its button, pressed by XTest, opens the
// game with the table's token, whose countdown is read back from the X
// server, then a card picked by XTest: the round, the player's last, ends
// with the exit button, read back from the X server.
TEST(BonusTimeTableRoadX11EndToEndTest, AJackpotResultOffersBonusTimeAndItsButtonOpensTheGameWithTheTablesToken) {
  CX11ClientRun run({"--promo-games", "--tournaments", "0", "--jackpot-start-delay", "0.5"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  COperatorDouble& operatorDouble = run.Client().Double();
  // The showcase's rounds dropped: the table's round is the player's last, so its end shows the exit button.
  ASSERT_NE(operatorDouble.Control("POST", "promo-games", R"({"bonustime": {"forget": ["bt-1", "bt-2", "bt-3"]}})")
                .find(R"("bonusTimeRounds": [])"),
            std::string::npos);
  enum EPhase { kLogin, kJackpotPage, kBuyInPopup, kResult, kOffer, kGame, kPick, kExit, kDone };
  EPhase phase = kLogin;
  // The draw, its prize step and the double's hand take about ten seconds.
  e2etest::CStepDeadline deadline(std::chrono::seconds(150));
  e2etest::CPictureRest rest(run);
  bool clicked = false;
  std::string instance;
  platform::SRect offer{};
  platform::SRect digits{};
  platform::gpu::SRgbaImage resultPicture;
  platform::gpu::SRgbaImage gamePicture;
  platform::gpu::SRgbaImage exitPicture;
  platform::SRect exitButton{};
  std::shared_ptr<CBonusTimePromotionGame> game;
  const auto next = [&](EPhase to) {
    phase = to;
    clicked = false;
    deadline.Restart();
    return false;
  };
  const auto clickOnce = [&](libvint::IStage* stage, const char* name) {
    if (!clicked) clicked = e2etest::CObjectRest::ClickAtRest(run, stage, name);
  };
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    libvint::IStage* modal = lobby->GetModalStage();
    // Fetched at each frame: a table held past the run outlives its engine.
    const auto table = e2etest::FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>();
    if (phase >= kResult && phase <= kOffer && !table) return true;
    if (deadline.Passed()) return true;
    switch (phase) {
      case kLogin: {
        auto* menu =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
        // "Tridora" is the main menu's fifth entry.
        if (menu == nullptr || !e2etest::CObjectRest::ClickAtRest(run, main, "lobbyMainSDIContainerMainMenu",
                                                                  4 - menu->GetFirstShownPosition())) {
          return false;
        }
        return next(kJackpotPage);
      }
      case kJackpotPage:
        if (CX11ClientRun::FindShownObject(modal, "tridoraBuyInPopupButtonPlay") != nullptr) return next(kBuyInPopup);
        clickOnce(main, "tridoraPlayPageButtonPlay");
        return false;
      case kBuyInPopup:
        if (table) return next(kResult);
        clickOnce(modal, "tridoraBuyInPopupButtonPlay");
        return false;
      case kResult: {
        if (table->IsLoading()) return false;
        {
          const std::lock_guard lock(table->GetModuleMutex());
          instance = table->GetInstanceId().c_str();
          const auto popup = table->GetPlayAgainPopup();
          if (!popup || !popup->IsShown()) return false;
        }
        libvint::IStage* ui = table->GetUILayoutStage();
        if (CX11ClientRun::FindShownObject(ui, kOfferButton) == nullptr || !run.ClientRectOf(ui, kOfferButton, offer)) {
          return false;
        }
        // The X server reads a covered window from what covers it: the lobby's goes aside.
        platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                                  std::nullopt);
        platform::Windows().Raise(ui->GetWindow()->GetNativeHandle(), true);
        return next(kOffer);
      }
      case kOffer: {
        // The dialog at rest with its offer, the window raised.
        libvint::IStage* ui = table->GetUILayoutStage();
        if (!rest.Step(ui->GetWindow())) return false;
        resultPicture = rest.Picture();
        if (!e2etest::CObjectRest::ClickAtRest(run, ui, kOfferButton)) return false;
        return next(kGame);
      }
      case kGame: {
        // The countdown's panel fades in: its digits show lit once it is at rest.
        game = RunningBonusTime();
        if (!game || game->GetState() != CBonusTimePromotionGame::kStatePicking) return false;
        const auto shown = CX11ClientRun::FindShownOn(*game, "BonusTimePromoGameTimeLeftDigits");
        if (shown.stage == nullptr || Digits(*game) == "0000" ||
            !e2etest::CObjectRest::AtRest(shown.stage, shown.object) ||
            !run.ClientRectOf(shown.stage, "BonusTimePromoGameTimeLeftDigits", digits) ||
            !run.ServerShowsTheChange(shown.stage->GetWindow())) {
          return false;
        }
        gamePicture = run.ReadWindow(shown.stage->GetWindow());
        return next(kPick);
      }
      case kPick: {
        // One click on the card's back, dealt and at rest; the game takes it as the pick.
        if (game->GetTarget() >= 0) return next(kExit);
        if (!clicked) clicked = e2etest::CObjectRest::ClickAtRest(run, *game, "bonusTimeSelectionBack2Image");
        return false;
      }
      case kExit: {
        // The pick's result, the cards put back and the finish: the round ends with the exit button.
        const auto shown = CX11ClientRun::FindShownOn(*game, "promoGameButtonExit");
        if (game->GetState() != CBonusTimePromotionGame::kStateRoundEnded || shown.stage == nullptr ||
            !e2etest::CObjectRest::AtRest(shown.stage, shown.object) ||
            !run.ClientRectOf(shown.stage, "promoGameButtonExit", exitButton) ||
            !run.ServerShowsTheChange(shown.stage->GetWindow())) {
          return false;
        }
        exitPicture = run.ReadWindow(shown.stage->GetWindow());
        phase = kDone;
        return true;
      }
      case kDone:
        return true;
    }
    return false;
  });
  const std::string log = run.Client().Log();
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(phase, kOffer) << "no bonus-time offer (phase " << phase << ")\n"
                           << operatorDouble.ScriptStatus(0) << "\n"
                           << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  // The table asked for its instance's token at the queue it played.
  const CTndVariant asked = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=verifytokenstatus", 1, 5000));
  ASSERT_EQ(asked.Count(), 1u);
  const CTndVariant& params = jsontest::Member(*asked.GetVector()[0], "params");
  EXPECT_EQ(jsontest::Member(params, "instance").ToString(), instance);
  EXPECT_EQ(jsontest::Member(params, "sngid").ToInt64(), 306);
  ASSERT_GT(resultPicture.width, 0);
  std::cout << "jackpot result with bonus time: "
            << CX11ClientRun::SavePng("jackpot_result_bonustime.png", resultPicture) << "\n";
  EXPECT_GT(CountNear(resultPicture, 0xFF, 0xFF, 0xFF, 40, offer), 20) << "the offer button's label";
  ASSERT_EQ(phase, kDone) << "the game never counted down\n" << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  // The game logged in with the token the double verified for the table.
  const CTndVariant logins = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=login", 1, 5000));
  bool tableToken = false;
  for (const auto& login : logins.GetVector()) {
    tableToken |= jsontest::Member(jsontest::Member(*login, "params"), "token").ToString() == "token-" + instance;
  }
  EXPECT_TRUE(tableToken) << operatorDouble.Received("kind=xmpp&action=login", 1, 5000);
  std::cout << "bonus time from the table: " << CX11ClientRun::SavePng("bonustime_from_table.png", gamePicture) << "\n";
  EXPECT_GT(CountNear(gamePicture, kLitStick[0], kLitStick[1], kLitStick[2], 24, digits), 60) << "the lit digits";
  ASSERT_GT(exitPicture.width, 0) << "the round never ended (state " << (game ? game->GetState() : -1) << ")";
  std::cout << "bonus time's exit: " << CX11ClientRun::SavePng("bonustime_exit.png", exitPicture) << "\n";
  // The exit button's red disc (assets/shell/button_close.png), absent from its place during the round
  // (the window keeps its size).
  const auto red = [&](const platform::gpu::SRgbaImage& picture) {
    int32_t count = 0;
    for (int32_t y = std::max(exitButton.top, 0); y < std::min(exitButton.bottom, picture.height); ++y) {
      for (int32_t x = std::max(exitButton.left, 0); x < std::min(exitButton.right, picture.width); ++x) {
        const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
        count += p[0] > 170 && p[1] < 100 && p[2] < 100 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(red(exitPicture), exitButton.Width() * exitButton.Height() / 4) << "the exit button";
  EXPECT_LT(red(gamePicture), 10) << "no exit button while the round runs";
  // The table's round was the one played and finished.
  const CTndVariant finishes = jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=finishGame", 1, 5000));
  ASSERT_EQ(finishes.Count(), 1u);
  EXPECT_EQ(jsontest::Member(jsontest::Member(*finishes.GetVector()[0], "params"), "token").ToString(),
            "token-" + instance);
}

}  // namespace
