#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/in_app_web_browser_game_module.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/e2e/listed_modules.h"

namespace {

std::shared_ptr<CInAppWebBrowserGameModule> FindInAppBrowser() {
  return e2etest::FirstListedModuleOf<CInAppWebBrowserGameModule>();
}

// The deposit page's own background (deposit_page.py's #E4F2DA).
constexpr uint8_t kDepositPageRgb[3] = {0xE4, 0xF2, 0xDA};

// One real click on the top bar's deposit button: the service container's
// link listener opens its "pokercashierdeposit" link, the operator's deposit
// page, in the in-app browser, whose window shows the page.
TEST(LobbyChromeButtonsX11EndToEndTest, ARealClickOnTheDepositButtonOpensTheDepositPageInTheInAppBrowser) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(run.Client().IsReady());
  const std::string pageUrl = operatorDouble.Url("/web/deposit.html");
  ASSERT_TRUE(
      operatorDouble.SetConfiguration(R"({"pokercashierdeposit": {"url": ")" + pageUrl + R"(", "title": "Deposit"}})"));
  bool clicked = false;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage picture;
  platform::SRect page{};
  int32_t pagePixels = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    if (!clicked) {
      if (!run.ClickShown(lobby->GetMainStage(), "lobbyDepositQuickButton")) return false;
      clicked = true;
      since = frames;
      deadline.Restart();
      return false;
    }
    const auto browser = FindInAppBrowser();
    libvint::IStage* stage = browser ? browser->GetActiveStage() : nullptr;
    if (stage == nullptr || stage->GetWindow() == nullptr || !run.ClientRectOf(stage, "operatorWebPage", page))
      return deadline.Passed();
    // Reading the window back is a round trip to the X server: not every frame.
    if ((frames - since) % 10 != 0) return false;
    picture = run.ReadWindow(stage->GetWindow());
    const auto [r, g, b] = kDepositPageRgb;
    pagePixels = CountNear(picture, r, g, b, 3, page);
    return pagePixels > page.Width() * page.Height() / 2 || deadline.Passed();
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(clicked) << run.Client().Log();
  EXPECT_EQ(run.Client().Received(210343), 1) << "the container's internal link";
  ASSERT_FALSE(picture.pixels.empty()) << "the in-app browser's window never showed\n" << run.Client().Log();
  std::cout << "the deposit page in the in-app browser: " << CX11ClientRun::SavePng("lobby_deposit_page.png", picture)
            << "\n";
  EXPECT_GT(pagePixels, page.Width() * page.Height() / 2) << "the page's background fills its view";
  EXPECT_NE(operatorDouble.Received("kind=http&path=/web/deposit.html", 1), "[]");
}

}  // namespace
