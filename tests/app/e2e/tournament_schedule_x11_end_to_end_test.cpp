#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

using TndRecord::Member;

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

bool Overlap(const platform::SRect& a, const platform::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The rectangle of the shown object of that name (the schedule and the
// favourites page build the same names).
bool ShownRect(CX11ClientRun& run, libvint::IStage* main, const char* name, platform::SRect& out) {
  return run.ClientRectOfObject(main, CX11ClientRun::FindShownObject(main, name), out);
}

libvint::CListView* ScheduleList(libvint::IStage* main) {
  return dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, "mttScheduleListView"));
}

// The text of a text field, empty for anything else.
std::string TextOf(const libvint::CDisplayObject* object) {
  const auto* field = dynamic_cast<const libvint::CTextField*>(object);
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

// One value of the details row as the player reads it: its caption, its
// text and where the two are drawn.
struct SDetail {
  std::string caption;
  std::string value;
  platform::SRect captionRect{};
  platform::SRect valueRect{};
};

// What the schedule shows along the way.
struct SScheduleRun {
  int32_t listed = 0;
  int32_t firstShownAtOpening = -1;
  bool openedOnATournament = false;
  platform::gpu::SRgbaImage opened;
  int32_t firstShownAfterWheel = -1;
  std::string estimated;
  platform::SRect estimatedRect{};
  platform::SRect lengthHeader{};
  platform::SRect filterPanel{};
  platform::SRect header{};
  platform::gpu::SRgbaImage filtersOpen;
  int32_t omahaRows = 0;
  std::set<std::string> games;
  std::vector<SDetail> details;
  platform::gpu::SRgbaImage detailsPicture;
};

// The column headers' own grey (their definition's 0xFF333333).
constexpr uint8_t kHeaderGrey = 0x33;

// The captioned values of the details row: each cell holds its caption and
// its value.
std::vector<SDetail> DetailsOf(CX11ClientRun& run, libvint::IStage* main, libvint::CDisplayObject* row) {
  std::vector<SDetail> details;
  main->GetStageObject().Lock();
  for (int32_t i = 0; i < row->GetNumChildren(); ++i) {
    libvint::CDisplayObject* cell = row->GetChildObjectAt(i);
    if (!cell->IsVisible() || cell->GetNumChildren() != 2 || !Member(cell->GetTag(), "hidesWithValue").ToBool())
      continue;
    SDetail detail;
    detail.caption = TextOf(cell->GetChildObjectAt(0));
    detail.value = TextOf(cell->GetChildObjectAt(1));
    run.ClientRectOfObject(main, cell->GetChildObjectAt(0), detail.captionRect);
    run.ClientRectOfObject(main, cell->GetChildObjectAt(1), detail.valueRect);
    details.push_back(detail);
  }
  main->GetStageObject().Unlock();
  return details;
}

// A shown row with an estimated end: its text and rect.
bool FindEstimated(CX11ClientRun& run, libvint::IStage* main, libvint::CListView* list, SScheduleRun& out) {
  // The row template's sixth element is the estimated end (mtt_list_records.rdfi).
  constexpr int32_t kEstimated = 5;
  for (int32_t i = 0; i < list->GetNumChildren(); ++i) {
    libvint::CDisplayObject* row = list->GetChildObjectAt(i);
    if (row == nullptr || row->GetNumChildren() <= kEstimated) continue;
    const std::string text = TextOf(row->GetChildObjectAt(kEstimated));
    if (text.empty()) continue;
    out.estimated = text;
    return run.ClientRectOfObject(main, row->GetChildObjectAt(kEstimated), out.estimatedRect);
  }
  return false;
}

// The schedule as a new player meets it, with real clicks and wheel turns
// on the double's 5,000 tournaments: it opens on its first rows, the wheel
// scrolls it, the estimated end of a tournament stands under its column's
// header, "More filters" opens its rows above the column headers without
// covering them, the Omaha filter keeps Omaha tournaments only, and a row's
// details show each value with its caption.
TEST(TournamentScheduleX11EndToEndTest, OpensAtTheTopScrollsByWheelFiltersOmahaAndCaptionsTheDetails) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kLogin, kOpen, kSettle, kWheel, kFilters, kOmaha, kRow, kDetails, kDone } phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  SScheduleRun shot;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    libvint::IWindow* window = CLobbyClientRun::MainWindow();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
    };
    libvint::CListView* list = ScheduleList(main);
    const int32_t count = list != nullptr && list->GetDataProvider() ? list->GetDataProvider()->GetCount() : 0;
    switch (phase) {
      case kLogin:
        next(kOpen);
        return false;
      case kOpen: {
        // "Tournaments" is the main menu's third entry, clicked a second apart until the list has the double's rows.
        if (count > 5000) {
          shot.listed = count;
          next(kSettle);
          return false;
        }
        auto* menu = dynamic_cast<libvint::CListView*>(Named(main, "lobbyMainSDIContainerMainMenu"));
        platform::SPoint point;
        if (menu != nullptr && (frames - since) % 30 == 0 &&
            run.ScreenPointOf(main, "lobbyMainSDIContainerMainMenu", 0.5f, 0.5f, point,
                              2 - menu->GetFirstShownPosition()))
          run.Click(point);
        return deadline.Passed();
      }
      case kSettle:
        // The rows fade in: the picture is taken once they had a second and were drawn.
        if (frames - since < 30 || (!run.ServerShowsTheChange(window) && frames - since < 300)) return false;
        shot.firstShownAtOpening = list->GetFirstShownPosition();
        shot.openedOnATournament =
            list->GetDataProvider()->GetItemViewType(list->GetFirstShownPosition()) == 0 &&
            Member(list->GetDataProvider()->GetItem(list->GetFirstShownPosition()), "trid").ToUInt64() != 0;
        shot.opened = run.ReadWindow(window);
        next(kWheel);
        return false;
      case kWheel: {
        platform::SPoint point;
        // Past the tournaments under way, to those ahead, which show their estimated end.
        if (list->GetFirstShownPosition() >= 3 && FindEstimated(run, main, list, shot)) {
          shot.firstShownAfterWheel = list->GetFirstShownPosition();
          ShownRect(run, main, "mttScheduleHeaderSortableColumn5", shot.lengthHeader);
          next(kFilters);
          return false;
        }
        // Down, a notch a frame, at the list's middle.
        if (run.ScreenPointOfObject(main, list, 0.5f, 0.5f, point)) run.Wheel(point, -1);
        if (deadline.Passed()) {
          shot.firstShownAfterWheel = list->GetFirstShownPosition();
          return true;
        }
        return false;
      }
      case kFilters: {
        if (CX11ClientRun::FindShownObject(main, "mttScheduleFilterExpandedViewContainer") != nullptr) {
          if (!run.ServerShowsTheChange(window) && frames - since < 300) return false;
          ShownRect(run, main, "mttScheduleFilterExpandedViewContainer", shot.filterPanel);
          ShownRect(run, main, "mttScheduleHeaderSortableColumn0", shot.header);
          shot.filtersOpen = run.ReadWindow(window);
          next(kOmaha);
          return false;
        }
        if ((frames - since) % 30 == 0) run.ClickShown(main, "mttScheduleFilterButtonExpandView");
        return deadline.Passed();
      }
      case kOmaha: {
        // The "Omaha" button of the game row; clicked once, then the list rebuilds.
        if (frames - since == 1) run.ClickShown(main, "mttScheduleFilterButtonGameType1");
        if (count >= shot.listed || count < 2) return deadline.Passed();
        if (frames - since < 30) return false;
        for (int32_t p = 0; p < count; ++p) {
          const CTndVariant row = list->GetDataProvider()->GetItem(p);
          if (Member(row, "trid").ToUInt64() == 0) continue;
          shot.games.insert(Member(row, "game").ToString().c_str());
          ++shot.omahaRows;
        }
        next(kRow);
        return false;
      }
      case kRow:
        // The first row's details, by a click on the row.
        if (CX11ClientRun::FindShownObject(main, "mttScheduleExpandedRowButtonRegister") != nullptr) {
          next(kDetails);
          return false;
        }
        if ((frames - since) % 30 == 0) run.ClickShown(main, "mttScheduleListView", 0);
        return deadline.Passed();
      case kDetails: {
        if (!run.ServerShowsTheChange(window) && frames - since < 300) return false;
        for (int32_t i = 0; i < list->GetNumChildren(); ++i) {
          libvint::CDisplayObject* row = list->GetChildObjectAt(i);
          if (main->FindObjectByNameUnder("mttScheduleExpandedRowButtonRegister", row) != nullptr)
            shot.details = DetailsOf(run, main, row);
        }
        shot.detailsPicture = run.ReadWindow(window);
        next(kDone);
        return true;
      }
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_NE(phase, kLogin) << run.Client().Log();
  std::cout << "opened: " << CX11ClientRun::SavePng("tournament_schedule.png", shot.opened) << "\n";
  std::cout << "filters open: " << CX11ClientRun::SavePng("tournament_schedule_filters.png", shot.filtersOpen) << "\n";
  std::cout << "details: " << CX11ClientRun::SavePng("tournament_schedule_details.png", shot.detailsPicture) << "\n";
  ASSERT_GT(shot.listed, 5000) << "the double's tournaments listed";

  EXPECT_EQ(shot.firstShownAtOpening, 0) << "the schedule opens at its first row, of " << shot.listed;
  EXPECT_TRUE(shot.openedOnATournament);
  EXPECT_GE(shot.firstShownAfterWheel, 3) << "the wheel scrolls the list down";

  EXPECT_FALSE(shot.estimated.empty()) << "a tournament ahead shows its estimated end";
  EXPECT_GE(shot.estimatedRect.left, shot.lengthHeader.left) << "under its column's header";
  EXPECT_LE(shot.estimatedRect.right, shot.lengthHeader.right);

  ASSERT_GT(shot.filterPanel.Width(), 0) << "\"More filters\" opens its rows";
  EXPECT_FALSE(Overlap(shot.filterPanel, shot.header)) << "the filter rows cover the column headers";
  const platform::SRect header = shot.header;
  EXPECT_GT(CountNear(shot.filtersOpen, kHeaderGrey, kHeaderGrey, kHeaderGrey, 2, header),
            header.Width() * header.Height() / 2)
      << "the headers are drawn with the filter rows open";

  EXPECT_GT(shot.omahaRows, 0);
  EXPECT_LT(shot.omahaRows, shot.listed - 1) << "the filter narrowed the list";
  EXPECT_EQ(shot.games, (std::set<std::string>{"Omaha"})) << "the Omaha filter keeps Omaha tournaments only";

  EXPECT_GE(shot.details.size(), 8u) << "the details row's captioned values";
  for (const SDetail& detail : shot.details) {
    EXPECT_FALSE(detail.caption.empty()) << "a value without caption: " << detail.value;
    EXPECT_FALSE(detail.value.empty()) << detail.caption;
    EXPECT_LE(detail.captionRect.right, detail.valueRect.left) << detail.caption << " stands before its value";
    EXPECT_FALSE(Overlap(detail.captionRect, detail.valueRect)) << detail.caption;
  }
  const auto valueOf = [&](const std::string& caption) {
    for (const SDetail& detail : shot.details)
      if (detail.caption == caption) return detail.value;
    return std::string("<not shown>");
  };
  for (const char* caption : {"Paid places:", "Starting stack:", "Levels:", "Game:"}) {
    EXPECT_NE(valueOf(caption), "<not shown>") << caption;
    EXPECT_NE(valueOf(caption), "n/a") << caption << " the tournament has one";
  }
}

}  // namespace
