// g++ 12 reports a false "may be used uninitialized" inside <regex>'s own
// std::function moves at -O1 and above; the pragma must precede every
// include to reach those header lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>

#include "tests/app/gallery/allowed_findings.h"
#include "tests/app/gallery/gallery_report.h"
#include "tests/app/gallery/gallery_run.h"
#include "tests/app/gallery/gallery_screens.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"
#include "tools/xvfb/xvfb_server.h"

namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

bool RouteWanted(const SGalleryRoute& route, const std::regex& filter) {
  if (std::regex_search(route.name, filter)) return true;
  for (const SGalleryScreen& screen : route.screens) {
    if (std::regex_search(screen.name, filter)) return true;
  }
  return false;
}

// The lobby's largest size with its window frame needs more than the tests'
// usual screen: every client run of the test shares this one.
class CGalleryScreen {
 public:
  CGalleryScreen() : m_server({"-screen", "0", "1920x1200x24"}) {
    if (m_server.Running()) setenv("TND_TEST_XVFB_DISPLAY", m_server.Name().c_str(), 1);
  }
  ~CGalleryScreen() { unsetenv("TND_TEST_XVFB_DISPLAY"); }
  bool Running() const { return m_server.Running(); }
  const std::string& Failure() const { return m_server.Failure(); }

 private:
  CXvfbServer m_server;
};

// The gallery itself, which scripts/gallery runs: every screen of the
// routes the filter names (TND_GALLERY_SCREENS, a regular expression over
// route and screen names) photographed at its reference sizes into
// TND_GALLERY_DIR, checked, crawled when TND_GALLERY_CRAWL is 1, and the
// index and report written there. A report, not a gate: it fails only when
// it cannot write.
TEST(GalleryTest, PhotographsChecksAndCrawlsTheScreens) {
  const std::string folder = Setting("TND_GALLERY_DIR");
  if (folder.empty()) GTEST_SKIP() << "scripts/gallery runs the gallery (TND_GALLERY_DIR names its folder)";
  const std::regex filter(Setting("TND_GALLERY_SCREENS"));
  const bool crawl = Setting("TND_GALLERY_CRAWL") == "1";
  CGalleryScreen screen;
  ASSERT_TRUE(screen.Running()) << screen.Failure();
  CGalleryReport report(folder);
  for (const SGalleryRoute& route : GalleryRoutes()) {
    if (!RouteWanted(route, filter)) continue;
    const auto wanted = [&](const std::string& name) { return std::regex_search(name, filter); };
    CGalleryRun run(route, folder, wanted, [&](const std::string& name) { return crawl && wanted(name); });
    const SGalleryOutcome outcome = run.Run();
    std::cout << "gallery route " << route.name << ": " << outcome.shots.size() << " pictures, "
              << outcome.unreached.size() << " screens not reached, " << static_cast<int>(outcome.seconds) << " s\n";
    report.Add(route.name, outcome);
  }
  ASSERT_TRUE(report.Write()) << folder;
  std::cout << "gallery: " << folder << "/index.html\n";
}

// The gallery's screens that pass the layout check, by route: they keep
// passing, and every control on the crawled ones answers a click. A screen
// is crawled where its controls are new to the list: the cash page's two
// dozen would take the suite half a minute more, the jackpot buy-in popup's
// are the sit-and-go popup's, and `scripts/gallery --crawl` clicks every
// screen's. A popup's crawl clicks the popup's own controls (the lobby's
// behind the balance dropdown would open a table over it, the chat's seats
// behind it would land on its pages; the history calendar's six weeks of
// days are the table-type popup's buttons again).
struct SCleanScreen {
  std::string route;
  std::string screen;
  bool crawled;
};

const std::vector<SCleanScreen>& CleanScreens() {
  static const std::vector<SCleanScreen> screens = {
      {"lobby", "lobby", false},
      {"lobby", "welcome-screen", true},
      {"lobby", "slide-menu", true},
      {"casino", "casino-button", false},
      // Its cells open games in windows of their own: not crawled.
      {"casino", "casino-lobby", false},
      {"sng", "sng-page", false},
      {"sng", "sng-buyin-popup", true},
      {"mtt", "mtt-schedule", true},
      {"mtt", "mtt-schedule-row", false},
      {"mtt", "mtt-buyin-popup", true},
      // Its buttons close its window or open the buy-in over it: not crawled.
      {"mtt", "mtt-detached", false},
      {"mtt", "mtt-details", false},
      {"mtt", "mtt-legend", false},
      {"jackpot", "jackpot-page", true},
      {"jackpot", "jackpot-buyin-popup", false},
      {"jackpot", "jackpot-table-waiting", false},
      {"jackpot", "jackpot-table-draw", false},
      {"jackpot", "jackpot-table-result", false},
      {"jackpot-bonus-time", "jackpot-table-bonus-time-offer", false},
      {"cash", "cash-page", false},
      {"banner-carousel", "cash-page-banner-carousel", false},
      {"cash", "cash-table-waiting", true},
      {"cash", "cash-table-buyin-popup", false},
      {"cash", "cash-table-hero-turn", true},
      {"loyalty", "table-loyalty-badge", false},
      // Not its seated screen: with the promotions the side bar's bingo
      // button lies over the raise button at 960x540.
      {"jackpot-countdown", "cash-table-jackpot-countdown", false},
      {"fast-cash", "fast-cash-page", false},
      {"fast-cash", "fast-cash-hero-turn", true},
      {"fast-cash", "fast-cash-all-in", false},
      {"fast-cash", "fast-cash-showdown", false},
      {"knockouts", "knockout-table", false},
      {"knockouts", "knockout-reveal", false},
      {"mtt-table", "mtt-table-waiting", true},
      {"mtt-table", "mtt-table-hero-turn", false},
      {"mtt-table", "mtt-table-rebuy", false},
      {"mtt-table", "mtt-table-notice", false},
      {"mtt-table", "mtt-table-addon", false},
      {"mtt-table", "mtt-table-break", false},
      {"mtt-nine", "mtt-nine-table-waiting", false},
      {"mtt-nine", "mtt-nine-table-hero-turn", false},
      {"sng-table", "sng-table-waiting", true},
      {"sng-table", "sng-table-hero-turn", false},
      {"sng-table", "sng-table-result", false},
      {"cash-hand", "cash-hand-all-in", false},
      {"cash-hand", "cash-hand-showdown", false},
      {"cash-hand", "cash-hand-result", false},
      {"cash-hand", "cash-hand-left", false},
      {"jackpot-turn", "jackpot-table-hero-turn", false},
      {"jackpot-extra", "jackpot-extra-offer", false},
      {"jackpot-extra", "jackpot-extra-bought", false},
      {"jackpot-extra", "jackpot-extra-last-draw", false},
      {"mtt-hand", "mtt-table-all-in", false},
      {"mtt-hand", "mtt-table-showdown", false},
      {"mtt-hand", "mtt-table-result", false},
      {"startup", "startup-notice", false},
      {"startup", "logout-question", true},
      {"startup", "login-page", false},
      {"startup-failure", "startup-no-configuration", false},
      {"lobby-popups", "balance-popup", true},
      {"lobby-popups", "notifications-inbox", true},
      {"lobby-popups", "about-box", true},
      {"lobby-popups", "messages", true},
      {"lobby-popups", "settings-backgrounds", false},
      {"lobby-popups", "settings-language", false},
      {"lobby-popups", "settings-cards", false},
      {"table-popups", "table-menu", true},
      {"table-popups", "table-hand-rankings", true},
      {"table-popups", "table-chat", true},
      {"table-popups", "table-leave-menu", false},
      {"table-popups", "table-leave-question", false},
      {"table-promotions", "cash-table-promotions-button", false},
      {"table-promotions", "cash-table-bingo-board", false},
      {"table-promotions", "cash-table-loyalty-brief", false},
      {"time-bank", "table-time-bank", true},
      {"time-bank", "table-time-bank-counting", false},
      {"replayer", "replayer", false},
      {"replayer", "replayer-hand-end", true},
      {"history", "history-download-tab", false},
      {"history", "history-calendar-popup", false},
      {"history", "history-table-type-popup", true},
      {"tickets", "tickets-cash-page", true},
      {"tickets", "tickets-jackpot-page", true},
      {"tickets", "tickets-sng-page", true},
      {"tickets", "tickets-sng-details", false},
      {"tickets", "tickets-mtt-page", true},
      {"tickets", "bonus-page", false},
      {"bonus-shop", "bonus-shop-cash-page", false},
      {"bonus-shop", "bonus-shop-jackpot-page", true},
      {"game-lab", "gamelab-main", false},
      {"loyalty-view", "loyalty-view-levels", false},
      {"loyalty-view", "loyalty-view-top-level", false},
      {"days-of", "promotions-days-of", false},
      {"days-of", "promotions-mission-phase", false},
      {"days-of", "promotions-mission-overview", false},
      {"days-of", "promotions-cup", false},
      {"days-of", "cup-full-view", false},
      {"jackpot-boost", "jackpot-table-boost-prize", false},
      {"bonus-time", "bonus-time-countdown", false},
      // The tournament section's info, back and home buttons are crawled,
      // and the fast format's page button; not the school's tabs, which
      // leave the sub-section the row shows, nor the later pages' replays,
      // which open the replayer's window.
      {"game-lab", "gamelab-tournaments", true},
      {"game-lab", "gamelab-achievements", false},
      {"game-lab", "gamelab-school", false},
      {"game-lab", "gamelab-hall-of-fame", false},
      {"game-lab", "gamelab-jackpot-format", false},
      {"game-lab", "gamelab-fast-format", true},
      // The sections' further pages, each turned to by the page buttons.
      {"game-lab-pages", "gamelab-achievements-formats", false},
      {"game-lab-pages", "gamelab-achievements-channels", false},
      {"game-lab-pages", "gamelab-achievements-streak", false},
      {"game-lab-pages", "gamelab-achievements-luck", false},
      {"game-lab-pages", "gamelab-achievements-stack", false},
      {"game-lab-pages", "gamelab-achievements-most-played", false},
      {"game-lab-pages", "gamelab-fast-format-biggest-wins", false},
      {"game-lab-school", "gamelab-school-tables", false},
      {"game-lab-school", "gamelab-school-flop", false},
      {"game-lab-school", "gamelab-school-position", false},
      {"game-lab-school", "gamelab-school-jackpot", false},
      {"game-lab-school", "gamelab-school-jackpot-tables", false},
      {"game-lab-school", "gamelab-school-jackpot-flop", false},
      {"game-lab-school", "gamelab-school-jackpot-position", false},
      {"game-lab-hall-of-fame", "gamelab-hall-of-fame-money-and-blinds", false},
      {"game-lab-hall-of-fame", "gamelab-hall-of-fame-by-game", false},
      {"game-lab-hall-of-fame", "gamelab-hall-of-fame-royal-flushes", false},
      {"game-lab-hall-of-fame", "gamelab-hall-of-fame-bad-beat", false},
      {"game-lab-hall-of-fame", "gamelab-hall-of-fame-points", false},
      {"game-lab-hall-of-fame", "gamelab-hall-of-fame-streak", false},
      {"token-wheel", "token-wheel-info-popup", false},
      {"token-wheel", "token-wheel-ready", false},
      {"dashboard", "lobby-dashboard", false},
      {"promotion-pages", "promotions-token-wheel", false},
      {"promotion-pages", "promotions-bonus-time", false},
      {"promotion-pages", "promotions-sports-predictor", false},
      {"promotion-pages", "promotions-virtual-phased", false},
      {"promotion-pages", "promotions-virtual-series", false},
      {"promotion-pages", "promotions-virtual-highroller", false},
      {"promotion-pages", "promotions-virtual-generic", false},
      // Its banner folds away at the smallest size, where the page needs its room.
      {"daily-specials", "promotions-daily-specials", false},
      {"promotion-details", "promotions-leaderboards", false},
      {"promotion-details", "promotions-leaderboard-page", false},
      {"promotion-details", "promotions-bingo", false},
      {"promotion-details", "promotions-team-collector", false},
      {"promotion-details", "team-collector-album", false},
      {"ragstoriches", "ragstoriches-info-popup", false},
      {"ragstoriches", "ragstoriches-picking", false},
      {"ragstoriches", "ragstoriches-result", false},
      {"promotion-games", "promotions-poker-flips", false},
      {"promotion-games", "promotions-penalty", false},
      {"promotion-games", "penalty-info-popup", false},
      {"promotion-games", "penalty-tiers", false},
      {"promotion-games", "penalty-shoot", false},
      {"promotion-games", "penalty-top-prize", false},
      {"sports-predictions", "sports-predictions", false},
      {"pokerflips", "pokerflips-info-popup", false},
      {"pokerflips", "pokerflips-ladder", false},
      {"pokerflips", "pokerflips-collect-question", false},
      {"pokerflips", "pokerflips-prize-win-popup", false},
      {"lumoraflips", "lumoraflips-villains", false},
  };
  return screens;
}

// The routes that hold clean screens, in the gallery's order.
std::vector<std::string> CleanRoutes() {
  std::vector<std::string> routes;
  for (const SGalleryRoute& route : GalleryRoutes()) {
    const bool clean = std::any_of(CleanScreens().begin(), CleanScreens().end(),
                                   [&](const SCleanScreen& screen) { return screen.route == route.name; });
    if (clean) routes.push_back(route.name);
  }
  return routes;
}

const SGalleryRoute* FindRoute(const std::string& name) {
  for (const SGalleryRoute& route : GalleryRoutes()) {
    if (route.name == name) return &route;
  }
  return nullptr;
}

// One test per route, so that ctest runs the routes' clients side by side.
class GalleryCheckTest : public testing::TestWithParam<std::string> {};

// The route's clean screens at every reference size: no finding of the
// layout check but the client's known faults that the allowed findings
// list; every shown control on the crawled ones, clicked as a player
// clicks it, answers, or the table of inert controls says why it does not;
// and what those with a close show closes by its close control and, where
// it should, by Esc.
TEST_P(GalleryCheckTest, TheCleanScreensPassTheLayoutCheckAndAnswerEveryClick) {
  const SGalleryRoute* route = FindRoute(GetParam());
  ASSERT_NE(route, nullptr) << GetParam();
  std::vector<const SCleanScreen*> screens;
  for (const SCleanScreen& clean : CleanScreens()) {
    if (clean.route == route->name) screens.push_back(&clean);
  }
  const auto find = [&](const std::string& name) {
    const auto found =
        std::find_if(screens.begin(), screens.end(), [&](const SCleanScreen* clean) { return clean->screen == name; });
    return found == screens.end() ? nullptr : *found;
  };
  CGalleryScreen screen;
  if (!screen.Running()) TND_X11_UNAVAILABLE() << screen.Failure();
  CTempDir folder;
  CGalleryRun run(
      *route, folder.Path(), [&](const std::string& name) { return find(name) != nullptr; },
      [&](const std::string& name) { return find(name) != nullptr && find(name)->crawled; });
  const SGalleryOutcome outcome = run.Run();
  EXPECT_TRUE(outcome.unreached.empty()) << outcome.unreached.front();
  EXPECT_FALSE(outcome.loggedOut) << "a click of the route's crawl logged the player out";
  EXPECT_EQ(outcome.shots.size(), screens.size() * 2);
  const auto expectAllowed = [](const SLayoutFinding& finding) {
    const std::string allowed = AllowedReason(finding);
    if (allowed.empty()) {
      ADD_FAILURE() << finding.screen << " " << finding.path << ": " << finding.rule << " " << finding.figure;
      return;
    }
    std::cout << "allowed: " << finding.screen << " " << finding.path << ": " << finding.rule << " " << finding.figure
              << " (" << allowed << ")\n";
  };
  for (const SGalleryShot& shot : outcome.shots) {
    EXPECT_EQ(shot.shown.width, shot.asked.width) << shot.screen;
    for (const SLayoutFinding& finding : shot.findings) expectAllowed(finding);
  }
  for (const SLayoutFinding& finding : outcome.closes) expectAllowed(finding);
  size_t clicked = 0;
  for (const SCrawlFinding& finding : outcome.crawl) {
    std::cout << finding.screen << " " << finding.path << ": " << finding.answer << "\n";
    if (finding.answer.rfind("not clicked", 0) != 0) ++clicked;
    if (finding.silent) {
      ADD_FAILURE() << finding.screen << " " << finding.path << ": " << finding.answer;
    }
  }
  const bool crawled = std::any_of(screens.begin(), screens.end(), [](const SCleanScreen* s) { return s->crawled; });
  if (crawled) {
    EXPECT_GT(clicked, 0U) << "the crawl clicked nothing";
  }
}

// Test names take letters, digits and underscores.
std::string RouteTestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Routes, GalleryCheckTest, testing::ValuesIn(CleanRoutes()), RouteTestName);

}  // namespace
