#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"

namespace {

std::string TextOf(libvint::IStage* stage, const char* name) {
  const auto* field = dynamic_cast<const libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

// What the tournament lobby showed.
struct SLobbyShot {
  platform::gpu::SRgbaImage picture;
  platform::SRect name{};
  platform::SRect gameImage{};
  platform::SRect buyIn{};
  platform::SRect registerButton{};
  platform::SRect image{};
  std::string tourName;
  std::string seats;
  bool buyInPopup = false;
  bool registered = false;
  bool openTableShown = false;
  std::string level;
  platform::gpu::SRgbaImage blinds;
  platform::SRect blindsList{};
  int32_t blindRows = 0;
  platform::gpu::SRgbaImage players;
  platform::SRect playersList{};
  platform::SRect heroRow{};
  int32_t playerRows = 0;
  platform::gpu::SRgbaImage legend;
  platform::SRect legendRect{};
  std::string legendFirstRow;
  bool legendHidden = false;
  std::string tableInstance;
};

// The first cell's text of the legend's first line on the modal stage.
std::string LegendFirstRow(libvint::IStage* modal) {
  auto* lines = dynamic_cast<libvint::CDisplayObject*>(
      CX11ClientRun::FindShownObject(modal, "mttSpecificLobbyViewLegendPopupTournamentSpecific"));
  if (lines == nullptr || lines->GetNumChildren() == 0) return {};
  libvint::CDisplayObject* cell = lines->GetChildObjectAt(0);
  cell = cell->GetNumChildren() > 0 ? cell->GetChildObjectAt(0) : nullptr;
  auto* text = cell != nullptr && cell->GetNumChildren() > 1
                   ? dynamic_cast<libvint::CTextField*>(cell->GetChildObjectAt(1))
                   : nullptr;
  return text != nullptr ? std::string(text->GetText().c_str()) : std::string();
}

// The instance of the first tournament table the client opened, or "".
std::string OpenTournamentTable() {
  const auto table = e2etest::FirstListedModuleOf<tndpokerlib::CMttPokerTableLibBase>();
  return table ? std::string(table->GetInstanceId().c_str()) : std::string();
}

// The lobby of one tournament as the player reaches it, by real clicks: the
// schedule (at once, through "targetLobbyPage"), a row's details, its lobby
// button; the view shows the double's tournament with its details (the
// answer to "details_subscribe"), and its Register button opens the buy-in
// popup, whose Buy-in registers. The double then moves the tournament past
// its start ("ON_BREAK" at level 3), with the player among its players: the
// blinds tab shows the levels, the players tab the players with the HUD tags
// of the double's "mttNotesUpdate" and, by the eye, the player's own row
// pinned above them; Open table asks "getrailinfo", and the tables manager
// opens the player's table "tt1000" from the double's answer.
TEST(MttLobbyX11EndToEndTest, ARowsLobbyButtonShowsTheTournamentRegisterOpensTheBuyInAndOpenTableItsTable) {
  // The monitor connection carries "details_subscribe", as the server's does.
  CX11ClientRun run({"--mtt-lobby", "--monitor-account"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum {
    kLogin,
    kRow,
    kLobby,
    kFilled,
    kRegister,
    kBuyIn,
    kStarted,
    kBlinds,
    kPlayers,
    kHero,
    kLegend,
    kLegendLeft,
    kOpenTable,
    kDone
  } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  SLobbyShot shot;
  // Where a list was at the last step: a wheel's scroll moves it for a few
  // frames, and a picture is read only once the server shows a frame begun
  // while the list held its place.
  platform::SRect lastPlace{};
  const int32_t exitCode = run.Run("ticket=T1 targetLobbyPage=mtt", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
    };
    const auto settled = [&](bool shown, const char* listName) {
      platform::SRect place{};
      run.ClientRectOf(main, listName, place);
      const bool still = place == lastPlace;
      lastPlace = place;
      return shown && still;
    };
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
        // The details come with the subscription; the data block fills 500 ms after them.
        if (TextOf(main, "mttSpecificLobbyViewTextDataSeats").empty() ||
            CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewButtonRegister") == nullptr) {
          if (deadline.Passed()) {
            shot.tourName = TextOf(main, "mttSpecificLobbyViewTextTourName");
            shot.seats = TextOf(main, "mttSpecificLobbyViewTextDataSeats");
            shot.picture = run.ReadWindow(window);
            return true;
          }
          return false;
        }
        // The tournament's picture comes from the double's loopback server.
        if (CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewImageTournamentSpecific") == nullptr)
          return deadline.Passed();
        if (!run.ServerShowsTheChange(window)) return deadline.Passed();
        shot.picture = run.ReadWindow(window);
        shot.tourName = TextOf(main, "mttSpecificLobbyViewTextTourName");
        shot.seats = TextOf(main, "mttSpecificLobbyViewTextDataSeats");
        run.ClientRectOf(main, "mttSpecificLobbyViewTextTourName", shot.name);
        run.ClientRectOf(main, "mttSpecificLobbyViewImageTexasGameType", shot.gameImage);
        run.ClientRectOf(main, "mttSpecificLobbyViewTextBuyInValue", shot.buyIn);
        run.ClientRectOf(main, "mttSpecificLobbyViewButtonRegister", shot.registerButton);
        run.ClientRectOf(main, "mttSpecificLobbyViewImageTournamentSpecific", shot.image);
        next(kRegister);
        return false;
      case kRegister:
        if (CX11ClientRun::FindShownObject(lobby->GetModalStage(), "mttBuyInPopup") != nullptr) {
          shot.buyInPopup = true;
          next(kBuyIn);
          return false;
        }
        if ((frames - since) % 30 == 0) run.ClickShown(main, "mttSpecificLobbyViewButtonRegister");
        return deadline.Passed();
      case kBuyIn:
        // The double's "addPlayer" ok closes the popup and turns the buttons.
        if (CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewButtonUnregister") != nullptr) {
          shot.registered = true;
          run.Client().Double().Control("POST", "mtt-lobby", R"({"start": true})");
          next(kStarted);
          return false;
        }
        if ((frames - since) % 30 == 0) run.ClickShown(lobby->GetModalStage(), "mttBuyInPopupButtonBuyIn");
        return deadline.Passed();
      case kStarted:
        // The pushed details refresh the view 500 ms later.
        if (CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewButtonOpenTable") != nullptr) {
          shot.openTableShown = true;
          shot.level = TextOf(main, "mttSpecificLobbyViewTextDataCurrentLevel");
          next(kBlinds);
          return false;
        }
        return deadline.Passed();
      case kBlinds: {
        // The lobby's box that tells of the registration is answered first.
        if (CX11ClientRun::FindShownObject(lobby->GetModalStage(), "appFullScreenMsgBox") != nullptr) {
          if ((frames - since) % 30 == 0) run.ClickShown(lobby->GetModalStage(), "appFullScreenMsgBoxAccept");
          return deadline.Passed();
        }
        // The blinds tab: the double's twelve levels and the filler row, level 3 in gold.
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewListBlinds"));
        if (list == nullptr || !list->GetDataProvider() || list->GetNumChildren() == 0) {
          // The body scrolls under the header where the page is short: down
          // by the wheel until the tab and the list's first rows show.
          platform::SRect tab{};
          platform::SRect body{};
          run.ClientRectOf(main, "mttSpecificLobbyViewTabPageButtonBlinds", tab);
          run.ClientRectOf(main, "mttSpecificLobbyViewBody", body);
          if ((frames - since) % 30 != 0) return deadline.Passed();
          platform::SPoint middle{};
          if (tab.bottom + 80 > body.bottom &&
              run.ScreenPointOfObject(main, CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewBody"), 0.5f,
                                      0.5f, middle)) {
            run.Wheel(middle, -2);
          } else {
            run.ClickShown(main, "mttSpecificLobbyViewTabPageButtonBlinds");
          }
          return deadline.Passed();
        }
        if (!settled(run.ServerShowsTheChange(window), "mttSpecificLobbyViewListBlinds")) return deadline.Passed();
        shot.blindRows = list->GetDataProvider()->GetCount();
        shot.blinds = run.ReadWindow(window);
        run.ClientRectOf(main, "mttSpecificLobbyViewListBlinds", shot.blindsList);
        platform::SRect body{};
        run.ClientRectOf(main, "mttSpecificLobbyViewBody", body);
        shot.blindsList.bottom = std::min(shot.blindsList.bottom, body.bottom);
        next(kPlayers);
        return false;
      }
      case kPlayers: {
        // Back on the players tab, the player's own row pinned by the eye.
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewListPlayers"));
        if (list == nullptr || list->GetNumChildren() == 0) {
          if ((frames - since) % 30 == 0) run.ClickShown(main, "mttSpecificLobbyViewTabPageButtonPlayers");
          return deadline.Passed();
        }
        next(kHero);
        return false;
      }
      case kHero: {
        auto* stick = dynamic_cast<libvint::CDisplayObject*>(
            CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewHeroPlayerStickRow"));
        if (stick == nullptr || stick->GetNumChildren() == 0) {
          if ((frames - since) % 60 == 0) run.ClickShown(main, "mttSpecificLobbyViewTabPagePlayersHeaderColumnWithEye");
          return deadline.Passed();
        }
        if (!settled(run.ServerShowsTheChange(window), "mttSpecificLobbyViewListPlayers")) return deadline.Passed();
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "mttSpecificLobbyViewListPlayers"));
        shot.playerRows = list != nullptr && list->GetDataProvider() ? list->GetDataProvider()->GetCount() : 0;
        shot.players = run.ReadWindow(window);
        run.ClientRectOf(main, "mttSpecificLobbyViewListPlayers", shot.playersList);
        run.ClientRectOf(main, "mttSpecificLobbyViewHeroPlayerStickRow", shot.heroRow);
        platform::SRect body{};
        run.ClientRectOf(main, "mttSpecificLobbyViewBody", body);
        shot.playersList.bottom = std::min(shot.playersList.bottom, body.bottom);
        next(kLegend);
        return false;
      }
      case kLegend: {
        // The pointer resting on the header's legend button opens the
        // legend, drawn once its second layout pass has placed it.
        auto* popup = dynamic_cast<libvint::CDisplayObject*>(
            CX11ClientRun::FindShownObject(lobby->GetModalStage(), "mttSpecificLobbyViewLegendPopup"));
        if (popup == nullptr || popup->GetAlpha() < 1.0f) {
          platform::SPoint over{};
          if ((frames - since) % 30 == 0 &&
              run.ScreenPointOf(main, "mttSpecificLobbyViewButtonLegend", 0.5f, 0.5f, over))
            run.MoveTo(over);
          return deadline.Passed();
        }
        if (!run.ServerShowsTheChange(window)) return deadline.Passed();
        shot.legend = run.ReadWindow(window);
        run.ClientRectOf(lobby->GetModalStage(), "mttSpecificLobbyViewLegendPopup", shot.legendRect);
        shot.legendFirstRow = LegendFirstRow(lobby->GetModalStage());
        next(kLegendLeft);
        return false;
      }
      case kLegendLeft: {
        // Leaving the button hides it again.
        if (CX11ClientRun::FindShownObject(lobby->GetModalStage(), "mttSpecificLobbyViewLegendPopup") == nullptr) {
          shot.legendHidden = true;
          next(kOpenTable);
          return false;
        }
        platform::SPoint away{};
        if ((frames - since) % 30 == 0 && run.ScreenPointOf(main, "mttSpecificLobbyViewTextTourName", 0.5f, 0.5f, away))
          run.MoveTo(away);
        return deadline.Passed();
      }
      case kOpenTable:
        shot.tableInstance = OpenTournamentTable();
        if (!shot.tableInstance.empty()) {
          next(kDone);
          return true;
        }
        if ((frames - since) % 60 == 0) run.ClickShown(main, "mttSpecificLobbyViewButtonOpenTable");
        return deadline.Passed();
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_NE(phase, kLogin) << run.Client().Log();
  ASSERT_GT(shot.picture.width, 0) << "the tournament lobby was not shown; phase " << phase;
  std::cout << "tournament lobby: " << CX11ClientRun::SavePng("mtt_lobby_view.png", shot.picture) << "\n";
  EXPECT_EQ(shot.tourName, "Sunday Bounty Special") << "the schedule's first row, its details merged";
  EXPECT_EQ(shot.seats, "9") << "the double's details, after the subscription\n" << run.Client().Log();
  // The name in the header's near-white, the Hold'em mark's green cards, the
  // buy-in's gold and the Register button's green (mtt_lobby_view_records.rdfi).
  EXPECT_GT(CountNear(shot.picture, 0xEC, 0xF0, 0xF1, 40, shot.name), 20) << "the name is drawn";
  EXPECT_GT(CountNear(shot.picture, 46, 204, 113, 12, shot.gameImage), 40) << "the Hold'em mark";
  EXPECT_GT(CountNear(shot.picture, 0xF1, 0xC4, 0x0F, 40, shot.buyIn), 10) << "the buy-in amount";
  EXPECT_GT(CountNear(shot.picture, 0x18, 0x6A, 0x3B, 6, shot.registerButton),
            shot.registerButton.Width() * shot.registerButton.Height() / 2)
      << "the Register button";
  EXPECT_GT(CountNear(shot.picture, 241, 196, 15, 20, shot.image), 100) << "the tournament's picture: a gold cup";
  EXPECT_TRUE(shot.buyInPopup) << "Register opens the buy-in popup";
  EXPECT_TRUE(shot.registered) << "Buy-in registers: the view shows Unregister";
  EXPECT_TRUE(shot.openTableShown) << "the started tournament offers the player's table";
  EXPECT_EQ(shot.level, "3") << "the double's tournament on its break after level 3";
  ASSERT_GT(shot.blinds.width, 0) << "the blinds tab was not shown";
  std::cout << "tournament blinds: " << CX11ClientRun::SavePng("mtt_lobby_blinds.png", shot.blinds) << "\n";
  EXPECT_EQ(shot.blindRows, 13) << "twelve levels and the filler row";
  // The rows' near-white texts, and the current level's in gold.
  EXPECT_GT(CountNear(shot.blinds, 0xEC, 0xF0, 0xF1, 40, shot.blindsList), 100) << "the levels are drawn";
  EXPECT_GT(CountNear(shot.blinds, 0xF1, 0xC4, 0x0F, 40, shot.blindsList), 20) << "level 3 in gold";
  ASSERT_GT(shot.players.width, 0) << "the players tab was not shown";
  std::cout << "tournament players: " << CX11ClientRun::SavePng("mtt_lobby_players.png", shot.players) << "\n";
  EXPECT_EQ(shot.playerRows, 13) << "twelve players and the filler row";
  EXPECT_GT(CountNear(shot.players, 0xEC, 0xF0, 0xF1, 40, shot.playersList), 100) << "the players are drawn";
  // Player02's HUD tag 1 (a red disc) from the double's "mttNotesUpdate".
  EXPECT_GT(CountNear(shot.players, 231, 76, 60, 30, shot.playersList), 10) << "the HUD tag";
  // The player's own row in the pinned row's green.
  EXPECT_GT(CountNear(shot.players, 0x2E, 0xCC, 0x71, 40, shot.heroRow), 20) << "the hero's row";
  ASSERT_GT(shot.legend.width, 0) << "the legend was not shown; phase " << phase;
  std::cout << "tournament legend: " << CX11ClientRun::SavePng("mtt_lobby_legend.png", shot.legend) << "\n";
  EXPECT_EQ(shot.legendFirstRow, "Game\nHold'em") << "the double's Hold'em tournament";
  // The legend's dark slate and its near-white texts (mtt_lobby_legend_objects.rdfi).
  EXPECT_GT(CountNear(shot.legend, 0x16, 0x20, 0x2C, 12, shot.legendRect),
            shot.legendRect.Width() * shot.legendRect.Height() / 3)
      << "the legend's background";
  EXPECT_GT(CountNear(shot.legend, 0xFF, 0xFF, 0xFF, 40, shot.legendRect), 50) << "the legend's texts";
  EXPECT_TRUE(shot.legendHidden) << "leaving the legend button hides the legend";
  EXPECT_EQ(shot.tableInstance, "tt1000") << "the rail answer opens the player's table\n" << run.Client().Log();
}

}  // namespace
