#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

bool Overlap(const platform::SRect& a, const platform::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The name of what takes the pointer at the middle of the object on each of
// the lobby's stages, topmost first: what a click there reaches.
std::string TargetsAtTheMiddleOf(CTalmirLobby* lobby, const char* name) {
  libvint::IStage* main = lobby->GetMainStage();
  libvint::CDisplayObject* object = Named(main, name);
  if (object == nullptr) return "no " + std::string(name);
  main->GetStageObject().Lock();
  libvint::SRect bounds{};
  object->GetBounds(&main->GetStageObject(), bounds);
  main->GetStageObject().Unlock();
  const libvint::SPoint middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  std::string targets;
  for (libvint::IStage* stage : {lobby->GetModalStage(), main}) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    libvint::IDisplayObject* hit = stage->FindObjectAtPoint(&stage->GetStageObject(), middle);
    // The stage itself passes the pointer on to the stage below.
    const bool passes = hit == nullptr || hit == &stage->GetStageObject();
    targets += passes ? std::string("nothing") : std::string(hit->GetName().c_str());
    stage->GetStageObject().Unlock();
    targets += "; ";
  }
  return targets;
}

// Right after the ticket login, one XTest click on the main-menu button, as
// a player makes it, slides the lobby's menu in.
TEST(LobbyChromeX11EndToEndTest, ARealClickOnTheMainMenuButtonRightAfterLoginOpensTheSlideMenu) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kWaitingForLogin, kWaitingForMenu, kOpened } phase = kWaitingForLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::string targets;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    if (phase == kWaitingForLogin) {
      platform::SPoint point;
      if (!run.ScreenPointOf(lobby->GetMainStage(), "lobbyMainMenuButton", 0.5f, 0.5f, point)) return false;
      targets = TargetsAtTheMiddleOf(lobby, "lobbyMainMenuButton");
      run.Click(point);
      phase = kWaitingForMenu;
      since = frames;
      deadline.Restart();
      return false;
    }
    bool open = false;
    {
      // The lobby's thread shows the menu under the stage's lock.
      libvint::IStage* modal = lobby->GetModalStage();
      const tndpokerlib::CTndStageLock lock(modal);
      const libvint::CDisplayObject* menu = Named(modal, "lobbyMainSlideMenuContainer");
      open = menu != nullptr && menu->IsVisible();
    }
    if (!open) return deadline.Passed();
    phase = kOpened;
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_NE(phase, kWaitingForLogin) << run.Client().Log();
  EXPECT_EQ(phase, kOpened) << "the one click did not open the menu; under the pointer (modal; main): " << targets;
  EXPECT_EQ(targets, "nothing; lobbyMainMenuButton; ") << "the click's target on each stage";
}

// The places one picture of a page gives.
struct SPageShot {
  platform::gpu::SRgbaImage picture;
  platform::SRect identityBox{};
  bool identityShown = false;
  platform::SRect page{};
  platform::SRect bottomBar{};
  std::vector<platform::SRect> rows;
};

// The identity box's own colour (its definition's 0xFF202833).
constexpr uint8_t kIdentityBoxRgb[3] = {0x20, 0x28, 0x33};

void ExpectTheBoxOnTheBarClearOfThePage(const SPageShot& shot, const char* page) {
  ASSERT_GT(shot.picture.width, 0) << page;
  ASSERT_TRUE(shot.identityShown) << page;
  ASSERT_GT(shot.page.Width(), 0) << page;
  EXPECT_FALSE(Overlap(shot.identityBox, shot.page)) << page << ": the box covers the page";
  EXPECT_GE(shot.identityBox.top, shot.bottomBar.top) << page << ": the box sits on the bottom bar";
  EXPECT_LE(shot.identityBox.bottom, shot.bottomBar.bottom) << page;
  for (size_t row = 0; row < shot.rows.size(); ++row)
    EXPECT_FALSE(Overlap(shot.identityBox, shot.rows[row])) << page << ": row " << row;
  const auto [r, g, b] = kIdentityBoxRgb;
  const platform::SRect box = shot.identityBox;
  EXPECT_GT(CountNear(shot.picture, r, g, b, 2, box), box.Width() * box.Height() / 2) << page << ": the box drawn";
}

// At the window's first size, the identity panel's box stands in the bottom
// bar's band: on the tournament list and on the jackpot page it covers no
// row and nothing of the page. A view that does not want the panel (the
// identity view) hides it, and it comes back with a list page.
TEST(LobbyChromeX11EndToEndTest, TheIdentityBoxSitsOnTheBottomBarAndFollowsTheViewsThatWantIt) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum {
    kLogin,
    kTournaments,
    kTournamentShot,
    kTridora,
    kTridoraShot,
    kIdentityView,
    kViewShown,
    kBack,
    kDone
  } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  SPageShot tournaments;
  SPageShot tridora;
  bool hiddenOnTheView = false;
  bool shownAgain = false;
  std::string viewState = "the identity view did not open";
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    libvint::IStage* modal = lobby->GetModalStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
    };
    const auto boxShown = [&] {
      return CX11ClientRun::FindShownObject(modal, "identityQuickSelectorCurrentIdentityContainer") != nullptr;
    };
    // A menu entry, clicked a second apart until its page shows.
    const auto clickEntry = [&](int32_t entry) {
      auto* menu = dynamic_cast<libvint::CListView*>(Named(main, "lobbyMainSDIContainerMainMenu"));
      platform::SPoint point;
      if (menu != nullptr && (frames - since) % 30 == 0 &&
          run.ScreenPointOf(main, "lobbyMainSDIContainerMainMenu", 0.5f, 0.5f, point,
                            entry - menu->GetFirstShownPosition()))
        run.Click(point);
    };
    const auto shoot = [&](SPageShot& shot, libvint::CListView* list) {
      shot.picture = run.ReadWindow(CLobbyClientRun::MainWindow());
      shot.identityShown =
          boxShown() && run.ClientRectOf(modal, "identityQuickSelectorCurrentIdentityContainer", shot.identityBox);
      run.ClientRectOf(main, "lobbyMainSDIContainerPageView", shot.page);
      run.ClientRectOf(main, "lobbyBottomBarButtonsContainer", shot.bottomBar);
      for (int32_t row = 0; list != nullptr && row < list->GetNumChildren(); ++row) {
        platform::SRect area;
        if (run.ClientRectOfObject(main, list->GetChildObjectAt(row), area)) shot.rows.push_back(area);
      }
    };
    switch (phase) {
      case kLogin:
        next(kTournaments);
        return false;
      case kTournaments: {
        // "Tournaments" is the menu's third entry.
        const CX11ClientRun::SListLook list = CX11ClientRun::LookAtList(main, "mttScheduleListView");
        if (list.rows == 0 || list.children < 4) {
          clickEntry(2);
          return deadline.Passed();
        }
        next(kTournamentShot);
        return false;
      }
      case kTournamentShot: {
        // The rows fade in: the picture is taken once they had a second.
        if (frames - since < 30) return false;
        shoot(tournaments,
              dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "mttScheduleListView")));
        next(kTridora);
        return false;
      }
      case kTridora: {
        // The jackpot page is the menu's fifth entry.
        if (CX11ClientRun::FindShownObject(main, "tridoraSelectorPage") == nullptr) {
          clickEntry(4);
          return deadline.Passed();
        }
        next(kTridoraShot);
        return false;
      }
      case kTridoraShot:
        if (frames - since < 30) return false;
        shoot(tridora, nullptr);
        next(kIdentityView);
        return false;
      case kIdentityView:
        // The identity view (the container's type 13) does not want the
        // panel: opened as the panel's own create request opens it.
        if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&main->GetStageObject()))
          stage->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_IDENTITY_EDIT_REQUEST, CTndVariant());
        next(kViewShown);
        return false;
      case kViewShown: {
        const auto container = std::dynamic_pointer_cast<CLobbySDIContainer>(lobby->GetView("CLobbySDIContainer"));
        if (container == nullptr || container->GetCurrentViewType() != 13) return deadline.Passed();
        viewState = "the panel shows on the identity view";
        if (boxShown()) return deadline.Passed();
        hiddenOnTheView = true;
        next(kBack);
        return false;
      }
      case kBack:
        if (!boxShown()) {
          clickEntry(2);
          return deadline.Passed();
        }
        shownAgain = true;
        phase = kDone;
        return true;
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(phase, kTridora) << run.Client().Log();
  std::cout << "tournament page on X11: " << CX11ClientRun::SavePng("lobby_chrome_tournaments.png", tournaments.picture)
            << "\n";
  EXPECT_EQ(tournaments.picture.width, 1280) << "the lobby's first size";
  EXPECT_GE(tournaments.rows.size(), 4u);
  ExpectTheBoxOnTheBarClearOfThePage(tournaments, "tournament page");
  ASSERT_GE(phase, kIdentityView) << run.Client().Log();
  std::cout << "jackpot page on X11: " << CX11ClientRun::SavePng("lobby_chrome_tridora.png", tridora.picture) << "\n";
  ExpectTheBoxOnTheBarClearOfThePage(tridora, "jackpot page");
  EXPECT_TRUE(hiddenOnTheView) << viewState;
  EXPECT_TRUE(shownAgain) << "the tournament list wants it back";
}

}  // namespace
