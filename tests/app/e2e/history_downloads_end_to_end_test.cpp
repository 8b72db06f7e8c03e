#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_system.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/fixed_day.h"
#include "tests/support/json_variant.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"

namespace {

using jsontest::Member;
using jsontest::ParseJson;

// The cash page's history sub-page: the fourth record of its pager strip.
constexpr int32_t kHistoryStripItem = 3;
constexpr const char* kCalendarPopup = "historyViewFilterCalendarPopup";
constexpr const char* kTableTypePopup = "historyViewFilterTableTypeSelectorPopup";
constexpr const char* kRequestPath = "kind=http&path=/poker/handhistory/request_hh_export";
// The export the player asks for: the double's fifth.
constexpr int32_t kRequestedExport = 5;
// A row's download button (assets/lobby/history_downloads_records.rdfi).
constexpr int32_t kDownloadChild = 6;

std::string TextOf(libvint::IDisplayObject* object) {
  auto* display = dynamic_cast<libvint::CDisplayObject*>(object);
  auto* field = display == nullptr
                    ? nullptr
                    : static_cast<libvint::ITextField*>(display->QueryKind(libvint::kQueryKindTextField));
  return field == nullptr ? "" : field->GetText().c_str();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

tndpokerlib::ITndPokerHandHistoryExportService* Exports() {
  tndpokerlib::ITndPokerHandHistoryExportService* service = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kHandHistoryExportServiceGuid, &service);
  return service;
}

// The player opens the cash page's history in demo mode with the double's
// exports (--hand-history): the download-requests tab shows its rows; its
// start-day filter opens the lobby's calendar, a day is clicked; its
// table-type filter opens the table-type popup, "Tournaments" is clicked; the
// request goes to the server, which makes the export ready, and its row's
// download button writes the file into the manual export folder, byte for
// byte what the server serves. Every step is a real XTest click; the tab and
// the calendar are read back from the X server.
TEST(HistoryDownloadsEndToEndTest, TheTabsPopupsOpenAndARequestEndsInADownloadedFile) {
  const CFixedDay day;
  CX11ClientRun run(day.DoubleArguments({"--tournaments", "0", "--hand-history"}));
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());
  enum EPhase {
    kCashPage,
    kHistory,
    kTab,
    kTabDrawn,
    kCalendar,
    kCalendarDrawn,
    kOutsideTouch,
    kCalendarAgain,
    kDayChosen,
    kTableTypes,
    kTableTypeChosen,
    kRequestable,
    kRequested,
    kReady,
    kDownloaded,
    kDone
  };
  EPhase phase = kCashPage;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::string failure;
  std::string downloaded;
  std::string chosenDay;
  const auto next = [&](EPhase to) {
    phase = to;
    since = run.Client().Frames();
    deadline.Restart();
    return false;
  };
  const auto fail = [&](const std::string& why) {
    failure = "phase " + std::to_string(phase) + ": " + why + "; the lobby as shown: " +
              CX11ClientRun::SavePng("failed_history_downloads.png", run.ReadWindow(CLobbyClientRun::MainWindow()));
    return true;
  };
  const auto raise = [] { platform::Windows().Raise(CLobbyClientRun::MainWindow()->GetNativeHandle(), true); };
  // The export list asked for again, as the server's notice does.
  const auto announce = [&] {
    EXPECT_TRUE(operatorDouble.SendToClient("hud@poker.localhost", R"({"tags": ["hhexport"], "payLoad": {}})"));
  };
  const auto rowOf = [](libvint::IStage* main, int32_t exportId) -> libvint::CDisplayObject* {
    auto* list =
        dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(main, "historyDownloadsTabRequestsList"));
    for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i) {
      libvint::CDisplayObject* row = list->GetChildObjectAt(i);
      if (row->IsVisible() && row->GetTag().ToInt32() == exportId) return row;
    }
    return nullptr;
  };
  const auto clickObject = [&](libvint::IStage* stage, libvint::CDisplayObject* object) {
    platform::SPoint point;
    if (object == nullptr || !run.ScreenPointOfObject(stage, object, 0.5f, 0.5f, point)) return false;
    raise();
    run.Click(point);
    return true;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    libvint::IStage* main = lobby != nullptr ? lobby->GetMainStage() : nullptr;
    libvint::IStage* modal = lobby != nullptr ? lobby->GetModalStage() : nullptr;
    const int32_t waited = run.Client().Frames() - since;
    if (deadline.Passed()) {
      std::string rows;
      auto* list = dynamic_cast<libvint::CDisplayObject*>(
          main != nullptr ? CX11ClientRun::FindShownObject(main, "historyDownloadsTabRequestsList") : nullptr);
      for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i) {
        libvint::CDisplayObject* row = list->GetChildObjectAt(i);
        rows +=
            " " + std::to_string(row->GetTag().ToInt32()) + (row->IsVisible() ? "v" : "h") +
            (row->GetNumChildren() > kDownloadChild && row->GetChildObjectAt(kDownloadChild)->IsVisible() ? "d" : "");
      }
      return fail("timed out; rows" + rows);
    }
    if (main == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    switch (phase) {
      case kCashPage: {
        if (CX11ClientRun::FindShownObject(main, "cashSelectorPagePagerStrip") != nullptr) return next(kHistory);
        auto* menu =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "lobbyMainSDIContainerMainMenu"));
        if (menu != nullptr && waited % 30 == 0) {
          raise();
          run.ClickShown(main, "lobbyMainSDIContainerMainMenu", -menu->GetFirstShownPosition());
        }
        return false;
      }
      case kHistory: {
        if (CX11ClientRun::FindShownObject(main, "historyPageDownloadRequestsTabButton") != nullptr) return next(kTab);
        auto* strip =
            dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "cashSelectorPagePagerStrip"));
        if (strip != nullptr && waited % 30 == 0) {
          raise();
          run.ClickShown(main, "cashSelectorPagePagerStrip", kHistoryStripItem - strip->GetFirstShownPosition());
        }
        return false;
      }
      case kTab: {
        // The script's four exports listed: the ready ones offer their download.
        libvint::CDisplayObject* ready = rowOf(main, 3);
        if (ready != nullptr && ready->GetChildObjectAt(kDownloadChild)->IsVisible() && rowOf(main, 1) != nullptr)
          return next(kTabDrawn);
        if (waited % 30 == 0) {
          raise();
          run.ClickShown(main, "historyPageDownloadRequestsTabButton");
        }
        return false;
      }
      case kTabDrawn: {
        if (!run.ServerShowsTheChange(CLobbyClientRun::MainWindow())) return false;
        // Between two layouts (any change above the rows asks for one) the next frame is read.
        platform::SRect download;
        platform::SRect retry;
        if (!run.ClientRectOfObject(main, rowOf(main, 3)->GetChildObjectAt(kDownloadChild), download) ||
            !run.ClientRectOfObject(main, rowOf(main, 2)->GetChildObjectAt(4), retry))
          return false;
        const platform::gpu::SRgbaImage picture = run.ReadWindow(CLobbyClientRun::MainWindow());
        std::cout << "download tab: " << CX11ClientRun::SavePng("history_download_tab.png", picture) << "\n";
        EXPECT_GT(CountNear(picture, 0x2E, 0x7D, 0x32, 6, download), download.Width() * download.Height() / 2)
            << "the download button's green";
        EXPECT_GT(CountNear(picture, 0x8D, 0x6E, 0x63, 6, retry), retry.Width() * retry.Height() / 2)
            << "the retry button's brown";
        EXPECT_GT(CountNear(picture, 255, 255, 255, 60, download), 20) << "the button's label";
        return next(kCalendar);
      }
      case kCalendar:
        if (CX11ClientRun::FindShownObject(modal, kCalendarPopup) != nullptr) return next(kCalendarDrawn);
        if (waited % 30 == 0) {
          raise();
          run.ClickShown(main, "historyDownloadsTabFilterDateStart");
        }
        return false;
      case kCalendarDrawn: {
        if (!run.ServerShowsTheChange(CLobbyClientRun::MainWindow())) return false;
        platform::SRect popup;
        if (!run.ClientRectOf(modal, kCalendarPopup, popup)) return false;
        const platform::gpu::SRgbaImage picture = run.ReadWindow(CLobbyClientRun::MainWindow());
        std::cout << "calendar: " << CX11ClientRun::SavePng("history_calendar.png", picture) << "\n";
        // Today is selected (the first show's start day); the other days have the normal ground.
        EXPECT_GT(CountNear(picture, 0x2E, 0x7D, 0x32, 6, popup), 400) << "the selected day";
        EXPECT_GT(CountNear(picture, 0x26, 0x34, 0x47, 6, popup), 20 * 400) << "the days' cells";
        EXPECT_GT(CountNear(picture, 0x9C, 0xA8, 0xBA, 40, popup), 0) << "no disabled day? the days after today";
        return next(kOutsideTouch);
      }
      case kOutsideTouch:
        // A press on the requests list closes the calendar, as one outside any popup does.
        if (CX11ClientRun::FindShownObject(modal, kCalendarPopup) == nullptr) return next(kCalendarAgain);
        if (deadline.Passed()) return fail("a press on the requests list left the calendar open");
        if (waited % 60 == 0) {
          // Left of the calendar, which covers the list's middle.
          platform::SPoint point;
          auto* list = dynamic_cast<libvint::CDisplayObject*>(
              CX11ClientRun::FindShownObject(main, "historyDownloadsTabRequestsList"));
          if (list == nullptr || !run.ScreenPointOfObject(main, list, 0.1f, 0.5f, point)) return false;
          raise();
          run.Click(point);
        }
        return false;
      case kCalendarAgain:
        if (CX11ClientRun::FindShownObject(modal, kCalendarPopup) != nullptr) return next(kDayChosen);
        if (waited % 30 == 0) {
          raise();
          run.ClickShown(main, "historyDownloadsTabFilterDateStart");
        }
        return false;
      case kDayChosen: {
        const std::string start = TextOf(main->FindObjectByName("historyDownloadsTabFilterDateStartText"));
        if (CX11ClientRun::FindShownObject(modal, kCalendarPopup) == nullptr) {
          chosenDay = start;
          return next(kTableTypes);
        }
        // The first enabled day of the shown month.
        if (waited % 30 != 0) return false;
        for (int32_t j = 0; j < 42; ++j) {
          auto* cell = dynamic_cast<libvint::CDisplayObject*>(
              modal->FindObjectByName(std::string(kCalendarPopup) + "Day" + std::to_string(j)));
          if (cell == nullptr || !cell->IsVisible() || !cell->IsTouchable()) continue;
          clickObject(modal, cell);
          break;
        }
        return false;
      }
      case kTableTypes:
        if (CX11ClientRun::FindShownObject(modal, kTableTypePopup) != nullptr) return next(kTableTypeChosen);
        if (waited % 30 == 0) {
          raise();
          run.ClickShown(main, "historyDownloadsTabFilterButtonTableTypeSelector");
        }
        return false;
      case kTableTypeChosen:
        if (CX11ClientRun::FindShownObject(modal, kTableTypePopup) == nullptr &&
            TextOf(main->FindObjectByName("historyDownloadsTabFilterTextTableTypeSelector")) == "Tournaments") {
          announce();
          return next(kRequestable);
        }
        if (waited % 30 == 0) {
          raise();
          run.ClickShown(modal, std::string(kTableTypePopup) + "ButtonTableType1");
        }
        return false;
      case kRequestable: {
        // The script's processing export became ready: nothing pending, the request is offered.
        auto* button =
            dynamic_cast<libvint::CDisplayObject*>(main->FindObjectByName("historyDownloadsTabRequestButton"));
        libvint::CDisplayObject* first = rowOf(main, 1);
        const bool firstReady = first != nullptr && first->GetChildObjectAt(kDownloadChild)->IsVisible();
        if (button == nullptr || !button->IsSelected() || !firstReady) {
          if (waited % 120 == 119) announce();
          return false;
        }
        raise();
        run.ClickShown(main, "historyDownloadsTabRequestButton");
        return next(kRequested);
      }
      case kRequested: {
        if (ParseJson(operatorDouble.Received(kRequestPath, 0, 0)).Count() >= 1) return next(kReady);
        auto* button =
            dynamic_cast<libvint::CDisplayObject*>(main->FindObjectByName("historyDownloadsTabRequestButton"));
        if (waited % 60 == 59 && button != nullptr && button->IsSelected()) {
          raise();
          run.ClickShown(main, "historyDownloadsTabRequestButton");
        }
        return false;
      }
      case kReady: {
        libvint::CDisplayObject* row = rowOf(main, kRequestedExport);
        if (row != nullptr && row->GetChildObjectAt(kDownloadChild)->IsVisible()) {
          clickObject(main, row->GetChildObjectAt(kDownloadChild));
          return next(kDownloaded);
        }
        // Queued, processing, ready: each notice lists the export again.
        if (waited % 60 == 59) announce();
        return false;
      }
      case kDownloaded: {
        tndpokerlib::ITndPokerHandHistoryExportService* service = Exports();
        if (service == nullptr) return fail("no export service");
        const std::string file = std::string(service->GetManualExportFolder().c_str()) + "hh-5.zip";
        std::pair<int64_t, int64_t> progress;
        if (!std::filesystem::exists(file) || service->GetDownloadProgress(kRequestedExport, progress)) {
          if (waited % 90 == 89) clickObject(main, rowOf(main, kRequestedExport)->GetChildObjectAt(kDownloadChild));
          return false;
        }
        downloaded = file;
        return next(kDone);
      }
      case kDone:
        return true;
    }
    return false;
  });
  ASSERT_EQ(failure, "") << run.Client().Log();
  EXPECT_EQ(exitCode, 0);
  const CTndVariant requests = ParseJson(operatorDouble.Received(kRequestPath, 0, 0));
  ASSERT_EQ(requests.Count(), 1u);
  const CTndVariant body = ParseJson(Member(*requests.GetVector()[0], "body").ToString().c_str());
  EXPECT_EQ(Member(body, "gametype").ToString(), "mtt") << "the table type clicked";
  EXPECT_GT(Member(body, "periodend").ToUInt64(), Member(body, "periodstart").ToUInt64());
  EXPECT_NE(chosenDay, "");
  EXPECT_NE(downloaded.find("/History/Exports/Manual/"), std::string::npos) << downloaded;
  EXPECT_EQ(ReadFile(downloaded), tndpokerlib::testing::HttpCall(operatorDouble.Url("/exports/hh-export.zip")))
      << "byte for byte";
}

}  // namespace
