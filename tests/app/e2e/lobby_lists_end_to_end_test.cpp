#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/shell/app_game_module_base.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_table.h"

namespace {

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

uint32_t StoredTournaments() {
  auto* tournaments = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
      tndpokerlib::TndGetPokerDataStore(), tndpokerlib::kTournamentsDataTableGuid);
  return tournaments == nullptr ? 0 : tournaments->CountTournaments(CTndVariant(TndVariantMap{}));
}

// Visible itself and in every parent up to the stage.
bool Showing(const libvint::CDisplayObject* object) {
  for (; object != nullptr; object = object->GetParent())
    if (!object->IsVisible()) return false;
  return true;
}

bool Overlap(const platform::SRect& a, const platform::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Where a page's picture shows the main menu's "Cash games" entry, the
// header's balance and clock and the identity panel's current-identity box.
struct SLobbyListsPlaces {
  platform::SRect cashEntry;
  platform::SRect balance;
  platform::SRect clock;
  platform::SRect identityBox;
  bool identityShown = false;
};

// The identity box's own colour (its definition's 0xFF202833).
constexpr uint8_t kIdentityBoxRgb[3] = {0x20, 0x28, 0x33};

// The identity panel shows once logged in, drawn where its box is placed
// and clear of the menu's "Cash games" entry and the header's balance and clock.
void ExpectIdentityPanelClearOfTheHeader(const platform::gpu::SRgbaImage& picture, const SLobbyListsPlaces& places,
                                         const char* page) {
  ASSERT_GT(places.cashEntry.Width(), 0) << page;
  ASSERT_TRUE(places.identityShown) << page;
  EXPECT_FALSE(Overlap(places.identityBox, places.cashEntry)) << page;
  EXPECT_FALSE(Overlap(places.identityBox, places.balance)) << page;
  EXPECT_FALSE(Overlap(places.identityBox, places.clock)) << page;
  const auto [r, g, b] = kIdentityBoxRgb;
  const int32_t box = places.identityBox.Width() * places.identityBox.Height();
  EXPECT_GT(CountNear(picture, r, g, b, 2, places.identityBox), box / 2)
      << page << ": the box drawn where it is placed";
  EXPECT_EQ(CountNear(picture, r, g, b, 2, places.cashEntry), 0) << page << ": the \"Cash games\" entry uncovered";
}

// What the tables manager asked the cash table's module to open.
struct SOpened {
  std::mutex mutex;
  int32_t cashGameId = 0;
  std::string instance;
  int32_t count = 0;
};
SOpened g_opened;

// Stands for the cash table under its module name: it records its open
// parameters and stays loading.
class CRecordingCashTable : public tndpokerlib::CTndAppGameModuleBase {
 public:
  bool Initialize(libvint::IStage* stage, void* params) override {
    if (const auto* parameters = static_cast<const tndpokerlib::ITndPokerTable::CPokerTableParameters*>(params)) {
      const std::lock_guard lock(g_opened.mutex);
      g_opened.cashGameId = parameters->cashGameId;
      g_opened.instance = parameters->instance.c_str();
      ++g_opened.count;
    }
    return CTndAppGameModuleBase::Initialize(stage, params);
  }
  bool Load(const TLoadedCallback&, void*) override { return true; }
};

// The double's lobby lists in the client on a real X11 window: after the
// ticket login the cached list of 5,000 tournaments is in the store, an
// XTest click on the main menu's "Sit & Go" shows the double's queues, one
// on "Tournaments" the cached list (wheeled to its end) and one on "Cash
// games" the double's games by stakes; clicks on the second game's row and
// on the play button open the cash table's module with that game and a new
// "cg" instance.
TEST(LobbyListsEndToEndTest, TheMainMenuShowsTheDoublesQueuesAndTheCachedTournamentsAndACashGameOpens) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  // Wheeling through 5,000 rows takes its own frames; each phase still gives
  // up on its own when nothing moves.
  run.Client().m_registerModules = [](libvint::CGameModulesManager& modules) {
    modules.RegisterGameModule("cashGamesTable", [] { return new CRecordingCashTable(); });
  };
  enum {
    kLogin,
    kPage,
    kPicture,
    kTournaments,
    kTournamentPage,
    kWheel,
    kCashPage,
    kCashPicture,
    kCashRow,
    kCashPlay,
    kDone
  } phase = kLogin;
  int32_t listed = 0;
  int32_t lastShown = -1;
  platform::gpu::SRgbaImage tournamentPicture;
  int32_t rows = 0;
  uint32_t tournaments = 0;
  std::vector<platform::SRect> rowAreas;
  std::vector<int32_t> cashGames;
  platform::gpu::SRgbaImage cashPicture;
  std::vector<platform::SRect> cashRowAreas;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage picture;
  SLobbyListsPlaces sngPlaces;
  SLobbyListsPlaces tournamentPlaces;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    const auto measure = [&](SLobbyListsPlaces& places) {
      auto* menu = dynamic_cast<libvint::CListView*>(Named(main, "lobbyMainSDIContainerMainMenu"));
      if (menu != nullptr)
        run.ClientRectOf(main, "lobbyMainSDIContainerMainMenu", places.cashEntry, -menu->GetFirstShownPosition());
      run.ClientRectOf(main, "lobbyBalanceWidget", places.balance);
      run.ClientRectOf(main, "genericClockControl", places.clock);
      libvint::IStage* modal = lobby->GetModalStage();
      places.identityShown =
          Showing(Named(modal, "identityQuickSelectorCurrentIdentityContainer")) &&
          run.ClientRectOf(modal, "identityQuickSelectorCurrentIdentityContainer", places.identityBox);
    };
    const int32_t frames = run.Client().Frames();
    switch (phase) {
      case kLogin: {
        auto* menu = dynamic_cast<libvint::CListView*>(Named(main, "lobbyMainSDIContainerMainMenu"));
        platform::SPoint point;
        // "Sit & Go" is the menu's second entry.
        if (menu == nullptr || !run.ScreenPointOf(main, "lobbyMainSDIContainerMainMenu", 0.5f, 0.5f, point,
                                                  1 - menu->GetFirstShownPosition()))
          return false;
        run.Click(point);
        phase = kPage;
        since = frames;
        deadline.Restart();
        return false;
      }
      case kPage: {
        libvint::CDisplayObject* page = Named(main, "sngSelectorPage");
        auto* list = dynamic_cast<libvint::CListView*>(Named(main, "sngPlayPageGamesListView"));
        if (page == nullptr || !page->IsVisible() || list == nullptr || !list->GetDataProvider()) {
          return deadline.Passed();
        }
        rows = list->GetDataProvider()->GetCount();
        if (rows == 0) return deadline.Passed();
        phase = kPicture;
        since = frames;
        deadline.Restart();
        return false;
      }
      case kPicture:
        // The rows fade in: the picture is taken once they had a second.
        if (frames - since < 30) return false;
        picture = run.ReadWindow(CLobbyClientRun::MainWindow());
        measure(sngPlaces);
        for (int32_t row = 0; row < rows; ++row) {
          platform::SRect area;
          if (run.ClientRectOf(main, "sngPlayPageGamesListView", area, row)) rowAreas.push_back(area);
        }
        phase = kTournaments;
        since = frames;
        deadline.Restart();
        return false;
      case kTournaments: {
        tournaments = StoredTournaments();
        if (tournaments < 5000) return deadline.Passed();
        auto* menu = dynamic_cast<libvint::CListView*>(Named(main, "lobbyMainSDIContainerMainMenu"));
        platform::SPoint point;
        // "Tournaments" is the menu's third entry.
        if (menu == nullptr || !run.ScreenPointOf(main, "lobbyMainSDIContainerMainMenu", 0.5f, 0.5f, point,
                                                  2 - menu->GetFirstShownPosition()))
          return false;
        run.Click(point);
        phase = kTournamentPage;
        since = frames;
        deadline.Restart();
        return false;
      }
      case kTournamentPage: {
        auto* list = dynamic_cast<libvint::CListView*>(Named(main, "mttScheduleListView"));
        libvint::CDisplayObject* page = Named(main, "mttSelectorPage");
        if (page == nullptr || !page->IsVisible() || list == nullptr || !list->GetDataProvider())
          return deadline.Passed();
        listed = list->GetDataProvider()->GetCount();
        if (listed < 5000) return deadline.Passed();
        phase = kWheel;
        since = frames;
        deadline.Restart();
        return false;
      }
      case kWheel: {
        auto* list = dynamic_cast<libvint::CListView*>(Named(main, "mttScheduleListView"));
        platform::SPoint point;
        if (list == nullptr || !run.ScreenPointOf(main, "mttScheduleListView", 0.5f, 0.5f, point)) return false;
        const int32_t shown = list->GetFirstShownPosition() + list->GetNumChildren() - 1;
        // A loaded machine draws fewer frames per wheel: only a list that
        // stopped moving gives up.
        if (shown > lastShown) {
          since = frames;
          deadline.Restart();
        }
        lastShown = shown;
        if (lastShown < listed - 1) {
          // Down, a few notches a frame, until the last row shows.
          run.Wheel(point, -5);
          return deadline.Passed();
        }
        tournamentPicture = run.ReadWindow(CLobbyClientRun::MainWindow());
        measure(tournamentPlaces);
        phase = kCashPage;
        since = frames;
        deadline.Restart();
        return false;
      }
      case kCashPage: {
        // "Cash games" is the menu's first entry: clicked a second apart
        // (the tournament list may still be moving from its wheel) until
        // the cash page shows the double's games.
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView"));
        if (list == nullptr || !list->GetDataProvider() || list->GetDataProvider()->GetCount() < 2) {
          auto* menu = dynamic_cast<libvint::CListView*>(Named(main, "lobbyMainSDIContainerMainMenu"));
          platform::SPoint point;
          if (menu != nullptr && (frames - since) % 30 == 0 &&
              run.ScreenPointOf(main, "lobbyMainSDIContainerMainMenu", 0.5f, 0.5f, point,
                                -menu->GetFirstShownPosition())) {
            run.Click(point);
          }
          return deadline.Passed();
        }
        cashGames.clear();
        for (int32_t row = 0; row < list->GetDataProvider()->GetCount(); ++row) {
          cashGames.push_back(list->GetDataProvider()->GetItemId(row));
        }
        phase = kCashPicture;
        since = frames;
        deadline.Restart();
        return false;
      }
      case kCashPicture: {
        // As the sit-and-go rows, the cash rows fade in first.
        if (frames - since < 30) return false;
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView"));
        if (list == nullptr) return deadline.Passed();
        cashPicture = run.ReadWindow(CLobbyClientRun::MainWindow());
        for (int32_t row = 0; row < list->GetNumChildren(); ++row) {
          platform::SRect area;
          if (run.ClientRectOfObject(main, list->GetChildObjectAt(row), area)) cashRowAreas.push_back(area);
        }
        phase = kCashRow;
        since = frames;
        deadline.Restart();
        return false;
      }
      case kCashRow: {
        // The second game, by a click on its row; clicked again, a second
        // apart, until the list has it selected.
        auto* list =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashPlayPageGamesListView"));
        if (list == nullptr) return deadline.Passed();
        if (list->GetSelectedPosition() == 1) {
          phase = kCashPlay;
          since = frames;
          deadline.Restart();
          return false;
        }
        if ((frames - since) % 30 == 0)
          run.ClickShown(main, "cashPlayPageGamesListView", 1 - list->GetFirstShownPosition());
        return deadline.Passed();
      }
      case kCashPlay: {
        {
          const std::lock_guard lock(g_opened.mutex);
          if (g_opened.count > 0) {
            phase = kDone;
            return true;
          }
        }
        // The play button enables with the selection: pressed until the table opens.
        if ((frames - since) % 30 == 0) run.ClickShown(main, "cashPlayPageButtonPlay");
        return deadline.Passed();
      }
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  const std::string log = run.Client().Log();
  ASSERT_GE(phase, kTournaments) << log;
  EXPECT_EQ(3, rows) << "the double's Hold'em 6-seat queues";
  ASSERT_GT(picture.width, 0);
  std::cout << "sit-and-go page on X11: " << CX11ClientRun::SavePng("lobby_lists_sng_page.png", picture) << "\n";
  ExpectIdentityPanelClearOfTheHeader(picture, sngPlaces, "sit-and-go page");
  const int32_t area = picture.width * picture.height;
  EXPECT_GT(CountNear(picture, 30, 30, 30, 2), area / 20) << "the page's background";
  // The first row is the selected one in the theme's colour; every row
  // carries its buy-in and its count in light text.
  ASSERT_EQ(rowAreas.size(), 3u);
  for (size_t row = 0; row < rowAreas.size(); ++row) {
    const platform::SRect& at = rowAreas[row];
    const int32_t pixels = at.Width() * at.Height();
    EXPECT_GT(CountNear(picture, 255, 153, 0, 2, at), row == 0 ? pixels / 2 : -1) << row;
    if (row > 0) {
      EXPECT_EQ(CountNear(picture, 255, 153, 0, 2, at), 0) << row;
    }
    EXPECT_GT(CountNear(picture, 224, 224, 224, 31, at) + CountNear(picture, 0, 0, 0, 40, at), 40)
        << "text of row " << row;
  }

  EXPECT_EQ(tournaments, 5000u) << "the cached list, applied";
  EXPECT_NE(log.find("[Tournaments Cache] Requesting cached Tournaments"), std::string::npos) << log;
  EXPECT_NE(log.find("[Tournaments Cache] Cache file received ("), std::string::npos);
  EXPECT_EQ(1u, [&] {
    const std::string requests = run.Client().Double().Received("kind=http&path=/tourupdates/tournaments.json", 1);
    size_t count = 0;
    for (size_t at = requests.find("\"seq\""); at != std::string::npos; at = requests.find("\"seq\"", at + 1)) ++count;
    return count;
  }()) << "one download per login";

  EXPECT_GE(listed, 5000) << "the tournament page lists the cached list";
  EXPECT_EQ(lastShown, listed - 1) << "wheeled to its end";
  ASSERT_GT(tournamentPicture.width, 0);
  std::cout << "tournament page wheeled to its end: "
            << CX11ClientRun::SavePng("lobby_lists_tournament_page.png", tournamentPicture) << "\n";
  ExpectIdentityPanelClearOfTheHeader(tournamentPicture, tournamentPlaces, "tournament page");
  // The cash page: the double's open Hold'em games by stakes, the first
  // row selected in the theme's colour, each row with its texts.
  EXPECT_EQ(cashGames, (std::vector<int32_t>{100, 101, 102}));
  ASSERT_GT(cashPicture.width, 0);
  std::cout << "cash page on X11: " << CX11ClientRun::SavePng("lobby_lists_cash_page.png", cashPicture) << "\n";
  ASSERT_GE(cashRowAreas.size(), 3u);
  for (size_t row = 0; row < 3; ++row) {
    const platform::SRect& at = cashRowAreas[row];
    const int32_t pixels = at.Width() * at.Height();
    const int32_t themed = CountNear(cashPicture, 67, 160, 71, 2, at);
    if (row == 0) {
      EXPECT_GT(themed, pixels / 2) << "the selected row";
    } else {
      EXPECT_EQ(themed, 0) << row;
    }
    EXPECT_GT(CountNear(cashPicture, 224, 224, 224, 31, at) + CountNear(cashPicture, 0, 0, 0, 40, at), 40)
        << "text of row " << row;
  }
  ASSERT_EQ(phase, kDone) << log;
  const std::lock_guard lock(g_opened.mutex);
  EXPECT_EQ(g_opened.count, 1);
  EXPECT_EQ(g_opened.cashGameId, 101) << "the second row's game";
  EXPECT_EQ(g_opened.instance.rfind("cg", 0), 0u) << g_opened.instance;
}

}  // namespace
