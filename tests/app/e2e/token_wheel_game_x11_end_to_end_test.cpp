#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/promogames/tridora21/tridora21_promo_game_data_storage.h"
#include "tndpokerlib/promogames/tridora21/tridora21_promotion_game.h"
#include "tndpokerlib/promotions/views/promo_game_info_popup.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using tandu_tridora21::CTridora21PromotionGame;

// The three tiers' lit sectors and centre covers, and the won prize's text
// on a lit sector
// (assets/games/tridora21/tridora21-Desktop.rdf).
constexpr uint8_t kLitSector[] = {250, 196, 30};
constexpr uint8_t kSecondTier[] = {30, 210, 230};
constexpr uint8_t kThirdTier[] = {230, 60, 200};
constexpr uint8_t kWinText[] = {0x10, 0x20, 0x30};
// The ticket and its two lines.
constexpr uint8_t kTicket[] = {250, 238, 200};
constexpr uint8_t kTicketText[] = {120, 20, 20};
constexpr uint8_t kTicketSmallText[] = {40, 40, 90};
// The header's info button's disc (tools/penaltyart).
constexpr uint8_t kInfoBlue[] = {30, 110, 200};

const uint8_t* TierColour(int32_t tier) { return tier == 1 ? kSecondTier : tier == 2 ? kThirdTier : kLitSector; }

std::shared_ptr<CTridora21PromotionGame> RunningWheel() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTridora21PromotionGame>(module)) return game;
  }
  return nullptr;
}

// What one spin from the wheel's page left: the three moments read back
// from the X server, where they were found, and what the game reported.
struct SSpinRun {
  bool noServer = false;
  int32_t exitCode = -1;
  int32_t step = 0;
  int32_t state = -1;
  std::string where;
  std::string scripted;
  // The double's journal of the client's messages.
  std::string journal;
  int32_t landedOn = -1;
  int32_t tierAtOpen = -1;
  int32_t wheelTier = -1;
  int32_t tierAtReady = -1;
  bool boxOffered = false;
  bool boxTicked = false;
  bool hideStored = false;
  // The tokens per tier of the game's login, and the data store's once the
  // round is over.
  std::vector<int32_t> tokensAtOpen;
  std::vector<int32_t> storedAtEnd;
  platform::SRect sector{};
  platform::SRect info{};
  platform::SRect lastSector{};
  platform::SRect cover{};
  platform::SRect ticketRect{};
  platform::gpu::SRgbaImage landing;
  platform::gpu::SRgbaImage levelUp;
  platform::gpu::SRgbaImage ticket;
};

// The stored setting that keeps the first-time popup away.
bool HideSettingStored() {
  const auto services = tndpokerlib::TndGetPokerServiceContainer();
  auto* settings = services ? tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
                                  services->GetDataStore(), tndpokerlib::kUserSettingsTableGuid)
                            : nullptr;
  CTndVariant value;
  return settings && settings->GetValue(CTridora21PromotionGame::kHideInfoPopupSetting, value) && value.ToBool();
}

// The wheel's tokens on `tier` as the data store holds them; -1 when unknown.
int32_t StoredTokens(int32_t tier) {
  const auto services = tndpokerlib::TndGetPokerServiceContainer();
  auto* games = services ? tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPromoGamesContainerTable>(
                               services->GetDataStore(), tndpokerlib::kPromoGamesContainerTableGuid)
                         : nullptr;
  tndpokerlib::ITndTokensTiersPromoGameTable* table = nullptr;
  if (!games || !games->GetGameTable(CTridora21PromotionGame::kGameId, &table) || !table->HasTier(tier)) return -1;
  return table->GetTokensAvailable(tier);
}

// The ticket's picture and its text's frame have faded in: the text's fade
// holds it at full alpha until the round ends.
bool TicketFadedIn(libvint::IStage* stage, libvint::IDisplayObject* ticket, libvint::IDisplayObject* text) {
  auto* appearing = dynamic_cast<libvint::CDisplayObject*>(ticket);
  libvint::CDisplayObject* picture =
      appearing != nullptr && appearing->GetNumChildren() > 0 ? appearing->GetChildObjectAt(0) : nullptr;
  return e2etest::CObjectRest::Opaque(stage, picture) && e2etest::CObjectRest::Opaque(stage, text);
}

// In demo mode with the double's promotion games: the promotions view by
// XTest clicks, its tabs until the token wheel's page offers `tier`'s play
// button, that button, then in the game's own window the info popup closed
// (its box ticked first when `tickBox`) and the spin button, with the
// double's result [3, 6] scripted. The run keeps the landing, the level-up
// and the ticket as the X server shows them, then waits for the game to be
// ready again and the wheel's page to hear of the spent token.
SSpinRun SpinFromThePage(int32_t tier, bool tickBox) {
  SSpinRun out;
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) {
    out.noServer = true;
    out.where = run.Failure();
    return out;
  }
  e2etest::CStepDeadline deadline;
  CPromotionsViewWalk walk("tridora21");
  std::shared_ptr<CTridora21PromotionGame> game;
  libvint::IDisplayObject* playButton = nullptr;
  const std::string rowName = "tridora21PromoViewPageItem" + std::to_string(tier);
  const auto rowPlay = [&](libvint::IStage* shown) -> libvint::IDisplayObject* {
    auto* row = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(shown, rowName));
    return row != nullptr && row->GetNumChildren() > 1 ? row->GetChildObjectAt(1) : nullptr;
  };
  // A control of the game's window, shown and at rest (the popup and the
  // wheel come in with their animations).
  const auto clickAtRest = [&](const char* name, float fx = 0.5f) {
    const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(*game, name);
    return shown.stage != nullptr && e2etest::CObjectRest::AtRest(shown.stage, shown.object) &&
           run.ClickShownOn(*game, name, fx);
  };
  out.exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&] {
      ++out.step;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    // Until the promotions view's page shows the control to press.
    if (out.step < 3) {
      const CPromotionsViewWalk::EStep walked = walk.Step(run, stage, [&](libvint::IStage* shown) {
        libvint::IDisplayObject* play = rowPlay(shown);
        return play != nullptr && play->IsVisible() ? play : nullptr;
      });
      if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
      playButton = walk.Found();
      out.step = 3;
      deadline.Restart();
      return false;
    }
    if (game) out.state = game->GetState();
    switch (out.step) {
      case 3: {
        platform::SPoint point{};
        if (!run.ScreenPointOfObject(stage, playButton, 0.5f, 0.5f, point)) return late;
        run.Click(point);
        return next();
      }
      case 4:
        game = RunningWheel();
        if (!game || game->IsLoading() || game->GetState() != CTridora21PromotionGame::kStateReady) return late;
        if (out.scripted.empty()) {
          out.scripted =
              run.Client().Double().Control("POST", "promo-games", R"({"tridora21": {"results": [[3, 6]]}})");
        }
        out.wheelTier = game->GetWheelTier();
        out.tierAtOpen = out.wheelTier;
        for (int32_t n = 0; n < game->GetWheelStorage()->GetTierCount(); ++n) {
          out.tokensAtOpen.push_back(game->GetWheelStorage()->GetTokens(n));
        }
        return next();
      case 5: {
        // The first-time popup goes first: its box ticked when asked, then its close.
        // The game shows it as it enters the ready state.
        tndpokerlib::CTndPromoGameInfoPopup* popup = game->GetInfoPopup();
        if (popup == nullptr || !popup->IsShown()) {
          out.step = 9;
          deadline.Restart();
          return false;
        }
        out.boxOffered = popup->IsCheckBoxOffered();
        if (!tickBox || popup->IsCheckBoxChecked()) {
          out.boxTicked = popup->IsCheckBoxChecked();
          out.step = 7;
          deadline.Restart();
          return false;
        }
        return clickAtRest("tridora21GameInfoPopupCheckBox", 0.05f) ? next() : late;
      }
      case 6: {
        tndpokerlib::CTndPromoGameInfoPopup* popup = game->GetInfoPopup();
        if (!popup->IsCheckBoxChecked()) return late;
        out.boxTicked = true;
        return next();
      }
      case 7:
        return clickAtRest("tridora21GameInfoPopupButtonClose") ? next() : late;
      case 8: {
        tndpokerlib::CTndPromoGameInfoPopup* popup = game->GetInfoPopup();
        return popup->IsShown() ? late : next();
      }
      case 9:
        if (game->GetState() != CTridora21PromotionGame::kStateReady || !clickAtRest("tridora21ButtonSpin"))
          return late;
        return next();
      case 10:
        if (game->GetState() == CTridora21PromotionGame::kStateReady) return late;
        out.hideStored = HideSettingStored();
        return next();
      default:
        break;
    }
    if (out.landing.width == 0) {
      out.where = "landing";
      if (game->GetState() != CTridora21PromotionGame::kStateLanding) return late;
      const auto shown = CX11ClientRun::FindShownOn(*game, "tz21WheelSector2");
      const auto header = CX11ClientRun::FindShownOn(*game, "promoGameButtonInfo");
      if (shown.stage == nullptr || !run.ClientRectOf(shown.stage, "tz21WheelSector2", out.sector) ||
          header.stage == nullptr || !run.ClientRectOf(header.stage, "promoGameButtonInfo", out.info) ||
          !run.ServerShowsTheChange(shown.stage->GetWindow())) {
        return late;
      }
      const platform::gpu::SRgbaImage picture = run.ReadWindow(shown.stage->GetWindow());
      const uint8_t* lit = TierColour(out.wheelTier);
      // Under load the first landing frame may still show the highlight on its way.
      if (CountNear(picture, lit[0], lit[1], lit[2], 16, out.sector) <= out.sector.Width() * 10) return late;
      out.landing = picture;
      out.landedOn = game->GetWheelStorage()->PeekResult();
      deadline.Restart();
      return false;
    }
    if (out.levelUp.width == 0) {
      out.where = "level-up";
      // The second spin runs on the next tier.
      const auto shown = CX11ClientRun::FindShownOn(*game, "tz21WheelCenterCoverChangeAni");
      if (game->GetSpinCounter() != 1 || game->GetState() != CTridora21PromotionGame::kStateAfterPlay ||
          shown.stage == nullptr || !run.ClientRectOf(shown.stage, "tz21WheelCenterCoverChangeAni", out.cover) ||
          !run.ServerShowsTheChange(shown.stage->GetWindow())) {
        return late;
      }
      out.levelUp = run.ReadWindow(shown.stage->GetWindow());
      out.wheelTier = game->GetWheelTier();
      deadline.Restart();
      return false;
    }
    if (out.ticket.width == 0) {
      out.where = "ticket";
      // The last position's prize: its ticket, once it and its text have faded in.
      const auto shown = CX11ClientRun::FindShownOn(*game, "tz21TextTicketBig");
      const auto ticket = CX11ClientRun::FindShownOn(*game, "tz21TicketAppearing5");
      if (game->GetState() != CTridora21PromotionGame::kStateTicketShow || shown.stage == nullptr ||
          ticket.stage == nullptr || !TicketFadedIn(ticket.stage, ticket.object, shown.object) ||
          !run.ClientRectOf(shown.stage, "tz21TicketAppearing5", out.ticketRect) ||
          !run.ClientRectOf(shown.stage, "tz21WheelSector5", out.lastSector) ||
          !run.ServerShowsTheChange(shown.stage->GetWindow())) {
        return late;
      }
      out.ticket = run.ReadWindow(shown.stage->GetWindow());
      deadline.Restart();
      return false;
    }
    // Ready again once the round is finished, and the game's tokens in the data store.
    out.where = "ready again";
    if (game->GetState() != CTridora21PromotionGame::kStateReady) return late;
    out.tierAtReady = game->GetWheelTier();
    out.storedAtEnd.clear();
    bool same = true;
    for (int32_t n = 0; n < game->GetWheelStorage()->GetTierCount(); ++n) {
      out.storedAtEnd.push_back(StoredTokens(n));
      same = same && out.storedAtEnd.back() == game->GetWheelStorage()->GetTokens(n);
    }
    return same || late;
  });
  out.journal = run.Client().Double().Received("kind=xmpp", 0, 0);
  if (out.landing.width == 0) {
    out.where += " (" + walk.Where() + ")\n" + run.Client().Log().substr(0, 4000);
  }
  return out;
}

// The bodies the double's component received for `action`, in order.
std::vector<std::string> BodiesOf(const std::string& journal, const std::string& action) {
  std::vector<std::string> bodies;
  const CTndVariant received = tndpokerlib::testing::ParseJson(journal);
  for (const TndVariantPtr& record : TndRecord::Elements(received)) {
    if (TndRecord::Text(TndRecord::Member(*record, "action")) != action.c_str()) continue;
    bodies.push_back(TndRecord::Text(TndRecord::Member(*record, "body")).c_str());
  }
  return bodies;
}

// The restore states the game reported to the double, in order.
std::vector<std::string> ReportedStates(const std::string& journal) {
  std::vector<std::string> states;
  for (const std::string& body : BodiesOf(journal, "setRestoreState")) {
    const CTndVariant request = tndpokerlib::testing::ParseJson(body);
    states.push_back(TndRecord::TextMember(TndRecord::Member(request, "params"), "restoreState").c_str());
  }
  return states;
}

TEST(TokenWheelGameX11EndToEndTest, ASpinFromTheWheelsPageLandsOnTheServersSector) {
  const SSpinRun run = SpinFromThePage(0, false);
  if (run.noServer) TND_X11_UNAVAILABLE() << run.where;
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_GT(run.landing.width, 0) << "no landing (step " << run.step << ", state " << run.state << ") " << run.where;
  EXPECT_EQ(run.landedOn, 2) << "the double's third sector";
  std::cout << "token wheel game: " << CX11ClientRun::SavePng("token_wheel_game.png", run.landing) << "\n";
  EXPECT_GT(CountNear(run.landing, kLitSector[0], kLitSector[1], kLitSector[2], 16, run.sector),
            run.sector.Width() * 10)
      << "the lit sector";
  EXPECT_GT(CountNear(run.landing, kWinText[0], kWinText[1], kWinText[2], 24, run.sector), 30) << "its prize's text";
  EXPECT_GT(CountNear(run.landing, kInfoBlue[0], kInfoBlue[1], kInfoBlue[2], 16, run.info),
            run.info.Width() * run.info.Height() / 3)
      << "the header's info button's picture";
  EXPECT_NE(run.scripted.find("\"ok\": true"), std::string::npos) << run.scripted;
  ASSERT_GT(run.levelUp.width, 0) << "no level-up (state " << run.state << ")";
  std::cout << "token wheel level-up: " << CX11ClientRun::SavePng("token_wheel_level_up.png", run.levelUp) << "\n";
  EXPECT_EQ(run.wheelTier, 1);
  EXPECT_GT(CountNear(run.levelUp, kSecondTier[0], kSecondTier[1], kSecondTier[2], 16, run.cover),
            run.cover.Width() * 10)
      << "the second tier's cover";
  ASSERT_GT(run.ticket.width, 0) << "no ticket (state " << run.state << ")";
  std::cout << "token wheel ticket: " << CX11ClientRun::SavePng("token_wheel_ticket.png", run.ticket) << "\n";
  EXPECT_GT(CountNear(run.ticket, kSecondTier[0], kSecondTier[1], kSecondTier[2], 16, run.lastSector),
            run.lastSector.Width() * 10)
      << "the sixth sector lit in the second tier's colour";
  EXPECT_GT(CountNear(run.ticket, kTicket[0], kTicket[1], kTicket[2], 12, run.ticketRect), run.ticketRect.Width() * 20)
      << "the ticket";
  EXPECT_GT(CountNear(run.ticket, kTicketText[0], kTicketText[1], kTicketText[2], 30, run.ticketRect), 50)
      << "its first line";
  EXPECT_GT(CountNear(run.ticket, kTicketSmallText[0], kTicketSmallText[1], kTicketSmallText[2], 30, run.ticketRect),
            50)
      << "the rest of the prize";
  // The round's steps and its finish, as the double received them.
  EXPECT_EQ(ReportedStates(run.journal),
            (std::vector<std::string>{"highlight0", "winshow0", "spin1", "highlight1", "winshow1"}));
  EXPECT_EQ(BodiesOf(run.journal, "finishGame").size(), 1u) << run.journal;
}

// The same from the second tier's row, the popup's box ticked on the way:
// the page's 110270 opens the wheel on that tier, the double's [3, 6] lands
// on the third sector in the second tier's colour, levels up to the third
// tier and ends on its sixth sector's ticket. The double receives the play
// for that tier byte for byte, then the round's steps and its finish; the
// wheel is ready again on the first tier, the only one with tokens left, and
// the tokens it reported are the data store's.
TEST(TokenWheelGameX11EndToEndTest, ASpinOnTheSecondTierLevelsUpToTheThirdAndEndsOnItsTicket) {
  const SSpinRun run = SpinFromThePage(1, true);
  if (run.noServer) TND_X11_UNAVAILABLE() << run.where;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.tierAtOpen, 1) << "the page's tier";
  EXPECT_EQ(run.tokensAtOpen, (std::vector<int32_t>{2, 1, 0})) << "the double's login";
  EXPECT_TRUE(run.boxOffered) << "the first-time popup's box";
  EXPECT_TRUE(run.boxTicked);
  EXPECT_TRUE(run.hideStored) << CTridora21PromotionGame::kHideInfoPopupSetting;
  ASSERT_GT(run.landing.width, 0) << "no landing (step " << run.step << ", state " << run.state << ") " << run.where;
  EXPECT_EQ(run.landedOn, 2);
  std::cout << "token wheel second tier: " << CX11ClientRun::SavePng("token_wheel_tier1_landing.png", run.landing)
            << "\n";
  EXPECT_GT(CountNear(run.landing, kSecondTier[0], kSecondTier[1], kSecondTier[2], 16, run.sector),
            run.sector.Width() * 10)
      << "the third sector lit in the second tier's colour";
  EXPECT_GT(CountNear(run.landing, kWinText[0], kWinText[1], kWinText[2], 24, run.sector), 30) << "its prize's text";
  ASSERT_GT(run.levelUp.width, 0) << "no level-up (state " << run.state << ") " << run.where;
  std::cout << "token wheel third tier: " << CX11ClientRun::SavePng("token_wheel_tier1_level_up.png", run.levelUp)
            << "\n";
  EXPECT_EQ(run.wheelTier, 2);
  EXPECT_GT(CountNear(run.levelUp, kThirdTier[0], kThirdTier[1], kThirdTier[2], 16, run.cover), run.cover.Width() * 10)
      << "the third tier's cover";
  ASSERT_GT(run.ticket.width, 0) << "no ticket (state " << run.state << ") " << run.where;
  std::cout << "token wheel third tier's ticket: " << CX11ClientRun::SavePng("token_wheel_tier1_ticket.png", run.ticket)
            << "\n";
  EXPECT_GT(CountNear(run.ticket, kThirdTier[0], kThirdTier[1], kThirdTier[2], 16, run.lastSector),
            run.lastSector.Width() * 10)
      << "the sixth sector lit in the third tier's colour";
  EXPECT_GT(CountNear(run.ticket, kTicket[0], kTicket[1], kTicket[2], 12, run.ticketRect), run.ticketRect.Width() * 20)
      << "the ticket";
  EXPECT_GT(CountNear(run.ticket, kTicketText[0], kTicketText[1], kTicketText[2], 30, run.ticketRect), 50)
      << "its first line";
  EXPECT_GT(CountNear(run.ticket, kTicketSmallText[0], kTicketSmallText[1], kTicketSmallText[2], 30, run.ticketRect),
            50)
      << "the rest of the prize";
  EXPECT_EQ(
      BodiesOf(run.journal, "play"),
      std::vector<std::string>{R"({"action":"play","params":{"gameId":"tridora21","restoreState":"spin0","tier":1}})"});
  EXPECT_EQ(ReportedStates(run.journal),
            (std::vector<std::string>{"highlight0", "winshow0", "spin1", "highlight1", "winshow1"}));
  EXPECT_EQ(BodiesOf(run.journal, "finishGame"),
            std::vector<std::string>{R"({"action":"finishGame","params":{"gameId":"tridora21","tier":1}})"});
  EXPECT_EQ(run.tierAtReady, 0) << "the only tier with tokens left";
  EXPECT_EQ(run.storedAtEnd, (std::vector<int32_t>{2, 0, 0}))
      << "the game's tokens, the spent one gone, in the data store";
}

}  // namespace
