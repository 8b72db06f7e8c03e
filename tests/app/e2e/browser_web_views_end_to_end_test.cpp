#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/in_app_web_browser_game_module.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;

struct SColour {
  uint8_t r, g, b;
};

// The page's colours: each block shows only when its part of the page works.
constexpr SColour kBackground{0xF2, 0xEC, 0xDA};     // the stylesheet's body
constexpr SColour kStyledBlock{0x1E, 0x78, 0xC8};    // a block of the stylesheet
constexpr SColour kScriptedBlock{0xE0, 0xA0, 0x20};  // made by the page's script
constexpr SColour kAnswered{0x30, 0xC0, 0x60};       // the client's answer through the bridge
constexpr SColour kPicture{0x5A, 0x28, 0xA0};        // the page's PNG image
constexpr SColour kCloseButton{0xC0, 0x30, 0x90};    // calls the client's close function

// Places in the page, in page pixels.
constexpr platform::SRect kStyledRect{40, 90, 340, 250};
constexpr platform::SRect kScriptedRect{400, 90, 700, 250};
constexpr platform::SRect kAnswerRect{40, 290, 340, 390};
constexpr platform::SRect kPictureRect{400, 290, 464, 354};
constexpr platform::SRect kCloseRect{40, 430, 340, 530};
constexpr platform::SRect kHeadingRect{40, 20, 700, 70};

const char* const kPage = R"(<!DOCTYPE html>
<html><head><title>Spring promotion</title>
<link rel="stylesheet" href="spring.css">
<script src="spring.js"></script>
</head><body>
<h1>Spring promotion</h1>
<div id="styled"></div>
<div id="answer"></div>
<img id="picture" src="mark.png" width="64" height="64">
<div id="close"></div>
</body></html>)";

const char* const kStyles = R"(html, body { margin: 0; background: #F2ECDA; overflow: hidden; }
h1 { position: absolute; left: 40px; top: 20px; margin: 0; height: 50px; font: bold 36px sans-serif; color: #202020; }
div, img { position: absolute; }
#styled { left: 40px; top: 90px; width: 300px; height: 160px; background: #1E78C8; }
#scripted { left: 400px; top: 90px; width: 300px; height: 160px; background: #E0A020; }
#answer { left: 40px; top: 290px; width: 300px; height: 100px; background: #505050; }
#picture { left: 400px; top: 290px; }
#close { left: 40px; top: 430px; width: 300px; height: 100px; background: #C03090; cursor: pointer; }
)";

// The script makes a block of its own, asks the client to protect a text
// through the bridge (its functions come once the client bound them) and
// closes the page on a click of the close block.
const char* const kScript = R"(document.addEventListener('DOMContentLoaded', function () {
  var made = document.createElement('div');
  made.id = 'scripted';
  document.body.appendChild(made);
  var answer = document.getElementById('answer');
  function ask() {
    if (typeof protectData !== 'function') { setTimeout(ask, 50); return; }
    protectData('spring').success(function (text) {
      answer.style.background = typeof text === 'string' && text.length > 8 ? '#30C060' : '#C03030';
    });
  }
  ask();
  document.getElementById('close').addEventListener('click', function () {
    if (typeof closeWebView === 'function') closeWebView();
  });
});
)";

std::vector<uint8_t> MarkPng() {
  platform::gpu::SRgbaImage image;
  image.width = 64;
  image.height = 64;
  for (int32_t i = 0; i < image.width * image.height; ++i)
    image.pixels.insert(image.pixels.end(), {kPicture.r, kPicture.g, kPicture.b, 0xFF});
  return platform::gpu::EncodePng(image).value_or(std::vector<uint8_t>());
}

std::shared_ptr<CInAppWebBrowserGameModule> InAppBrowser() {
  for (const auto& module : libvint::CBoss::GetInstance()->GetGameModulesManager()->GetGameModules()) {
    if (auto browser = std::dynamic_pointer_cast<CInAppWebBrowserGameModule>(module)) return browser;
  }
  return nullptr;
}

// The slide menu's entry that opens the link, or -1.
int32_t EntryOfLink(libvint::CListView& list, const std::string& link) {
  auto provider = std::dynamic_pointer_cast<tndpokerlib::CTndGenericSlideMenuDataProvider>(list.GetDataProvider());
  if (!provider) return -1;
  for (int32_t i = 0; i < provider->GetCount(); ++i) {
    int32_t action = -1;
    bool broadcast = false;
    TTndString<char> linkId;
    if (provider->GetItemAction(i, action, broadcast, linkId) && linkId == link.c_str()) return i;
  }
  return -1;
}

platform::SRect Inside(const platform::SRect& page, const platform::SRect& block, int32_t margin = 4) {
  return {page.left + block.left + margin, page.top + block.top + margin, page.left + block.right - margin,
          page.top + block.bottom - margin};
}

int32_t Area(const platform::SRect& rect) { return rect.Width() * rect.Height(); }

struct SBlock {
  platform::SRect rect;
  SColour colour;
};

// Whether every block shows its colour in the window's picture, the page at `page`.
bool ShowsBlocks(const platform::gpu::SRgbaImage& picture, const platform::SRect& page,
                 const std::vector<SBlock>& blocks) {
  for (const SBlock& block : blocks) {
    const platform::SRect area = Inside(page, block.rect);
    if (CountNear(picture, block.colour.r, block.colour.g, block.colour.b, 3, area) < Area(area) * 9 / 10) return false;
  }
  return true;
}

bool ShowsThePage(const platform::gpu::SRgbaImage& picture, const platform::SRect& page) {
  return ShowsBlocks(picture, page,
                     {{kStyledRect, kStyledBlock},
                      {kScriptedRect, kScriptedBlock},
                      {kAnswerRect, kAnswered},
                      {kPictureRect, kPicture},
                      {kCloseRect, kCloseButton}});
}

// Pixels of the area that are not of the colour: drawn text.
int32_t Marked(const platform::gpu::SRgbaImage& picture, const platform::SRect& area, const SColour& background) {
  return Area(area) - CountNear(picture, background.r, background.g, background.b, 3, area);
}

// The player opens "Help" from the lobby's slide menu; the operator's page
// opens in the in-app browser's own X11 window and shows there as the web
// engine drew it: its stylesheet, the block its script made, its image and
// the answer of the client's page function, read back from the X server. A
// click on the page's close block reaches the page, whose script asks the
// client to close the view, and the browser window goes.
TEST(BrowserWebViewsX11EndToEndTest, AnOperatorPageOpenedFromTheSlideMenuShowsInItsWindowAndClosesThroughTheBridge) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(run.Client().IsReady());
  ASSERT_TRUE(operatorDouble.PutFile("/promo/spring.html", kPage, "text/html"));
  ASSERT_TRUE(operatorDouble.PutFile("/promo/spring.css", kStyles, "text/css"));
  ASSERT_TRUE(operatorDouble.PutFile("/promo/spring.js", kScript, "application/javascript"));
  const std::vector<uint8_t> png = MarkPng();
  ASSERT_FALSE(png.empty());
  ASSERT_TRUE(operatorDouble.PutFile("/promo/mark.png", std::string(png.begin(), png.end()), "image/png"));
  const std::string pageUrl = operatorDouble.Url("/promo/spring.html");
  ASSERT_TRUE(
      operatorDouble.SetConfiguration(R"({"helpPage": {"url": ")" + pageUrl + R"(", "title": "Spring promotion"}})"));

  enum { kWaitingForLogin, kWaitingForMenu, kWaitingForPage, kWaitingForClose, kClosed } phase = kWaitingForLogin;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t helpEntry = -1;
  platform::gpu::SRgbaImage picture;
  platform::SRect page{};
  bool timedOut = false;
  const auto overstayed = [&] { return timedOut = deadline.Passed(); };
  const auto next = [&](auto following) {
    phase = following;
    deadline.Restart();
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    if (phase == kWaitingForLogin) {
      // The player's click on the main-menu button.
      if (!run.ClickShown(lobby->GetMainStage(), "lobbyMainMenuButton")) return false;
      next(kWaitingForMenu);
      return false;
    }
    if (phase == kWaitingForMenu) {
      auto* list = dynamic_cast<libvint::CListView*>(
          CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyMainSlideMenuList"));
      helpEntry = list == nullptr ? -1 : EntryOfLink(*list, "helpPage");
      if (helpEntry < 0) return overstayed();
      // A click on the entry's row reports its index so.
      CTndVariant click(TndVariantMap{});
      click.SetKey("selection", helpEntry);
      // Under the stage's lock, as the list raises it for a touch.
      lobby->GetModalStage()->GetStageObject().Lock();
      list->DispatchEventWith("listview_selected_item_clicked", false, &click);
      lobby->GetModalStage()->GetStageObject().Unlock();
      next(kWaitingForPage);
      return false;
    }
    const auto browser = InAppBrowser();
    if (phase == kWaitingForClose && browser == nullptr) {
      next(kClosed);
      return true;
    }
    libvint::IStage* stage = browser ? browser->GetActiveStage() : nullptr;
    if (stage == nullptr || stage->GetWindow() == nullptr || !run.ClientRectOf(stage, "operatorWebPage", page))
      return overstayed();
    if (phase == kWaitingForPage) {
      // Reading the window back is a round trip to the X server: once per frame it shows.
      if (!run.ServerShowsAFrameSince(stage->GetWindow())) return overstayed();
      picture = run.ReadWindow(stage->GetWindow());
      if (!ShowsThePage(picture, page)) return overstayed();
      platform::SPoint closePoint;
      const float fx = static_cast<float>(kCloseRect.left + 150) / static_cast<float>(page.Width());
      const float fy = static_cast<float>(kCloseRect.top + 50) / static_cast<float>(page.Height());
      if (!run.ScreenPointOf(stage, "operatorWebPage", fx, fy, closePoint)) return overstayed();
      run.Click(closePoint);
      next(kWaitingForClose);
      return false;
    }
    return overstayed();
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(picture.pixels.empty()) << "the browser's window never showed, phase " << phase << ", entry "
                                       << helpEntry << "\n"
                                       << run.Client().Log();
  const std::string path = CX11ClientRun::SavePng("browser_operator_page_x11.png", picture);
  std::cout << "the operator page in the in-app browser's X11 window: " << path << "\n";
  EXPECT_FALSE(timedOut) << "phase " << phase << "\n" << run.Client().Log();
  ASSERT_GE(helpEntry, 0) << "the slide menu lists no help entry";
  EXPECT_TRUE(ShowsThePage(picture, page)) << "page at " << page.left << "," << page.top;
  EXPECT_EQ(phase, kClosed) << "the page's close block did not close the browser";

  // Around the blocks, the stylesheet's background; the heading's text is drawn in its box.
  const platform::SRect between{page.left + 345, page.top + 90, page.left + 395, page.top + 250};
  EXPECT_GE(CountNear(picture, kBackground.r, kBackground.g, kBackground.b, 3, between), Area(between) * 9 / 10);
  EXPECT_GT(Marked(picture, Inside(page, kHeadingRect, 0), kBackground), 1500) << "the heading's text";
  for (const char* file : {"/promo/spring.css", "/promo/spring.js", "/promo/mark.png"})
    EXPECT_NE(operatorDouble.Received(std::string("kind=http&path=") + file, 1), "[]") << file;
}

constexpr SColour kLoginBackground{0x20, 0x30, 0x3C};
constexpr SColour kLoginButton{0xE8, 0xB0, 0x30};
constexpr SColour kLoginBound{0x40, 0xB0, 0xE0};
constexpr platform::SRect kLoginButtonRect{60, 200, 360, 280};
constexpr platform::SRect kLoginBoundRect{60, 320, 360, 340};
constexpr platform::SRect kLoginTextRect{60, 60, 460, 120};

// The operator's login page: a styled form whose button, once the client has
// bound its login function, hands the player's ticket to the client.
const char* const kLoginPage = R"(<!DOCTYPE html>
<html><head><title>Log in</title><link rel="stylesheet" href="login.css"></head><body>
<p id="welcome">Welcome back</p><div id="button"></div>
<script>
function whenBound() {
  if (typeof zuzorEdeveLoginWithTicket !== 'function') { setTimeout(whenBound, 50); return; }
  var bound = document.createElement('div');
  bound.id = 'bound';
  document.body.appendChild(bound);
  document.getElementById('button').addEventListener('click', function () { zuzorEdeveLoginWithTicket('T1'); });
}
whenBound();
</script></body></html>)";

const char* const kLoginStyles = R"(html, body { margin: 0; background: #20303C; overflow: hidden; }
p, div { position: absolute; margin: 0; }
#welcome { left: 60px; top: 60px; height: 60px; font: bold 40px sans-serif; color: #F0F0F0; }
#button { left: 60px; top: 200px; width: 300px; height: 80px; background: #E8B030; }
#bound { left: 60px; top: 320px; width: 300px; height: 20px; background: #40B0E0; }
)";

// Without a ticket the client shows the operator's login page, alone in its
// X11 window, as the web engine drew it; a click on the page's button goes
// through the page's script and the client's login function, and the player
// is logged in.
TEST(BrowserWebViewsX11EndToEndTest, TheLoginPageShowsInTheWindowAndItsButtonLogsThePlayerIn) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(run.Client().IsReady());
  ASSERT_TRUE(operatorDouble.PutFile("/operator/login.html", kLoginPage, "text/html"));
  ASSERT_TRUE(operatorDouble.PutFile("/operator/login.css", kLoginStyles, "text/css"));
  ASSERT_TRUE(
      operatorDouble.SetConfiguration(R"({"loginpage": ")" + operatorDouble.Url("/operator/login.html") + R"("})"));

  platform::gpu::SRgbaImage picture;
  platform::SRect page{};
  bool clicked = false;
  bool loggedIn = false;
  const int32_t exitCode = run.Run("", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr) return false;
    if (lobby->IsLoggedIn()) {
      loggedIn = true;
      return true;
    }
    libvint::IStage* stage = lobby->GetWebLoginStage();
    if (clicked || stage == nullptr || stage->GetWindow() == nullptr ||
        !run.ClientRectOf(stage, "operatorWebPage", page) || run.Client().Frames() % 10 != 0)
      return false;
    picture = run.ReadWindow(stage->GetWindow());
    if (!ShowsBlocks(picture, page, {{kLoginButtonRect, kLoginButton}, {kLoginBoundRect, kLoginBound}})) return false;
    platform::SPoint point;
    const float fx = static_cast<float>(kLoginButtonRect.left + 150) / static_cast<float>(page.Width());
    const float fy = static_cast<float>(kLoginButtonRect.top + 40) / static_cast<float>(page.Height());
    if (!run.ScreenPointOf(stage, "operatorWebPage", fx, fy, point)) return false;
    run.Click(point);
    clicked = true;
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(picture.pixels.empty()) << "the login page never showed: " << run.Client().Log();
  const std::string path = CX11ClientRun::SavePng("browser_login_page_x11.png", picture);
  std::cout << "the login page in the client's X11 window: " << path << "\n";
  ASSERT_TRUE(clicked) << "the page's blocks never showed at " << page.left << "," << page.top << "\n"
                       << run.Client().Log();
  EXPECT_TRUE(loggedIn) << "the page's button did not log the player in\n" << run.Client().Log();
  EXPECT_EQ(run.Client().Received(109000), 1) << "one login";
  EXPECT_GT(Marked(picture, Inside(page, kLoginTextRect, 0), kLoginBackground), 1500) << "the welcome text";
  const platform::SRect beside = Inside(page, {380, 200, 600, 280});
  EXPECT_GE(CountNear(picture, kLoginBackground.r, kLoginBackground.g, kLoginBackground.b, 3, beside),
            Area(beside) * 9 / 10)
      << "the stylesheet's background";
  const CTndVariant logins = ParseJson(operatorDouble.Received("kind=http&path=/poker/gettoken", 1));
  ASSERT_EQ(logins.Count(), 1u);
  EXPECT_EQ(Member(ParseJson(Member(*logins.GetVector()[0], "body").ToString().c_str()), "ticket").ToString(), "T1");
}

}  // namespace
