#include <gtest/gtest.h>

#include <iostream>
#include <vector>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "tests/app/e2e/listed_modules.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/picture_rest.h"
#include "tests/app/e2e/turn_action_clicker.h"
#include "tests/app/e2e/table_settings_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using TTable = tndpokerlib::CCashGameTableLibBase;

// Colours of tools/cards/draw_cards.py: the diamonds of the normal deck and
// of the four-colour one.
constexpr uint8_t kRed[3] = {0xC6, 0x28, 0x28};
constexpr uint8_t kBlue[3] = {0x15, 0x65, 0xC0};
// The flat felt of background 2 (tools/tableart/).
constexpr uint8_t kFelt2[3] = {22, 120, 70};
// The table's tab strip: six tabs, backgrounds third, cards fifth.
constexpr float kBackgroundsTab = 2.5f / 6.0f;
constexpr float kCardsTab = 4.5f / 6.0f;
constexpr const char* kDecks = "settingsPopupCardsPageCardDecksListView";
constexpr const char* kBackgroundsGrid = "settingsBackgroundsPageListView";
constexpr const char* kTabs = "tableSettingsTabbedViewTabCtrl";

std::string StoredString(const char* key) {
  auto* user = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(tndpokerlib::TndGetPokerDataStore(),
                                                                                  tndpokerlib::kUserSettingsTableGuid);
  CTndVariant value;
  return user != nullptr && user->GetValue(key, value) ? std::string(value.ToString().c_str()) : std::string();
}

int32_t Count(const platform::gpu::SRgbaImage& picture, const uint8_t (&colour)[3], int32_t tolerance,
              const platform::SRect& area) {
  return CountNear(picture, colour[0], colour[1], colour[2], tolerance, area);
}

// The board's five places (the deck's board positions on the 2048 x 1152
// table) in the window's picture, with room for a card either side.
platform::SRect BoardArea(const platform::gpu::SRgbaImage& picture) {
  return {picture.width * 740 / 2048, picture.height * 420 / 1152, picture.width * 1310 / 2048,
          picture.height * 590 / 1152};
}

// The hero's hole cards in the seat at the bottom of the three-player table.
platform::SRect HeroCardsArea(const platform::gpu::SRgbaImage& picture) {
  return {picture.width * 900 / 2048, picture.height * 860 / 1152, picture.width * 1150 / 2048,
          picture.height * 1010 / 1152};
}

libvint::IWindow* WindowOf(TTable& table) {
  const CX11ClientRun::SShown felt = CX11ClientRun::FindShownOn(table, "tableBackground");
  return felt.stage != nullptr ? felt.stage->GetWindow() : nullptr;
}

// Whether every shown picture under the object has its texture. A
// thumbnail that loads after the grid was laid out fills the grid's rows
// anew, which drops a click pressed on the rows before.
bool PicturesLoaded(const libvint::CDisplayObject* object) {
  if (object == nullptr || !object->IsVisible()) return true;
  if (const auto* image = dynamic_cast<const libvint::CImage*>(object); image != nullptr && !image->GetTexture())
    return false;
  for (int32_t i = 0; i < object->GetNumChildren(); ++i) {
    if (!PicturesLoaded(object->GetChildObjectAt(i))) return false;
  }
  return true;
}

bool GridPicturesLoaded(libvint::IStage* stage, libvint::IDisplayObject* grid) {
  stage->GetStageObject().Lock();
  const bool loaded = PicturesLoaded(dynamic_cast<const libvint::CDisplayObject*>(grid));
  stage->GetStageObject().Unlock();
  return loaded;
}

// A click on a grid of the popup, at a point given as shares of its size,
// once it has its cells and their pictures and is laid out.
bool ClickGrid(CX11ClientRun& run, TTable& table, const char* name, float fx, float fy) {
  const CX11ClientRun::SShown grid = CX11ClientRun::FindShownOn(table, name);
  auto* list = dynamic_cast<libvint::CListView*>(grid.object);
  platform::SPoint point;
  // A click before the grid took its rows and laid them out, or while its page comes in, picks nothing.
  platform::SRect row{};
  if (list == nullptr || list->GetNumChildren() == 0 || !CX11ClientRun::LayoutSettled(grid.stage, name) ||
      !run.ClientRectOfObject(grid.stage, list->GetChildObjectAt(0), row) ||
      !e2etest::CObjectRest::AtRest(grid.stage, grid.object) || !GridPicturesLoaded(grid.stage, grid.object) ||
      !run.ScreenPointOfObject(grid.stage, grid.object, fx, fy, point)) {
    return false;
  }
  run.Click(point);
  return true;
}

// Whether the backgrounds grid shows the cell framed in the selected
// colour, as the X server has the window: the page's answer to a pick.
bool BackgroundFramed(CX11ClientRun& run, TTable& table, int32_t cell) {
  const CX11ClientRun::SShown grid = CX11ClientRun::FindShownOn(table, kBackgroundsGrid);
  platform::SRect rect{};
  if (grid.object == nullptr || !run.ClientRectOfObject(grid.stage, grid.object, rect)) return false;
  const platform::gpu::SRgbaImage picture = run.ReadWindow(grid.stage->GetWindow());
  // The frame's top edge over the cell's left part: cells 140 of the grid's 700 x 264 apart.
  const int32_t left = rect.left + (140 * cell + 4) * rect.Width() / 700;
  const int32_t right = rect.left + (140 * cell + 40) * rect.Width() / 700;
  const int32_t top = rect.top + 2 * rect.Height() / 264;
  for (int32_t x = left; x < right && x < picture.width && top < picture.height; ++x) {
    const uint8_t* pixel = &picture.pixels[(static_cast<size_t>(top) * picture.width + x) * 4];
    if (pixel[0] > 0xC0 && pixel[1] < 0x60 && pixel[2] < 0x40) return true;
  }
  return false;
}

// A cash table in the middle of a hand, its flop 7c 8d 9h dealt after the
// hero's check (tools/operatord/scripts/cash_table_seated.jsonl): the popup
// opened from its main menu picks the four-colour deck on its cards tab and
// background 2 on its backgrounds tab (only this table, the page's default).
// Closed, the X server shows the board's eight of diamonds blue where it was
// red and the felt in background 2's green; started again on the same
// cache, a new table deals the hero's king of diamonds blue.
TEST(TableSettingsX11EndToEndTest, TheDeckAndBackgroundPickedAtACashTableShowOnItsBoardAndFelt) {
  CX11ClientRun run({"--settings", "--cash-buyin", "seated", "--expect-timeout", "600"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  e2etest::CCashTableOpener opener(run);
  e2etest::CTableSettingsOpener settings(run);
  CTurnActionClicker clicker(run);
  e2etest::CPictureRest rest(run);
  std::weak_ptr<TTable> tableModule;
  enum EPhase { kOpening, kCheck, kFlop, kSettings, kCards, kDeck, kBackgrounds, kBackground, kFramed, kClose, kShown };
  EPhase phase = kOpening;
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage before;
  platform::gpu::SRgbaImage after;
  std::string storedBackground = "none read";
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const auto next = [&](EPhase to) {
      phase = to;
      deadline.Restart();
      return false;
    };
    if (phase == kOpening) {
      if (!opener.Step(lobby)) return opener.Late();
      tableModule = opener.Table();
      return next(kCheck);
    }
    const auto table = tableModule.lock();
    libvint::IWindow* window = table ? WindowOf(*table) : nullptr;
    if (!table || deadline.Passed()) return true;
    switch (phase) {
      case kCheck:
        return clicker.Click(*table, {"Check"}).empty() ? false : next(kFlop);
      case kFlop:
        // The flop dealt and the table's picture at rest (its cards in place).
        if (!table->IsFlopDealt() || window == nullptr || !rest.Step(window)) return false;
        before = rest.Picture();
        return next(kSettings);
      case kSettings:
        return settings.Step(*table) ? next(kCards) : false;
      case kCards:
        return run.ClickShownOn(*table, kTabs, kCardsTab) ? next(kDeck) : false;
      case kDeck:
        // The grid's second cell, the four-colour deck's thumbnail (cells 110 of its 330 px apart).
        return ClickGrid(run, *table, kDecks, (110.0f + 32.0f) / 330.0f, 0.2f) ? next(kBackgrounds) : false;
      case kBackgrounds:
        if (StoredString("userCardDeckId") != "fourcolour") return false;
        return run.ClickShownOn(*table, kTabs, kBackgroundsTab) ? next(kBackground) : false;
      case kBackground:
        // Background 2, the second of the profile's 1, 2 and 12: cells 140 of the grid's 700 px apart.
        return ClickGrid(run, *table, kBackgroundsGrid, (140.0f + 68.0f) / 700.0f, 44.0f / 264.0f) ? next(kFramed)
                                                                                                   : false;
      case kFramed:
        // The page's answer to the pick, read in each new frame the server shows.
        if (window == nullptr || !run.ServerShowsAFrameSince(window)) return false;
        return BackgroundFramed(run, *table, 1) ? next(kClose) : false;
      case kClose:
        return run.ClickShownOn(*table, "tableSettingsTabbedViewButtonClose") ? next(kShown) : false;
      case kShown: {
        // The felt's new textures load on a loading thread: frames until both show.
        if (CX11ClientRun::FindShownOn(*table, kBackgroundsGrid).object != nullptr || window == nullptr ||
            !run.ServerShowsAFrameSince(window)) {
          return false;
        }
        after = run.ReadWindow(window);
        storedBackground = StoredString("tableBackground");
        const platform::SRect whole{0, 0, after.width, after.height};
        const bool shown = Count(after, kBlue, 12, BoardArea(after)) > 0 &&
                           Count(after, kFelt2, 4, whole) > after.width * after.height / 10;
        return shown || deadline.Passed();
      }
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(before.pixels.empty()) << "no flop, phase " << phase << "\n" << run.Client().Log();
  std::cout << "the flop in the normal deck: " << CX11ClientRun::SavePng("table_settings_before.png", before) << "\n";
  EXPECT_GT(Count(before, kRed, 12, BoardArea(before)), 20) << "the eight of diamonds and nine of hearts, red";
  EXPECT_EQ(Count(before, kBlue, 12, BoardArea(before)), 0);
  ASSERT_FALSE(after.pixels.empty()) << "phase " << phase << "\n" << run.Client().Log();
  std::cout << "after the picks: " << CX11ClientRun::SavePng("table_settings_after.png", after) << "\n";
  EXPECT_GT(Count(after, kBlue, 12, BoardArea(after)), 10) << "the eight of diamonds, blue";
  EXPECT_LT(Count(after, kRed, 12, BoardArea(after)), Count(before, kRed, 12, BoardArea(before)))
      << "the nine of hearts alone stays red";
  const platform::SRect whole{0, 0, after.width, after.height};
  EXPECT_GT(Count(after, kFelt2, 4, whole), after.width * after.height / 10) << "background 2's felt";
  EXPECT_LT(Count(before, kFelt2, 4, whole), before.width * before.height / 40) << "another felt before";
  EXPECT_EQ(storedBackground, "") << "only this table: nothing stored";
  EXPECT_GT(Count(before, kRed, 12, HeroCardsArea(before)), 20) << "the hero's ace of hearts and king of diamonds";
  EXPECT_EQ(Count(before, kBlue, 12, HeroCardsArea(before)), 0);

  // The same cache: the hero's king of diamonds comes blue at a new table.
  e2etest::CCashTableOpener again(run);
  platform::gpu::SRgbaImage dealt;
  run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!again.Step(lobby)) return again.Late();
    const auto table = again.Table();
    libvint::IWindow* window = table ? WindowOf(*table) : nullptr;
    if (window == nullptr || !run.ServerShowsAFrameSince(window)) return table == nullptr;
    dealt = run.ReadWindow(window);
    return Count(dealt, kBlue, 12, HeroCardsArea(dealt)) > 10 || again.Late();
  });
  ASSERT_FALSE(dealt.pixels.empty()) << "no table after the restart\n" << run.Client().Log();
  std::cout << "after the restart: " << CX11ClientRun::SavePng("table_settings_restarted.png", dealt) << "\n";
  EXPECT_GT(Count(dealt, kBlue, 12, HeroCardsArea(dealt)), 10) << "the king of diamonds, blue";
}

// The share of the window's pixels in background 12's purple, also under
// the waiting screen's dark veil (its blue well above its green); none of
// the other felts or the table's parts has such a pixel.
double PurpleShare(const platform::gpu::SRgbaImage& picture) {
  if (picture.width <= 0 || picture.height <= 0) return 0;
  int64_t purple = 0;
  for (size_t at = 0; at + 3 < picture.pixels.size(); at += 4) {
    const int32_t r = picture.pixels[at];
    const int32_t g = picture.pixels[at + 1];
    const int32_t b = picture.pixels[at + 2];
    purple += b > g + 20 && r > g + 5 ? 1 : 0;
  }
  return static_cast<double>(purple) / (static_cast<double>(picture.width) * picture.height);
}

// The share of the pixels that differ between two pictures of one window.
double ChangedShare(const platform::gpu::SRgbaImage& a, const platform::gpu::SRgbaImage& b) {
  if (a.width != b.width || a.height != b.height || a.width <= 0 || a.height <= 0) return 1;
  int64_t changed = 0;
  for (size_t at = 0; at + 3 < a.pixels.size(); at += 4) {
    changed +=
        a.pixels[at] != b.pixels[at] || a.pixels[at + 1] != b.pixels[at + 1] || a.pixels[at + 2] != b.pixels[at + 2]
            ? 1
            : 0;
  }
  return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

bool Overlap(const platform::SRect& a, const platform::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Two cash tables open beside the lobby (openbox places them on a screen
// wide enough for all three). Background 2 picked in the first table's
// popup ("only this table", its default) changes that table alone; in the
// lobby's popup the player then ticks "Apply to all open tables" and picks
// background 12: both tables' felts turn purple once it is stored. Started again on the same cache, a
// newly opened table shows it at once.
TEST(TableSettingsX11EndToEndTest, ABackgroundAppliedToAllFromTheLobbyReachesEveryOpenTableAndANewOneAfterARestart) {
  CX11ClientRun run({"--settings"}, {3840, 2160, true});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  // The tables wait for players: nothing but the settings changes their felts.
  run.Client().Double().Control("POST", "cash-table", R"({"hold": true})");
  std::vector<std::unique_ptr<e2etest::CCashTableOpener>> openers;
  openers.push_back(std::make_unique<e2etest::CCashTableOpener>(run, 1));
  openers.push_back(std::make_unique<e2etest::CCashTableOpener>(run, 2));
  std::vector<std::weak_ptr<TTable>> tables;
  std::vector<platform::SRect> frames;
  enum EPhase {
    kOpening,
    kPlaced,
    kTableSettings,
    kTableTab,
    kTablePick,
    kTableFramed,
    kTableClose,
    kOnlyThisTable,
    kSettings,
    kTab,
    kApplyToAll,
    kPick,
    kShown
  };
  e2etest::CTableSettingsOpener tableSettings(run);
  e2etest::CPictureRest rest(run);
  std::vector<platform::gpu::SRgbaImage> onlyThisTable(2);
  EPhase phase = kOpening;
  e2etest::CStepDeadline deadline;
  std::vector<platform::gpu::SRgbaImage> before(2);
  std::vector<platform::gpu::SRgbaImage> after(2);
  platform::SRect lobbyFrame{};
  std::string failure;
  bool applyClicked = false;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const auto next = [&](EPhase to) {
      phase = to;
      deadline.Restart();
      return false;
    };
    const auto fail = [&](const std::string& why) {
      failure = why;
      return true;
    };
    if (deadline.Passed()) {
      std::string felts;
      for (const auto& picture : after) felts += " " + std::to_string(PurpleShare(picture));
      return fail("phase " + std::to_string(phase) + " timed out; stored " + StoredString("tableBackground") + felts);
    }
    if (phase == kOpening) {
      e2etest::CCashTableOpener& opener = *openers[tables.size()];
      if (!opener.Step(lobby)) return false;
      tables.push_back(opener.Table());
      return tables.size() == openers.size() ? next(kPlaced) : false;
    }
    std::vector<std::shared_ptr<TTable>> open;
    for (const auto& table : tables) {
      if (auto locked = table.lock()) open.push_back(locked);
    }
    if (open.size() != tables.size() || lobby == nullptr) return fail("a table or the lobby went");
    libvint::IStage* main = lobby->GetMainStage();
    switch (phase) {
      case kPlaced: {
        // Read once the window manager framed both: it places a window as it frames it.
        std::vector<platform::SRect> placed;
        for (const auto& table : open) {
          libvint::IWindow* window = WindowOf(*table);
          const platform::SRect outer = run.ServerOuter(window);
          const platform::SSize client = run.ServerClientSize(window);
          if (outer.Width() <= client.width && outer.Height() <= client.height) return false;
          placed.push_back(outer);
        }
        frames = placed;
        lobbyFrame = run.ServerOuter(main->GetWindow());
        if (Overlap(frames[0], frames[1]) || Overlap(frames[0], lobbyFrame) || Overlap(frames[1], lobbyFrame))
          return fail("the windows overlap");
        // Each table's picture once it rests, one window at a time.
        const size_t reading = before[0].width == 0 ? 0 : 1;
        if (!rest.Step(WindowOf(*open[reading]))) return false;
        before[reading] = rest.Picture();
        rest.Reset();
        return reading == 1 ? next(kTableSettings) : false;
      }
      case kTableSettings:
        return tableSettings.Step(*open[0]) ? next(kTableTab) : false;
      case kTableTab:
        return run.ClickShownOn(*open[0], kTabs, kBackgroundsTab) ? next(kTablePick) : false;
      case kTablePick:
        // Background 2, the second cell; the page's "only this table" is on.
        return ClickGrid(run, *open[0], kBackgroundsGrid, (140.0f + 68.0f) / 700.0f, 44.0f / 264.0f)
                   ? next(kTableFramed)
                   : false;
      case kTableFramed:
        // The page's answer to the pick, read in each new frame the server shows.
        if (!run.ServerShowsAFrameSince(WindowOf(*open[0]))) return false;
        return BackgroundFramed(run, *open[0], 1) ? next(kTableClose) : false;
      case kTableClose:
        return run.ClickShownOn(*open[0], "tableSettingsTabbedViewButtonClose") ? next(kOnlyThisTable) : false;
      case kOnlyThisTable: {
        // The felt's textures load on a loading thread: read in each new frame of the first table's
        // window the server shows until it changed.
        if (CX11ClientRun::FindShownOn(*open[0], kBackgroundsGrid).object != nullptr ||
            !run.ServerShowsAFrameSince(WindowOf(*open[0])))
          return false;
        for (size_t i = 0; i < open.size(); ++i) onlyThisTable[i] = run.ReadWindow(WindowOf(*open[i]));
        return ChangedShare(before[0], onlyThisTable[0]) < 0.1 ? false : next(kSettings);
      }
      case kSettings:
        return run.ClickShown(main, "lobbyOpenSettingsButton") ? next(kTab) : false;
      case kTab:
        // General, sounds, then the backgrounds.
        if (CX11ClientRun::FindShownObject(main, "lobbySettingsPopupTabCtrl") == nullptr) return false;
        return run.ClickShown(main, "lobbySettingsPopupTabCtrl", 2) ? next(kApplyToAll) : false;
      case kApplyToAll: {
        auto* box = dynamic_cast<libvint::CDisplayObject*>(
            CX11ClientRun::FindShownObject(main, "settingsBackgroundsPageCheckApplyToAll"));
        if (box == nullptr || !CX11ClientRun::LayoutSettled(main, "settingsBackgroundsPageCheckApplyToAll"))
          return false;
        main->GetStageObject().Lock();
        const bool ticked = box->IsSelected();
        main->GetStageObject().Unlock();
        if (ticked) return next(kPick);
        if (!applyClicked)
          applyClicked = e2etest::CObjectRest::ClickAtRest(run, main, "settingsBackgroundsPageCheckApplyToAll");
        return false;
      }
      case kPick: {
        // Background 12, the third of the profile's 1, 2 and 12.
        auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(main, kBackgroundsGrid));
        platform::SPoint point;
        if (list == nullptr || list->GetNumChildren() == 0 || !CX11ClientRun::LayoutSettled(main, kBackgroundsGrid) ||
            !e2etest::CObjectRest::AtRest(main, list) || !GridPicturesLoaded(main, list) ||
            !run.ScreenPointOf(main, kBackgroundsGrid, (280.0f + 68.0f) / 700.0f, 44.0f / 264.0f, point)) {
          return false;
        }
        run.Click(point);
        return next(kShown);
      }
      case kShown: {
        if (StoredString("tableBackground") != "12") return false;
        // Both windows read in each new frame the server shows of the first: the run's wait for a
        // shown frame follows one window at a time.
        if (!run.ServerShowsAFrameSince(WindowOf(*open[0]))) return false;
        bool shown = true;
        for (size_t i = 0; i < open.size(); ++i) {
          libvint::IWindow* window = WindowOf(*open[i]);
          if (window == nullptr) return fail("a table has no window");
          after[i] = run.ReadWindow(window);
          shown = shown && PurpleShare(after[i]) > 0.1;
        }
        return shown || deadline.Passed();
      }
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(tables.size(), 2u) << failure << "\n" << run.Client().Log();
  ASSERT_TRUE(failure.empty()) << failure << "\n" << run.Client().Log();
  std::cout << "background 2 at the first table only: "
            << CX11ClientRun::SavePng("table_background_only_this_0.png", onlyThisTable[0]) << " and "
            << CX11ClientRun::SavePng("table_background_only_this_1.png", onlyThisTable[1]) << "\n";
  EXPECT_GT(ChangedShare(before[0], onlyThisTable[0]), 0.1) << "the first table's felt changed";
  EXPECT_LT(ChangedShare(before[1], onlyThisTable[1]), 0.01) << "the second table kept its felt";
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "the first table" : "the second table");
    std::cout << "before: "
              << CX11ClientRun::SavePng("table_background_all_before_" + std::to_string(i) + ".png", before[i])
              << "\nafter: "
              << CX11ClientRun::SavePng("table_background_all_after_" + std::to_string(i) + ".png", after[i]) << "\n";
    EXPECT_LT(PurpleShare(before[i]), 0.01);
    EXPECT_GT(PurpleShare(after[i]), 0.1) << "background 12's purple felt";
  }

  e2etest::CCashTableOpener opener(run);
  platform::gpu::SRgbaImage restarted;
  run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!opener.Step(lobby)) return opener.Late();
    const auto table = opener.Table();
    libvint::IWindow* window = table ? WindowOf(*table) : nullptr;
    if (window == nullptr || !run.ServerShowsAFrameSince(window)) return table == nullptr;
    restarted = run.ReadWindow(window);
    return PurpleShare(restarted) > 0.1 || opener.Late();
  });
  ASSERT_FALSE(restarted.pixels.empty()) << "no table after the restart\n" << run.Client().Log();
  std::cout << "after the restart: " << CX11ClientRun::SavePng("table_background_restarted.png", restarted) << "\n";
  EXPECT_GT(PurpleShare(restarted), 0.1) << "the stored background on a new table";
}

}  // namespace
