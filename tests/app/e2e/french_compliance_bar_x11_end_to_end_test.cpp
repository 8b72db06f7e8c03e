#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/in_app_web_browser_game_module.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

const std::vector<std::string> kFrench = {"--tournaments", "0", "--french-compliance-bar"};
// The bar's ground and its notice's colour (popups/compliance_bar_fr_objects.rdfi).
constexpr uint8_t kBarGround[3] = {20, 40, 90};
constexpr uint8_t kNotice[3] = {255, 255, 255};
// The responsible-gaming page's own background (compliance.py's #DCE8F5).
constexpr uint8_t kPageGround[3] = {0xDC, 0xE8, 0xF5};
// The double's height ratio of the band.
constexpr double kBandRatio = 0.06;

// What a window showed of the bar: its rectangle, its notice's, the top of
// what the owner lays out below it, and the picture.
struct SBarShown {
  platform::SRect bar{};
  platform::SRect notice{};
  int32_t contentTop = -1;
  platform::gpu::SRgbaImage picture;
};

int32_t Near(const SBarShown& shown, const uint8_t (&rgb)[3], const platform::SRect& area) {
  return CountNear(shown.picture, rgb[0], rgb[1], rgb[2], 24, area);
}

// How wide the notice's letters spread across its field, in pixels.
int32_t InkSpan(const SBarShown& shown) {
  int32_t first = -1;
  int32_t last = -1;
  for (int32_t x = shown.notice.left; x < shown.notice.right; ++x) {
    if (Near(shown, kNotice, {x, shown.notice.top, x + 1, shown.notice.bottom}) == 0) continue;
    if (first < 0) first = x;
    last = x;
  }
  return first < 0 ? 0 : last - first + 1;
}

// The bar fills the band at the top of the window, its notice is written
// on it, and the owner's content starts below it.
void ExpectBarInItsBand(const SBarShown& shown, const char* owner) {
  SCOPED_TRACE(owner);
  ASSERT_GT(shown.picture.width, 0);
  const int32_t band = static_cast<int32_t>(shown.picture.height * kBandRatio);
  EXPECT_LE(shown.bar.top, 1);
  EXPECT_NEAR(shown.bar.Height(), band, 3) << "the jurisdiction's share of the window";
  EXPECT_GE(shown.bar.Width(), shown.picture.width * 9 / 10);
  EXPECT_GE(shown.contentTop, shown.bar.bottom - 1) << "nothing lies under the bar";
  const int32_t area = shown.bar.Width() * shown.bar.Height();
  EXPECT_GT(Near(shown, kBarGround, shown.bar), area / 2) << "the bar's ground shows";
  EXPECT_GE(shown.notice.top, shown.bar.top);
  EXPECT_LE(shown.notice.bottom, shown.bar.bottom + 1);
  const int32_t ink = Near(shown, kNotice, shown.notice);
  EXPECT_GT(ink, 300) << "the notice's letters";
  EXPECT_LT(ink, shown.notice.Width() * shown.notice.Height() / 2) << "letters, not a white block";
  EXPECT_GT(InkSpan(shown), shown.bar.Width() / 2) << "the whole notice, not a stub or its bare id";
}

bool ReadBar(CX11ClientRun& run, libvint::IStage* stage, libvint::IWindow* window, SBarShown& out) {
  if (stage == nullptr || window == nullptr) return false;
  if (!run.ClientRectOf(stage, "complianceBarFr", out.bar) ||
      !run.ClientRectOf(stage, "complianceBarFrText", out.notice))
    return false;
  if (!run.ServerShowsTheChange(window)) return false;
  out.picture = run.ReadWindow(window);
  return out.picture.width > 0;
}

// A French player's lobby: the bar with its notice in the band the lobby
// leaves at the top, and a real click on it opens the responsible-gaming
// page in the in-app browser.
TEST(FrenchComplianceBarX11EndToEndTest, TheLobbyShowsTheNoticeAboveItsLayoutAndAClickOpensThePage) {
  CX11ClientRun run(kFrench);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kBar, kClicked } phase = kBar;
  e2etest::CStepDeadline deadline;
  SBarShown shown;
  platform::gpu::SRgbaImage pagePicture;
  platform::SRect page{};
  int32_t pagePixels = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    if (phase == kBar) {
      libvint::IStage* modal = lobby->GetModalStage();
      if (!ReadBar(run, modal, modal == nullptr ? nullptr : modal->GetWindow(), shown)) {
        if (!deadline.Passed()) return false;
        shown.picture = run.ReadWindow(CLobbyClientRun::MainWindow());
        return true;
      }
      platform::SRect topBar{};
      run.ClientRectOf(lobby->GetMainStage(), "lobbyTopBar", topBar);
      shown.contentTop = topBar.top;
      if (!run.ClickShown(modal, "complianceBarFr")) return false;
      phase = kClicked;
      deadline.Restart();
      return false;
    }
    const auto browser = e2etest::FirstListedModuleOf<CInAppWebBrowserGameModule>();
    libvint::IStage* stage = browser ? browser->GetActiveStage() : nullptr;
    if (stage == nullptr || stage->GetWindow() == nullptr || !run.ClientRectOf(stage, "operatorWebPage", page))
      return deadline.Passed();
    // The page loads into the browser's window: each new frame the server shows is read.
    if (!run.ServerShowsAFrameSince(stage->GetWindow())) return deadline.Passed();
    pagePicture = run.ReadWindow(stage->GetWindow());
    pagePixels = CountNear(pagePicture, kPageGround[0], kPageGround[1], kPageGround[2], 3, page);
    return pagePixels > page.Width() * page.Height() / 2 || deadline.Passed();
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "the French lobby: " << CX11ClientRun::SavePng("french_compliance_bar_lobby.png", shown.picture) << "\n";
  ASSERT_EQ(phase, kClicked) << "the lobby never showed the bar\n" << run.Client().Log();
  ExpectBarInItsBand(shown, "lobby");
  ASSERT_FALSE(pagePicture.pixels.empty()) << "the in-app browser's window never showed\n" << run.Client().Log();
  std::cout << "the bar's page: " << CX11ClientRun::SavePng("french_compliance_bar_page.png", pagePicture) << "\n";
  EXPECT_GT(pagePixels, page.Width() * page.Height() / 2) << "the page's background fills its view";
  EXPECT_NE(operatorDouble.Received("kind=http&path=/web/compliance-fr.html", 1), "[]");
}

// A French player's cash table window carries the bar too, above its game.
TEST(FrenchComplianceBarX11EndToEndTest, ATableWindowShowsTheNoticeAboveItsGame) {
  CX11ClientRun run(kFrench);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  e2etest::CCashTableOpener opener(run);
  SBarShown shown;
  bool read = false;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!opener.Step(lobby)) return opener.Late();
    const auto table = opener.Table();
    if (!table) return true;
    const CX11ClientRun::SShown bar = CX11ClientRun::FindShownOn(*table, "complianceBarFr");
    libvint::IWindow* window = bar.stage == nullptr ? nullptr : bar.stage->GetWindow();
    if (!ReadBar(run, bar.stage, window, shown)) {
      if (!opener.Late()) return false;
      if (const CX11ClientRun::SShown felt = CX11ClientRun::FindShownOn(*table, "tableCardsScene"); felt.stage)
        shown.picture = run.ReadWindow(felt.stage->GetWindow());
      return true;
    }
    {
      const std::lock_guard lock(table->GetModuleMutex());
      shown.contentTop = table->GetGameStage()->GetViewportRect().top;
    }
    read = true;
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "the French table: " << CX11ClientRun::SavePng("french_compliance_bar_table.png", shown.picture) << "\n";
  ASSERT_EQ(opener.StepNumber(), 4) << "the cash table never opened\n" << run.Client().Log();
  ASSERT_TRUE(read) << "the table never showed the bar\n" << run.Client().Log();
  ExpectBarInItsBand(shown, "table");
}

// Without the French jurisdiction's bar the lobby shows none and keeps the
// whole window for its layout.
TEST(FrenchComplianceBarX11EndToEndTest, NoBarAndNoBandWithoutTheFrenchOption) {
  CX11ClientRun run({"--tournaments", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  bool applied = false;
  bool shown = true;
  platform::SRect topBar{};
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    // The jurisdiction service has applied its rules once 109051 went out.
    if (run.Client().Received(tndpokerlib::VRM_TNDPOKERLIB_JURISDICTION_CONFIG_UPDATED) == 0) return false;
    applied = true;
    if (!CX11ClientRun::LayoutSettled(lobby->GetMainStage(), "lobbyTopBar") ||
        !run.ServerShowsTheChange(CLobbyClientRun::MainWindow())) {
      return false;
    }
    shown = CX11ClientRun::FindShownObject(lobby->GetModalStage(), "complianceBarFr") != nullptr;
    run.ClientRectOf(lobby->GetMainStage(), "lobbyTopBar", topBar);
    picture = run.ReadWindow(CLobbyClientRun::MainWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(applied) << "the jurisdiction service never applied its rules\n" << run.Client().Log();
  std::cout << "the lobby without the bar: " << CX11ClientRun::SavePng("french_compliance_bar_none.png", picture)
            << "\n";
  EXPECT_FALSE(shown);
  EXPECT_LE(topBar.top, 1) << "the layout keeps the top of the window";
  EXPECT_EQ(CountNear(picture, kBarGround[0], kBarGround[1], kBarGround[2], 3, {0, 0, picture.width, 40}), 0);
}

}  // namespace
