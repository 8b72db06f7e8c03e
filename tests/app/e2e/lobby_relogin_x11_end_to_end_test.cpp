#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/lobby_messages.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using jsontest::ParseJson;

// The double's demo login page (tools/operatord/login_pages.py): its
// background, its button, and the button's frame once the client has bound
// the page's login function; the button's middle in fractions of the page.
constexpr uint8_t kPageBackground[] = {0x1B, 0x2A, 0x38};
constexpr uint8_t kPageButton[] = {0xE8, 0xB0, 0x30};
constexpr uint8_t kPageBound[] = {0x40, 0xB0, 0xE0};

// The slide menu's row of the action, or -1 while the menu shows none.
int32_t MenuRowOf(libvint::CListView& list, int32_t wanted) {
  auto provider = std::dynamic_pointer_cast<tndpokerlib::CTndGenericSlideMenuDataProvider>(list.GetDataProvider());
  for (int32_t i = 0; provider != nullptr && i < provider->GetCount(); ++i) {
    int32_t action = -1;
    bool broadcast = false;
    TTndString<char> link;
    if (provider->GetItemAction(i, action, broadcast, link) && action == wanted) return i;
  }
  return -1;
}

// One click on the slide menu's log-out row once the menu has slid in (a
// click on a row of a menu still sliding in meets another row); the row
// sits below the menu's fold, which the wheel turns a notch at a time, each
// once the list shows the turn before. `wheeledFrom` is the list's first
// shown row at the last turn, -1 before any.
bool ClickLogOutRow(CX11ClientRun& run, libvint::IStage* modal, int32_t& wheeledFrom) {
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuList"));
  const int32_t row = list == nullptr ? -1 : MenuRowOf(*list, GM_TNDPOKER_LOBBY_LOGOUT_QUESTION);
  if (row < 0 ||
      !e2etest::CObjectRest::SlidIn(modal, CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuContainer")))
    return false;
  if (wheeledFrom >= 0 && list->GetFirstShownPosition() == wheeledFrom) return false;
  const int32_t shownRow = row - list->GetFirstShownPosition();
  if (shownRow >= 0 && shownRow < list->GetNumChildren())
    return e2etest::CObjectRest::ClickAtRest(run, modal, "lobbyMainSlideMenuList", shownRow);
  platform::SPoint middle;
  if (!CX11ClientRun::LayoutSettled(modal, "lobbyMainSlideMenuList") ||
      !run.ScreenPointOf(modal, "lobbyMainSlideMenuList", 0.5f, 0.5f, middle))
    return false;
  wheeledFrom = list->GetFirstShownPosition();
  run.Wheel(middle, -3);
  return false;
}

// The player plays at a table, logs out through the slide menu and the
// lobby's question, meets the operator's login page in the lobby's window,
// logs in with the page's button and reaches a table again; twice in one
// run, every step a real click.
TEST(LobbyReloginX11EndToEndTest, ThePlayerLogsOutAndInAgainTwiceAndReachesATableEachTime) {
  CX11ClientRun run({"--dealer", "--fast", "--login-page"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kTable, kMenu, kEntry, kQuestion, kLoggedOut, kPage, kLoggingIn, kDone } phase = kTable;
  e2etest::CStepDeadline deadline;
  int32_t logouts = 0;
  int32_t tables = 0;
  bool timedOut = false;
  // The menu list's first shown row when the wheel turned it; -1 while it has not.
  int32_t wheeledFrom = -1;
  auto opener = std::make_unique<e2etest::CCashTableOpener>(run);
  platform::gpu::SRgbaImage loginPicture;
  platform::SRect page{};
  const auto next = [&](auto following) {
    phase = following;
    wheeledFrom = -1;
    deadline.Restart();
  };
  const auto overstayed = [&] { return timedOut = deadline.Passed(); };
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr) return false;
    switch (phase) {
      case kTable:
        if (!opener->Step(lobby)) return opener->Late() && (timedOut = true);
        ++tables;
        // The table's window opens over the lobby's: moved beside it, as a
        // player drags it, so that the clicks below reach the lobby.
        if (const auto table = opener->Table()) {
          libvint::IWindow* main = CLobbyClientRun::MainWindow();
          libvint::IStage* stage = table->GetActiveStage();
          libvint::IWindow* window = stage == nullptr ? nullptr : stage->GetWindow();
          if (window != nullptr && main != nullptr)
            window->SetPosition(main->GetPosition().x + main->GetClientWidth() + 16, main->GetPosition().y);
        }
        if (logouts == 2) {
          next(kDone);
          return true;
        }
        next(kMenu);
        return false;
      case kMenu:
        if (!e2etest::CObjectRest::ClickAtRest(run, lobby->GetMainStage(), "lobbyMainMenuButton")) return overstayed();
        next(kEntry);
        return false;
      case kEntry:
        if (!ClickLogOutRow(run, lobby->GetModalStage(), wheeledFrom)) return overstayed();
        next(kQuestion);
        return false;
      case kQuestion:
        // The question names the open table; its first button logs out.
        if (!e2etest::CObjectRest::ClickAtRest(run, lobby->GetModalStage(), "appFullScreenMsgBoxAccept"))
          return overstayed();
        next(kLoggedOut);
        return false;
      case kLoggedOut:
        if (lobby->IsLoggedIn()) return overstayed();
        ++logouts;
        next(kPage);
        return false;
      case kPage: {
        libvint::IStage* stage = lobby->GetWebLoginStage();
        const bool pageShown = stage != nullptr && stage->IsActive() && stage->GetWindow() != nullptr &&
                               run.ClientRectOf(stage, "operatorWebPage", page);
        // The page loads into the lobby's window: read in each new frame the server shows.
        libvint::IWindow* window = pageShown ? stage->GetWindow() : CLobbyClientRun::MainWindow();
        if (!run.ServerShowsAFrameSince(window)) return overstayed();
        loginPicture = run.ReadWindow(window);
        if (!pageShown) return overstayed();
        const int32_t area = page.Width() * page.Height();
        const bool bound = CountNear(loginPicture, kPageBound[0], kPageBound[1], kPageBound[2], 3, page) > 3000;
        if (CountNear(loginPicture, kPageBackground[0], kPageBackground[1], kPageBackground[2], 3, page) < area / 2 ||
            !bound)
          return overstayed();
        // The table closed with the session.
        EXPECT_TRUE(e2etest::ListedModulesOf<tndpokerlib::CCashGameTableLibBase>().empty());
        platform::SPoint point;
        const float fy = (0.45f * static_cast<float>(page.Height()) + 48.0f) / static_cast<float>(page.Height());
        if (!run.ScreenPointOf(stage, "operatorWebPage", 0.5f, fy, point)) return overstayed();
        run.Click(point);
        next(kLoggingIn);
        return false;
      }
      case kLoggingIn:
        if (!lobby->IsLoggedIn()) return overstayed();
        opener = std::make_unique<e2etest::CCashTableOpener>(run);
        next(kTable);
        return false;
      case kDone:
        return true;
    }
    return false;
  });
  const std::string log = run.Client().Log();
  if (!loginPicture.pixels.empty()) {
    std::cout << "the lobby's window after the log-out: "
              << CX11ClientRun::SavePng("relogin_login_road.png", loginPicture) << "\n";
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(timedOut) << "phase " << phase << ", logouts " << logouts << ", tables " << tables << "\n" << log;
  ASSERT_EQ(phase, kDone) << "phase " << phase << ", logouts " << logouts << ", tables " << tables << "\n" << log;
  EXPECT_EQ(logouts, 2);
  EXPECT_EQ(tables, 3);
  ASSERT_FALSE(loginPicture.pixels.empty());
  EXPECT_GT(CountNear(loginPicture, kPageButton[0], kPageButton[1], kPageButton[2], 3, page), 320 * 96 / 2)
      << "the page's button";
  // Three logins at the platform, the first with the start ticket, the two
  // others with the ticket the page handed over.
  COperatorDouble& operatorDouble = run.Client().Double();
  const CTndVariant logins = ParseJson(operatorDouble.Received("kind=http&path=/poker/gettoken", 3));
  ASSERT_EQ(logins.Count(), 3u);
  for (const auto& login : logins.GetVector()) {
    EXPECT_EQ(jsontest::Member(ParseJson(jsontest::Member(*login, "body").ToString().c_str()), "ticket").ToString(),
              "demo");
  }
  EXPECT_EQ(ParseJson(operatorDouble.Received("kind=xmpp&action=logout", 2)).Count(), 2u);
  EXPECT_EQ(ParseJson(operatorDouble.Received("kind=http&path=/login/demo", 2)).Count(), 2u);
}

// The log-out question covers the lobby: a click on the main menu's entry
// behind it changes nothing, and its no takes it away with the player still
// logged in.
TEST(LobbyReloginX11EndToEndTest, TheLogOutQuestionTakesTheClicksAroundIt) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kMenu, kEntry, kBehind, kWatching, kRefusing, kDone } phase = kMenu;
  e2etest::CStepDeadline deadline;
  int32_t wheeledFrom = -1;
  int32_t entryBefore = -1;
  int32_t entryAfter = -1;
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    libvint::IStage* modal = lobby->GetModalStage();
    const bool late = deadline.Passed();
    const auto next = [&](auto following) {
      phase = following;
      deadline.Restart();
      return false;
    };
    auto* entries =
        dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
    libvint::IDisplayObject* question = CX11ClientRun::FindShownObject(modal, "appFullScreenMsgBoxRefuse");
    switch (phase) {
      case kMenu:
        if (entries == nullptr || entries->GetSelectedPosition() < 0 ||
            !e2etest::CObjectRest::ClickAtRest(run, main, "lobbyMainMenuButton"))
          return late;
        return next(kEntry);
      case kEntry:
        if (!ClickLogOutRow(run, modal, wheeledFrom)) return late;
        return next(kBehind);
      case kBehind:
        // The slide menu has slid away and the question stands alone.
        if (question == nullptr || CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuList") != nullptr ||
            !e2etest::CObjectRest::AtRest(modal, question) || entries == nullptr)
          return late;
        entryBefore = entries->GetSelectedPosition();
        if (!run.ClickShown(main, "lobbyMainSDIContainerMainMenu", entryBefore == 1 ? 2 : 1)) return late;
        return next(kWatching);
      case kWatching:
        // The question as the server shows it after the click, then its no: the window takes the
        // clicks in order, so that once the question has gone the click behind it was handled.
        if (!run.ServerShowsTheChange(CLobbyClientRun::MainWindow())) return late;
        picture = run.ReadWindow(CLobbyClientRun::MainWindow());
        if (!e2etest::CObjectRest::ClickAtRest(run, modal, "appFullScreenMsgBoxRefuse")) return late;
        return next(kRefusing);
      case kRefusing:
        if (question != nullptr) return late;
        entryAfter = entries == nullptr ? -1 : entries->GetSelectedPosition();
        phase = kDone;
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "the log-out question after a click beside it: "
            << CX11ClientRun::SavePng("logout_question_click_behind.png", picture) << "\n";
  ASSERT_EQ(phase, kDone) << "stopped at step " << phase << "\n" << run.Client().Log();
  EXPECT_EQ(entryAfter, entryBefore) << "the click behind the question reached the main menu";
}

}  // namespace
