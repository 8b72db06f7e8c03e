#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"
#include "app/selectors/detached_specific_mtt_lobby_service.h"
#include "app/shell/detached_specific_mtt_lobby_game_module.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

constexpr uint64_t kTournament = 1000;

std::string TextOf(libvint::IStage* stage, const char* name) {
  const auto* field = dynamic_cast<const libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

std::shared_ptr<CDetachedSpecificMttLobbyGameModule> DetachedLobby() {
  return e2etest::FirstListedModuleOf<CDetachedSpecificMttLobbyGameModule>();
}

// Whether the double holds the tournament's details subscribed.
bool DoubleHoldsDetails(CX11ClientRun& run) {
  const CTndVariant held = jsontest::ParseJson(run.Client().Double().Control("GET", "mtt-lobby", ""));
  for (const TndVariantPtr& trid : TndRecord::Member(held, "subscribed").GetVector())
    if (trid && trid->ToUInt64() == kTournament) return true;
  return false;
}

// What the tournament's own window showed.
struct SDetachedShot {
  platform::gpu::SRgbaImage picture;
  platform::SRect name{};
  platform::SRect registerButton{};
  std::string tourName;
  std::string seats;
  bool differentWindow = false;
  bool lobbyViewHidden = false;
  bool openInNewWindowShown = true;
  bool visitedShown = true;
  bool heldWhileShown = false;
  platform::gpu::SRgbaImage legend;
  platform::SRect legendRect{};
  platform::gpu::SRgbaImage buyIn;
  platform::SRect buyInRect{};
  std::string buyInName;
  bool registered = false;
  bool lobbyBox = false;
  bool reopenedOwn = false;
  size_t windows = 0;
  bool closed = false;
  bool forgotten = false;
  bool reopenedNew = false;
  bool closedByButton = false;
  bool heldAfterClose = true;
  std::string held;
};

// The lobby of one tournament opened in a window of its own by real clicks:
// the schedule's row, its lobby button, then the view's open-in-new-window
// button, whose 210226 makes the detached lobby service open the game module
// "mttSpecific" on a second X11 window. That window shows the tournament
// without the lobby's own-window buttons, its legend under the pointer and
// its buy-in popup from Register, whose Buy-in registers there (the lobby
// leaves the notice to it); with the row folded again only it holds the
// tournament's details at the double, opening the tournament again brings it
// forward, and closing it while it shows leaves no subscription.
TEST(MttLobbyDetachedX11EndToEndTest, OpenInNewWindowShowsTheTournamentInASecondWindowThatEndsItsSubscriptions) {
  CX11ClientRun run({"--mtt-lobby", "--monitor-account"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum {
    kLogin,
    kRow,
    kLobby,
    kFilled,
    kDetach,
    kShown,
    kFold,
    kLegend,
    kRegister,
    kBuyIn,
    kReopen,
    kClose,
    kReleased,
    kOpenAgain,
    kCloseButton,
    kDone
  } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  SDetachedShot shot;
  libvint::IWindow* detachedWindow = nullptr;
  const int32_t exitCode = run.Run("ticket=T1 targetLobbyPage=mtt", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
    };
    const std::shared_ptr<CDetachedSpecificMttLobbyGameModule> detached = DetachedLobby();
    // The lobby leaves the registration's notice to the tournament's own window.
    if (phase >= kBuyIn && CX11ClientRun::FindShownObject(lobby->GetModalStage(), "appFullScreenMsgBox") != nullptr)
      shot.lobbyBox = true;
    libvint::IStage* own = detached ? detached->GetLandscapeStage() : nullptr;
    switch (phase) {
      case kLogin: {
        auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "mttScheduleListView"));
        if (list != nullptr && list->GetDataProvider() && list->GetDataProvider()->GetCount() > 0) next(kRow);
        return deadline.Passed();
      }
      case kRow:
        if (CX11ClientRun::FindShownObject(main, "mttScheduleExpandedRowButtonLobby") != nullptr) {
          next(kLobby);
          return false;
        }
        if ((frames - since) % 30 == 0) run.ClickShown(main, "mttScheduleListView", 0);
        return deadline.Passed();
      case kLobby:
        if (CX11ClientRun::FindShownObject(main, "mttSpecificLobbyView") != nullptr) {
          next(kFilled);
          return false;
        }
        if ((frames - since) % 30 == 0) run.ClickShown(main, "mttScheduleExpandedRowButtonLobby");
        return deadline.Passed();
      case kFilled:
        if (!TextOf(main, "mttSpecificLobbyViewTextDataSeats").empty() &&
            CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewButtonOpenInNewWindow") != nullptr)
          next(kDetach);
        return deadline.Passed();
      case kDetach:
        if (detached && detached->IsBuilt()) {
          next(kShown);
          return false;
        }
        if (!detached && (frames - since) % 60 == 0) run.ClickShown(main, "mttSpecificLobbyViewButtonOpenInNewWindow");
        return deadline.Passed();
      case kShown: {
        // The details come with the window's subscription; its data block fills 500 ms after them.
        if (own == nullptr || TextOf(own, "mttSpecificLobbyViewTextDataSeats").empty() ||
            CX11ClientRun::FindShownObject(own, "mttSpecificLobbyViewButtonRegister") == nullptr)
          return deadline.Passed();
        detachedWindow = own->GetWindow();
        if (!run.ServerShowsTheChange(detachedWindow)) return deadline.Passed();
        shot.picture = run.ReadWindow(detachedWindow);
        shot.differentWindow = detachedWindow != nullptr && detachedWindow != CLobbyClientRun::MainWindow();
        shot.lobbyViewHidden = CX11ClientRun::FindShownObject(main, "mttSpecificLobbyView") == nullptr;
        shot.tourName = TextOf(own, "mttSpecificLobbyViewTextTourName");
        shot.seats = TextOf(own, "mttSpecificLobbyViewTextDataSeats");
        shot.openInNewWindowShown =
            CX11ClientRun::FindShownObject(own, "mttSpecificLobbyViewButtonOpenInNewWindow") != nullptr;
        shot.visitedShown = CX11ClientRun::FindShownObject(own, "mttMyVisitedTournamentsView") != nullptr;
        run.ClientRectOf(own, "mttSpecificLobbyViewTextTourName", shot.name);
        run.ClientRectOf(own, "mttSpecificLobbyViewButtonRegister", shot.registerButton);
        next(kFold);
        return false;
      }
      case kFold: {
        // The schedule's row holds the details too while it is unfolded: folded,
        // the tournament's window alone holds them.
        auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "mttScheduleListView"));
        auto* rows = list != nullptr
                         ? dynamic_cast<CLobbyGamesSelectorMttListDataProvider*>(list->GetDataProvider().get())
                         : nullptr;
        if (rows == nullptr) return deadline.Passed();
        if (rows->GetExpandedTournamentId() == kTournament) {
          // Right of the tournament's window, which the server put over the lobby's left part.
          platform::SPoint row{};
          if ((frames - since) % 60 == 0 && run.ScreenPointOf(main, "mttScheduleListView", 0.85f, 0.5f, row, 0))
            run.Click(row);
          return deadline.Passed();
        }
        if ((frames - since) % 30 != 0) return deadline.Passed();
        if (!DoubleHoldsDetails(run)) return deadline.Passed();
        shot.heldWhileShown = true;
        next(kLegend);
        return false;
      }
      case kLegend: {
        // The pointer resting on the header's legend button opens the window's own legend.
        auto* popup = dynamic_cast<libvint::CDisplayObject*>(
            CX11ClientRun::FindShownObject(own, "mttSpecificLobbyViewLegendPopup"));
        if (popup == nullptr || popup->GetAlpha() < 1.0f) {
          platform::SPoint over{};
          if ((frames - since) % 30 == 0 &&
              run.ScreenPointOf(own, "mttSpecificLobbyViewButtonLegend", 0.5f, 0.5f, over))
            run.MoveTo(over);
          return deadline.Passed();
        }
        if (!run.ServerShowsTheChange(detachedWindow)) return deadline.Passed();
        shot.legend = run.ReadWindow(detachedWindow);
        run.ClientRectOf(own, "mttSpecificLobbyViewLegendPopup", shot.legendRect);
        next(kRegister);
        return false;
      }
      case kRegister:
        if (CX11ClientRun::FindShownObject(own, "mttBuyInPopupButtonBuyIn") != nullptr) {
          if (!run.ServerShowsTheChange(detachedWindow)) return deadline.Passed();
          shot.buyIn = run.ReadWindow(detachedWindow);
          run.ClientRectOf(own, "mttBuyInPopupContainer", shot.buyInRect);
          shot.buyInName = TextOf(own, "mttBuyInPopupTextTournamentName");
          next(kBuyIn);
          return false;
        }
        if ((frames - since) % 30 == 0) run.ClickShown(own, "mttSpecificLobbyViewButtonRegister");
        return deadline.Passed();
      case kBuyIn:
        // The double's "addPlayer" ok closes the popup and turns the window's buttons.
        if (CX11ClientRun::FindShownObject(own, "mttSpecificLobbyViewButtonUnregister") != nullptr) {
          shot.registered = true;
          next(kReopen);
          return false;
        }
        if ((frames - since) % 30 == 0) run.ClickShown(own, "mttBuyInPopupButtonBuyIn");
        return deadline.Passed();
      case kReopen: {
        // The lobby's pages open the tournament as the service answers: its
        // window, brought to the front, and no second one.
        IDetachedSpecificMttLobbyService* service = nullptr;
        tndpokerlib::TndQueryPokerService(kDetachedSpecificMttLobbyServiceGuid, &service);
        shot.reopenedOwn = service != nullptr && service->IsLobbyOpen(kTournament) && service->OpenLobby(kTournament);
        shot.windows = e2etest::ListedModulesOf<CDetachedSpecificMttLobbyGameModule>().size();
        next(kClose);
        return false;
      }
      case kClose:
        // Closed as a window manager's close button does, the lobby still shown.
        if (!detached) {
          shot.closed = true;
          next(kReleased);
          return false;
        }
        if ((frames - since) % 60 == 0) run.AskToClose(detachedWindow);
        return deadline.Passed();
      case kReleased: {
        IDetachedSpecificMttLobbyService* service = nullptr;
        tndpokerlib::TndQueryPokerService(kDetachedSpecificMttLobbyServiceGuid, &service);
        shot.forgotten = service != nullptr && !service->IsLobbyOpen(kTournament);
        if ((frames - since) % 30 != 0) return deadline.Passed();
        shot.heldAfterClose = DoubleHoldsDetails(run);
        shot.held = run.Client().Double().Control("GET", "mtt-lobby", "");
        if (shot.heldAfterClose) return deadline.Passed();
        next(kOpenAgain);
        return false;
      }
      case kOpenAgain:
        // Opened again, its own close button hides its lobby, which closes the window.
        if (detached && detached->IsBuilt()) {
          if (CX11ClientRun::FindShownObject(own, "mttSpecificLobbyViewButtonClose") == nullptr)
            return deadline.Passed();
          next(kCloseButton);
          return false;
        }
        if (frames == since + 1) {
          IDetachedSpecificMttLobbyService* service = nullptr;
          tndpokerlib::TndQueryPokerService(kDetachedSpecificMttLobbyServiceGuid, &service);
          shot.reopenedNew = service != nullptr && !service->OpenLobby(kTournament);
        }
        return deadline.Passed();
      case kCloseButton:
        if (!detached) {
          shot.closedByButton = true;
          next(kDone);
          return true;
        }
        if ((frames - since) % 60 == 0) run.ClickShown(own, "mttSpecificLobbyViewButtonClose");
        return deadline.Passed();
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(shot.picture.width, 0) << "the tournament's window was not shown; phase " << phase << "\n"
                                   << run.Client().Log();
  std::cout << "detached tournament lobby: " << CX11ClientRun::SavePng("mtt_lobby_detached.png", shot.picture) << "\n";
  EXPECT_TRUE(shot.differentWindow) << "a second window";
  EXPECT_TRUE(shot.lobbyViewHidden) << "the lobby's own view hid as it opened the window";
  EXPECT_EQ(shot.tourName, "Sunday Bounty Special");
  EXPECT_EQ(shot.seats, "9") << "the double's details, after the window's subscription";
  EXPECT_FALSE(shot.openInNewWindowShown) << "a lobby in its own window offers no other";
  EXPECT_FALSE(shot.visitedShown) << "nor the list of visited tournaments";
  // The name's near-white and the Register button's green (mtt_lobby_view_records.rdfi).
  EXPECT_GT(CountNear(shot.picture, 0xEC, 0xF0, 0xF1, 40, shot.name), 20) << "the name is drawn";
  EXPECT_GT(CountNear(shot.picture, 0x18, 0x6A, 0x3B, 6, shot.registerButton),
            shot.registerButton.Width() * shot.registerButton.Height() / 2)
      << "the Register button";
  EXPECT_TRUE(shot.heldWhileShown) << "the window holds the tournament's details; phase " << phase;
  ASSERT_GT(shot.legend.width, 0) << "the window's legend was not shown; phase " << phase;
  std::cout << "detached legend: " << CX11ClientRun::SavePng("mtt_lobby_detached_legend.png", shot.legend) << "\n";
  EXPECT_GT(CountNear(shot.legend, 0x16, 0x20, 0x2C, 12, shot.legendRect),
            shot.legendRect.Width() * shot.legendRect.Height() / 3)
      << "the legend's background";
  EXPECT_GT(CountNear(shot.legend, 0xFF, 0xFF, 0xFF, 40, shot.legendRect), 50) << "the legend's texts";
  ASSERT_GT(shot.buyIn.width, 0) << "the window's buy-in popup was not shown; phase " << phase;
  std::cout << "detached buy-in: " << CX11ClientRun::SavePng("mtt_lobby_detached_buyin.png", shot.buyIn) << "\n";
  EXPECT_EQ(shot.buyInName, "Sunday Bounty Special");
  EXPECT_GT(CountNear(shot.buyIn, 0xFF, 0xD5, 0x4F, 40, shot.buyInRect), 20) << "the popup's gold name";
  EXPECT_TRUE(shot.registered) << "its Buy-in registers: the window shows Unregister; phase " << phase;
  EXPECT_FALSE(shot.lobbyBox) << "the lobby told of a registration made in the tournament's window";
  EXPECT_TRUE(shot.reopenedOwn) << "opening the tournament again brings its window to the front";
  EXPECT_EQ(shot.windows, 1u) << "one window per tournament";
  EXPECT_TRUE(shot.closed) << "the window closed; phase " << phase;
  EXPECT_TRUE(shot.forgotten) << "the service forgets a closed window";

  EXPECT_TRUE(shot.reopenedNew) << "a closed tournament's window opens anew";
  EXPECT_TRUE(shot.closedByButton) << "its close button closes the window; phase " << phase;
  EXPECT_FALSE(shot.heldAfterClose) << "closed while shown, it leaves no subscription: " << shot.held << "\n"
                                    << run.Client().Double().Received("kind=xmpp&action=details_subscribe") << "\n"
                                    << run.Client().Double().Received("kind=xmpp&action=details_unsubscribe");
}

}  // namespace
