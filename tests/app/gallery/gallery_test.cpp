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

// The gallery's screens that pass the layout check today, by route: they
// keep passing, and every control on the crawled ones answers a click. The
// cash page's two dozen controls would take the suite half a minute more
// to crawl: `scripts/gallery --crawl` clicks them. The welcome screen left
// the list when the lobby's alias began to show under its shade, which the
// check does not yet tell from a text drawn on the shade's colour.
struct SCleanScreen {
  std::string route;
  std::string screen;
  bool crawled;
};

const std::vector<SCleanScreen>& CleanScreens() {
  static const std::vector<SCleanScreen> screens = {
      {"cash", "cash-page", false}, {"cash", "cash-table-waiting", true}, {"cash", "cash-table-hero-turn", true}};
  return screens;
}

// The clean screens' routes run as the gallery runs them.
std::vector<SGalleryOutcome> RunCleanScreens(const std::string& folder) {
  std::vector<SGalleryOutcome> outcomes;
  for (const SGalleryRoute& route : GalleryRoutes()) {
    std::vector<const SCleanScreen*> screens;
    for (const SCleanScreen& clean : CleanScreens()) {
      if (clean.route == route.name) screens.push_back(&clean);
    }
    if (screens.empty()) continue;
    const auto find = [&](const std::string& name) {
      const auto found = std::find_if(screens.begin(), screens.end(),
                                      [&](const SCleanScreen* clean) { return clean->screen == name; });
      return found == screens.end() ? nullptr : *found;
    };
    CGalleryRun run(
        route, folder, [&](const std::string& name) { return find(name) != nullptr; },
        [&](const std::string& name) { return find(name) != nullptr && find(name)->crawled; });
    outcomes.push_back(run.Run());
    const SGalleryOutcome& outcome = outcomes.back();
    EXPECT_TRUE(outcome.unreached.empty()) << route.name << ": " << outcome.unreached.front();
    EXPECT_EQ(outcome.shots.size(), screens.size() * 2) << route.name;
  }
  return outcomes;
}

// The clean screens at every reference size: no finding of the layout
// check; and every shown control on them, clicked as a player clicks it,
// answers, or the table of inert controls says why it does not. One run
// photographs and crawls them, which keeps the suite's share short.
TEST(GalleryCheckTest, TheCleanScreensPassTheLayoutCheckAndAnswerEveryClick) {
  CGalleryScreen screen;
  if (!screen.Running()) TND_X11_UNAVAILABLE() << screen.Failure();
  CTempDir folder;
  size_t clicked = 0;
  for (const SGalleryOutcome& outcome : RunCleanScreens(folder.Path())) {
    for (const SGalleryShot& shot : outcome.shots) {
      EXPECT_EQ(shot.shown.width, shot.asked.width) << shot.screen;
      for (const SLayoutFinding& finding : shot.findings) {
        ADD_FAILURE() << finding.screen << " " << finding.path << ": " << finding.rule << " " << finding.figure;
      }
    }
    for (const SCrawlFinding& finding : outcome.crawl) {
      std::cout << finding.screen << " " << finding.path << ": " << finding.answer << "\n";
      if (finding.answer.rfind("not clicked", 0) != 0) ++clicked;
      if (finding.silent) ADD_FAILURE() << finding.screen << " " << finding.path << ": " << finding.answer;
    }
  }
  EXPECT_GT(clicked, 10U) << "the crawl clicked next to nothing";
}

}  // namespace
