#include "tests/app/gallery/gallery_screens.h"

#include <mutex>
#include <utility>

#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/fast_cash_table_run.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/bonus_shop_route.h"
#include "tests/app/gallery/bonus_time_route.h"
#include "tests/app/gallery/cash_hand_route.h"
#include "tests/app/gallery/history_route.h"
#include "tests/app/gallery/jackpot_boost_route.h"
#include "tests/app/gallery/pokerflips_route.h"
#include "tests/app/gallery/ragstoriches_route.h"
#include "tests/app/gallery/jackpot_extra_route.h"
#include "tests/app/gallery/jackpot_turn_route.h"
#include "tests/app/gallery/lobby_popups_route.h"
#include "tests/app/gallery/promo_package_route.h"
#include "tests/app/gallery/tickets_route.h"
#include "tests/app/gallery/dashboard_route.h"
#include "tests/app/gallery/game_lab_route.h"
#include "tests/app/gallery/loyalty_view_route.h"
#include "tests/app/gallery/replayer_route.h"
#include "tests/app/gallery/shown_figures.h"
#include "tests/app/gallery/sng_table_route.h"
#include "tests/app/gallery/startup_route.h"
#include "tests/app/gallery/table_popups_route.h"
#include "tests/app/gallery/table_promotions_route.h"
#include "tests/app/gallery/daily_specials_route.h"
#include "tests/app/gallery/promotion_pages_route.h"
#include "tests/app/gallery/promotion_games_route.h"
#include "tests/app/gallery/days_of_route.h"
#include "tests/app/gallery/token_wheel_route.h"
#include "tests/app/gallery/promotion_details_route.h"
#include "tests/app/gallery/sports_predictions_route.h"
#include "tests/app/gallery/time_bank_route.h"
#include "tests/app/gallery/tournament_hand_route.h"
#include "tests/app/gallery/tournament_table_route.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

using EWindow = EGalleryWindow;

// The lottery's state while its first level's items leave.
constexpr int32_t kLotteryFirstLevel = 3;

int32_t Rows(libvint::IStage* stage, const char* name) { return CX11ClientRun::LookAtList(stage, name).rows; }

// A row of the shown list clicked a second apart until it is the selected one.
bool SelectRow(CGalleryScene& scene, libvint::IStage* stage, const char* name, int32_t row) {
  const CX11ClientRun::SListLook list = CX11ClientRun::LookAtList(stage, name);
  if (list.rows <= row) return false;
  if (list.selected == row) return true;
  if (scene.Every(30)) scene.Click(stage, name, row - list.firstShown);
  return false;
}

bool LobbyShown(CGalleryScene& scene) { return scene.Shown(scene.Main(), "lobbyMainSDIContainerMainMenu"); }

// The casino's game list shows the bottom bar's casino button, and its free
// spins its badge.
bool CasinoButton(CGalleryScene& scene) {
  return scene.Shown(scene.Main(), "lobbyOpenCasinoLobbyButtonContainerFreeSpinsIndicator");
}

// The casino button opens the casino lobby; its first game's icon has come.
bool CasinoLobby(CGalleryScene& scene) {
  if (!scene.ClickUntilShown(scene.Main(), "lobbyOpenCasinoLobbyButton", scene.Main(), "casinoLobbyView")) return false;
  const libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  return assets != nullptr && assets->GetTexture("iconCipLobbyHome-starfruit") != nullptr;
}

// The slide menu's crawl is the route's last: its rows lie over the main
// menu's entries and the identity box, so that its clicks open the welcome
// screen (whose pages, once seen, stay away for the day) or the about box.
// The welcome screen left open is closed first.
bool SlideMenu(CGalleryScene& scene) {
  if (scene.Shown(scene.Modal(), "lobbyWelcomeScreen")) {
    if (scene.Every(30)) scene.Click(scene.Modal(), "lobbyWelcomeScreenButtonClose");
    return false;
  }
  return scene.ClickUntilShown(scene.Main(), "lobbyMainMenuButton", scene.Modal(), "lobbyMainSlideMenuContainer");
}

// "What's new" is the slide menu's second entry.
bool WelcomeScreen(CGalleryScene& scene) {
  if (scene.Shown(scene.Modal(), "lobbyWelcomeScreen")) return true;
  const CX11ClientRun::SListLook list = CX11ClientRun::LookAtList(scene.Modal(), "lobbyMainSlideMenuList");
  if (!list.shown && scene.Every(60)) scene.Click(scene.Main(), "lobbyMainMenuButton");
  if (list.rows > 1 && scene.Every(30)) scene.Click(scene.Modal(), "lobbyMainSlideMenuList", 1 - list.firstShown);
  return false;
}

bool SngPage(CGalleryScene& scene) {
  return scene.OpenMenuEntry(1, "sngPlayPageGamesListView") && Rows(scene.Main(), "sngPlayPageGamesListView") > 0;
}

bool SngBuyIn(CGalleryScene& scene) {
  if (!SelectRow(scene, scene.Main(), "sngPlayPageGamesListView", 0)) return false;
  return scene.ClickUntilShown(scene.Main(), "sngPlayPageButtonPlay", scene.Modal(), "sngBuyInPopup");
}

bool MttSchedule(CGalleryScene& scene) {
  return scene.OpenMenuEntry(2, "mttScheduleListView") &&
         CX11ClientRun::LookAtList(scene.Main(), "mttScheduleListView").children >= 4;
}

// The shown schedule row (as the list's child) that the step expands: the
// expanded one if it will do, else the one nearest the middle; one whose
// tournament the player may register for if `registrable`, any tournament's
// otherwise; -1 while none shows. Read under the stage's lock, as the list
// lays its rows out on the render thread.
int32_t ScheduleRowToExpand(libvint::IStage* stage, bool registrable, uint64_t& expanded, uint64_t& target) {
  if (stage == nullptr) return -1;
  const tndpokerlib::CTndStageLock lock(stage);
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, "mttScheduleListView"));
  if (list == nullptr) return -1;
  auto* rows = dynamic_cast<CLobbyGamesSelectorMttListDataProvider*>(list->GetDataProvider().get());
  expanded = rows == nullptr ? 0 : rows->GetExpandedTournamentId();
  const int32_t shown = rows == nullptr ? 0 : list->GetNumChildren();
  int32_t found = -1;
  for (int32_t k = 0; k < shown; ++k) {
    const int32_t child = (shown / 2 + k) % shown;
    const int32_t position = list->GetFirstShownPosition() + child;
    if (rows->GetItemViewType(position) != 0) continue;
    if (registrable && rows->GetItem(position).HasKey("__registered")) continue;
    const uint64_t id = rows->GetTournamentIdAt(position);
    if (id == 0 || (found >= 0 && id != expanded)) continue;
    target = id;
    found = child;
    if (id == expanded) break;
  }
  return found;
}

// A schedule row expanded, and `shown` in its details. A click on the
// expanded row folds it again, so the row is clicked only while it is not
// the expanded one: a click that did not land is made again a second later,
// one that did is never undone.
bool ExpandScheduleRow(CGalleryScene& scene, bool registrable, const std::string& shown) {
  uint64_t expanded = 0;
  uint64_t target = 0;
  const int32_t child = ScheduleRowToExpand(scene.Main(), registrable, expanded, target);
  if (child < 0) return false;
  if (expanded == target) return scene.Shown(scene.Main(), shown);
  if (scene.Every(30)) scene.Click(scene.Main(), "mttScheduleListView", child);
  return false;
}

bool MttRow(CGalleryScene& scene) { return ExpandScheduleRow(scene, true, "mttScheduleExpandedRowButtonRegister"); }

// The first row's details, registered or not, once the lobby's box that
// tells of a registration or unregistration is answered.
bool MttRowExpanded(CGalleryScene& scene) {
  if (scene.Shown(scene.Modal(), "appFullScreenMsgBox")) {
    if (scene.Every(30)) scene.Click(scene.Modal(), "appFullScreenMsgBoxAccept");
    return false;
  }
  return ExpandScheduleRow(scene, false, "mttScheduleExpandedRowButtonLobby");
}

// A crawled click of the popup's total buys in, as its Buy-in does: the
// lobby tells of it in a box, and the row then offers Unregister, which the
// double answers, and Register again.
bool MttBuyIn(CGalleryScene& scene) {
  if (scene.Shown(scene.Modal(), "mttBuyInPopup")) return true;
  if (!MttRowExpanded(scene)) return false;
  if (scene.Shown(scene.Main(), "mttScheduleExpandedRowButtonUnregister")) {
    if (scene.Every(30)) scene.Click(scene.Main(), "mttScheduleExpandedRowButtonUnregister");
    return false;
  }
  return scene.ClickUntilShown(scene.Main(), "mttScheduleExpandedRowButtonRegister", scene.Modal(), "mttBuyInPopup");
}

// Also after the crawl's buy-in, whose box comes over the schedule.
bool MttDetails(CGalleryScene& scene) {
  if (scene.Shown(scene.Modal(), "mttBuyInPopup")) {
    if (scene.Every(30)) scene.Click(scene.Modal(), "mttBuyInPopupButtonClose");
    return false;
  }
  if (scene.Shown(scene.Main(), "mttSpecificLobbyView") || scene.Shown(scene.Modal(), "mttSpecificLobbyView"))
    return true;
  if (!MttRowExpanded(scene)) return false;
  if (scene.Every(30)) scene.Click(scene.Main(), "mttScheduleExpandedRowButtonLobby");
  return false;
}

// The pointer resting on the tournament lobby's legend button, until the
// legend is placed and drawn.
bool MttLegend(CGalleryScene& scene) {
  const auto* popup = dynamic_cast<const libvint::CDisplayObject*>(
      CX11ClientRun::FindShownObject(scene.Modal(), "mttSpecificLobbyViewLegendPopup"));
  if (popup != nullptr && popup->GetAlpha() >= 1.0f) return true;
  platform::SPoint over{};
  if (scene.Every(30) && scene.Run().ScreenPointOf(scene.Main(), "mttSpecificLobbyViewButtonLegend", 0.5f, 0.5f, over))
    scene.Run().MoveTo(over);
  return false;
}

// The tournament lobby's open-in-new-window button: the tournament in a
// window of its own, its data filled.
bool MttDetached(CGalleryScene& scene) {
  const auto* seats = dynamic_cast<const libvint::CTextField*>(scene.TableShown("mttSpecificLobbyViewTextDataSeats"));
  if (seats != nullptr && !seats->GetText().empty()) return true;
  if (scene.Every(60)) scene.Click(scene.Main(), "mttSpecificLobbyViewButtonOpenInNewWindow");
  return false;
}

bool JackpotPage(CGalleryScene& scene) { return scene.OpenMenuEntry(4, "tridoraPlayPageButtonPlay"); }

bool JackpotBuyIn(CGalleryScene& scene) {
  return scene.ClickUntilShown(scene.Main(), "tridoraPlayPageButtonPlay", scene.Modal(), "tridoraBuyInPopupButtonPlay");
}

// The buy-in opened again after its close, and played.
bool JackpotWaiting(CGalleryScene& scene) {
  if (scene.TableShown("tndpokerJPSNGLotteryWaitingScreenTitle") != nullptr) return true;
  if (CGalleryScene::TableWindow() != nullptr || !JackpotBuyIn(scene)) return false;
  if (scene.Every(30)) scene.Click(scene.Modal(), "tridoraBuyInPopupButtonPlay");
  return false;
}

// The route holds the queue's start, so that the waiting screen stays up for
// its pictures. The draw's first level, its items leaving one by one: the
// duel's items and the win's show fade in after it.
bool JackpotDraw(CGalleryScene& scene) {
  if (scene.First()) scene.Double().Control("POST", "jackpot-table", R"({"start": true})");
  const auto table = e2etest::FirstListedModuleOf<tndpokerlib::CTridoraTableLibBase>();
  if (!table) return false;
  const std::lock_guard lock(table->GetModuleMutex());
  return table->GetLottery() && table->GetLottery()->GetState() == kLotteryFirstLevel;
}

bool JackpotResult(CGalleryScene& scene) {
  return scene.TableShown("tridoraPlayAgainPopupButtonBuyInConfirm") != nullptr;
}

// From the lobby's jackpot page through the buy-in to the game's end, with
// the bonus-time promotion counting the queue: the result offers bonus time.
bool JackpotBonusTimeOffer(CGalleryScene& scene) {
  if (scene.TableShown("tridoraPlayAgainPopupBonusTimePromoButtonPlay") != nullptr) return true;
  if (CGalleryScene::TableWindow() != nullptr) return false;
  if (scene.Shown(scene.Modal(), "tridoraBuyInPopupButtonPlay")) {
    if (scene.Every(30)) scene.Click(scene.Modal(), "tridoraBuyInPopupButtonPlay");
    return false;
  }
  if (JackpotPage(scene)) JackpotBuyIn(scene);
  return false;
}

bool CashPage(CGalleryScene& scene) {
  return scene.OpenMenuEntry(0, "cashPlayPageGamesListView") && Rows(scene.Main(), "cashPlayPageGamesListView") > 1;
}

// The game at the row of the list, played until its table waits for players.
bool CashWaitingAt(CGalleryScene& scene, int32_t row) {
  if (scene.TableShown("tablePlayersWaitingScreen") != nullptr) return true;
  if (CGalleryScene::TableWindow() != nullptr) return false;
  if (!SelectRow(scene, scene.Main(), "cashPlayPageGamesListView", row)) return false;
  if (scene.Every(30)) scene.Click(scene.Main(), "cashPlayPageButtonPlay");
  return false;
}

// The second game by stakes is the double's scripted cash table.
bool CashWaiting(CGalleryScene& scene) { return CashWaitingAt(scene, 1); }

bool CashBuyIn(CGalleryScene& scene) {
  if (scene.First()) scene.Double().Control("POST", "cash-table", R"({"seat": true})");
  return scene.TableShown("cashGameBuyInPopupButtonBuyIn") != nullptr;
}

bool CashHeroTurn(CGalleryScene& scene) {
  if (scene.TableShown("buttonTablePlayerActionCheck") != nullptr) return true;
  if (scene.Every(15)) scene.ClickTable("cashGameBuyInPopupButtonBuyIn");
  return false;
}

// The cash table of the double's promotions: the player is in the loyalty
// programme, so the table's badge shows the level the double answers.
bool TableLoyaltyBadge(CGalleryScene& scene) {
  if (scene.TableShown("loyaltyTableWidgetProgressBar") != nullptr) return true;
  if (CGalleryScene::TableWindow() != nullptr) return false;
  if (!CashPage(scene)) return false;
  CashWaitingAt(scene, e2etest::CCashTableOpener::kPromotionsRow);
  return false;
}

// The double's time-based jackpot launch counts down at every cash table
// while he waits for a seat.
bool CashJackpotCountdown(CGalleryScene& scene) {
  if (scene.TableShown("jpManiaTableNudgeCtrl") != nullptr) return true;
  if (CGalleryScene::TableWindow() != nullptr) return false;
  if (!CashPage(scene)) return false;
  CashWaitingAt(scene, e2etest::CCashTableOpener::kPromotionsRow);
  return false;
}

// Seated with the other players at his turn, the countdown still showing.
bool CashJackpotCountdownHeroTurn(CGalleryScene& scene) {
  if (scene.First()) scene.Double().Control("POST", "cash-table", R"({"seat": true})");
  if (scene.TableShown("buttonTablePlayerActionCheck") != nullptr)
    return scene.TableShown("jpManiaTableNudgeCtrl") != nullptr;
  if (scene.Every(15)) scene.ClickTable("cashGameBuyInPopupButtonBuyIn");
  return false;
}

// The cash page with the promotion banner carousel at its top right, its jackpot banner in turn.
// The carousel's first banner, whichever type the service lists first.
bool CashPageBannerCarousel(CGalleryScene& scene) {
  if (!CashPage(scene)) return false;
  for (const char* banner : {"lobbyTokenWheelBanner", "lobbyBoBanner", "lobbyJackpotBanner"}) {
    if (scene.Shown(scene.Main(), banner)) return true;
  }
  return false;
}

bool FastCashPage(CGalleryScene& scene) { return scene.OpenMenuEntry(3, "lumora20PlayPageButtonPlay"); }

bool FastCashHeroTurn(CGalleryScene& scene) {
  if (scene.TableShown("buttonTablePlayerActionCall") != nullptr) return true;
  if (CGalleryScene::TableWindow() == nullptr && fastcashtest::IsKnownFastCashGame() &&
      (scene.First() || scene.Every(300))) {
    scene.PostToLobby(tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, "cashGameId", fastcashtest::kFastCashGame);
  }
  return false;
}

bool FastCashAllIn(CGalleryScene& scene) {
  if (scene.TableShown("bigAllInPreFlopSceneAnimationDimHalfOut") != nullptr) return true;
  if (scene.Every(30)) scene.ClickTable("buttonTablePlayerActionCall");
  return false;
}

// The all-in's scene over.
bool FastCashShowdown(CGalleryScene& scene) { return scene.TableShown("bigAllInPreFlopScene") == nullptr; }

constexpr const char* kEliminationScene = "mttJpPkoEliminationScene";
constexpr const char* kEliminationAmount = "mttJpPkoEliminationAnimationTextWinAmount";

// The table itself once the double's eliminations have played: their scene
// showed and closed, so that no won amount is still counting up.
bool KnockoutTable(CGalleryScene& scene) {
  static bool eliminationShown = false;
  if (scene.First()) eliminationShown = false;
  if (CGalleryScene::TableWindow() == nullptr) return false;
  const bool shown = scene.TableShown(kEliminationScene) != nullptr;
  if (shown) eliminationShown = true;
  return eliminationShown && !shown;
}

// The double plays the first elimination again: its scene holds still a
// moment before the won amount appears over it and counts up.
bool KnockoutReveal(CGalleryScene& scene) {
  if (scene.First()) scene.Double().Control("POST", "mtt-knockouts", R"({"reveal": true})");
  const auto* amount = dynamic_cast<const libvint::CTextField*>(scene.TableShown(kEliminationAmount));
  if (amount == nullptr) return false;
  // The render thread counts the amount up and fades it in meanwhile.
  const tndpokerlib::CTndStageLock lock(amount->GetStage());
  if (amount->GetText().empty()) return false;
  float alpha = 1.0f;
  for (const libvint::IDisplayObject* node = amount; node != nullptr; node = node->GetParent()) {
    if (const auto* shape = dynamic_cast<const libvint::CDisplayObject*>(node)) alpha *= shape->GetAlpha();
  }
  return alpha >= 1.0f;
}

}  // namespace

SGalleryScreen Closing(SGalleryScreen screen, SGalleryClose close) {
  screen.close = std::move(close);
  return screen;
}

const std::vector<SGalleryRoute>& GalleryRoutes() {
  static const std::vector<SGalleryRoute> routes = {
      {"lobby",
       {"--tournaments", "0"},
       {
           {"lobby", EWindow::kLobby, LobbyShown, "", false, ExpectLobbyBalance},
           // Its pages show once a day: closed by its crawl, it does not come back for a close.
           {"welcome-screen", EWindow::kLobby, WelcomeScreen, "lobbyWelcomeScreen"},
           // The slide menu closes by the button that opens it.
           Closing({"slide-menu", EWindow::kLobby, SlideMenu},
                   {"lobbyMainSlideMenuContainer", "lobbyMainMenuButton", true}),
       },
       nullptr},
      {"casino",
       {"--tournaments", "0", "--casino"},
       {
           {"casino-button", EWindow::kLobby, CasinoButton},
           {"casino-lobby", EWindow::kLobby, CasinoLobby},
       },
       nullptr},
      {"sng",
       {"--tournaments", "0"},
       {
           {"sng-page", EWindow::kLobby, SngPage, "", false, ExpectLobbyBalance},
           Closing({"sng-buyin-popup", EWindow::kLobby, SngBuyIn}, {"sngBuyInPopup", "sngBuyInPopupButtonClose", true}),
       },
       nullptr},
      {"mtt",
       {"--tournaments", "40", "--mtt-lobby"},
       {
           {"mtt-schedule", EWindow::kLobby, MttSchedule},
           {"mtt-schedule-row", EWindow::kLobby, MttRow},
           Closing({"mtt-buyin-popup", EWindow::kLobby, MttBuyIn, "mttBuyInPopup"},
                   {"mttBuyInPopup", "mttBuyInPopupButtonClose", true}),
           {"mtt-details", EWindow::kLobby, MttDetails, "", false, ExpectTournament},
           {"mtt-legend", EWindow::kLobby, MttLegend},
           Closing({"mtt-detached", EWindow::kOwnWindow, MttDetached}, {"", "mttSpecificLobbyViewButtonClose"}),
       },
       nullptr},
      {"jackpot",
       {"--tournaments", "0", "--jackpot-start-delay", "0.5"},
       {
           {"jackpot-page", EWindow::kLobby, JackpotPage, "", false, ExpectLobbyBalance},
           Closing({"jackpot-buyin-popup", EWindow::kLobby, JackpotBuyIn},
                   {"tridoraBuyInPopup", "tridoraBuyInPopupButtonClose", true}),
           {"jackpot-table-waiting", EWindow::kTable, JackpotWaiting},
           {"jackpot-table-draw", EWindow::kTable, JackpotDraw, "", true},
           {"jackpot-table-result", EWindow::kTable, JackpotResult},
       },
       [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "jackpot-table", R"({"hold": true})"); }},
      {"jackpot-bonus-time",
       {"--tournaments", "0", "--jackpot-start-delay", "0.5", "--promo-games"},
       {{"jackpot-table-bonus-time-offer", EWindow::kTable, JackpotBonusTimeOffer}},
       nullptr},
      {"cash",
       {"--tournaments", "0"},
       {
           {"cash-page", EWindow::kLobby, CashPage, "", false, ExpectLobbyBalance},
           {"cash-table-waiting", EWindow::kTable, CashWaiting},
           {"cash-table-buyin-popup", EWindow::kTable, CashBuyIn},
           {"cash-table-hero-turn", EWindow::kTable, CashHeroTurn, "", false, ExpectLobbyBalance},
       },
       [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "cash-table", R"({"hold": true})"); }},
      {"banner-carousel",
       {"--tournaments", "0", "--promotions"},
       {{"cash-page-banner-carousel", EWindow::kLobby, CashPageBannerCarousel}},
       // The carousel holds its first banner: a turn while the second size
       // is photographed would catch two banners sliding over the details.
       [](COperatorDouble& operatorDouble) {
         operatorDouble.Control("POST", "config", R"({"lobbyBannerCarouselSwitchDelay": 86400})");
       }},
      {"loyalty",
       {"--tournaments", "0", "--promotions"},
       {{"table-loyalty-badge", EWindow::kTable, TableLoyaltyBadge}},
       [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "cash-table", R"({"hold": true})"); }},
      {"jackpot-countdown",
       {"--tournaments", "0", "--promotions", "--jackpot-launch-timed"},
       {{"cash-table-jackpot-countdown", EWindow::kTable, CashJackpotCountdown},
        {"cash-table-jackpot-countdown-hero-turn", EWindow::kTable, CashJackpotCountdownHeroTurn}},
       [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "cash-table", R"({"hold": true})"); }},
      {"fast-cash",
       {"--tournaments", "0", "--cash-buyin", "allin", "--cash-seat-delay", "0"},
       {
           {"fast-cash-page", EWindow::kLobby, FastCashPage},
           {"fast-cash-hero-turn", EWindow::kTable, FastCashHeroTurn},
           {"fast-cash-all-in", EWindow::kTable, FastCashAllIn},
           {"fast-cash-showdown", EWindow::kTable, FastCashShowdown},
       },
       nullptr},
      TournamentTableRoute(),
      NineSeatTournamentTableRoute(),
      SngTableRoute(),
      CashHandRoute(),
      JackpotTurnRoute(),
      JackpotExtraRoute(),
      TournamentHandRoute(),
      {"knockouts",
       {"--tournaments", "0", "--mtt-knockouts", "--mtt-knockouts-delay", "0"},
       {
           {"knockout-table", EWindow::kTable, KnockoutTable},
           {"knockout-reveal", EWindow::kTable, KnockoutReveal},
       },
       nullptr},
      StartupNoticeRoute(),
      StartupFailureRoute(),
      LobbyPopupsRoute(),
      TablePopupsRoute(),
      TablePromotionsRoute(),
      TimeBankRoute(),
      ReplayerRoute(),
      HistoryRoute(),
      TicketsRoute(),
      PromoPackageRoute(),
      BonusShopRoute(),
      GameLabRoute(),
      LoyaltyViewRoute(),
      DailySpecialsRoute(),
      DashboardRoute(),
      DaysOfRoute(),
      JackpotBoostRoute(),
      BonusTimeRoute(),
      GameLabPagesRoute(),
      GameLabSchoolRoute(),
      GameLabHallOfFameRoute(),
      TokenWheelRoute(),
      PromotionPagesRoute(),
      PromotionDetailsRoute(),
      RagsToRichesRoute(),
      PromotionGamesRoute(),
      SportsPredictionsRoute(),
      PokerFlipsRoute(),
      LumoraFlipsRoute(),
  };
  return routes;
}

const std::vector<platform::SSize>& GallerySizes(EGalleryWindow window) {
  static const std::vector<platform::SSize> lobby = {{1280, 800}, {1024, 640}};
  static const std::vector<platform::SSize> table = {{1024, 640}, {960, 540}};
  return window == EGalleryWindow::kLobby ? lobby : table;
}
