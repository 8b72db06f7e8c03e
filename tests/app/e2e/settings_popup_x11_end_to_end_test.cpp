#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/table_settings_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace {

tndpokerlib::ITndCommonDBUserSettingsTable* SettingsTable(const char* guid) {
  return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(tndpokerlib::TndGetPokerDataStore(), guid);
}

bool StoredTrue(const char* key) {
  auto* user = SettingsTable(tndpokerlib::kUserSettingsTableGuid);
  CTndVariant value;
  return user != nullptr && user->GetValue(key, value) && value.ToBool();
}

bool StoredFalse(const char* key) {
  auto* user = SettingsTable(tndpokerlib::kUserSettingsTableGuid);
  CTndVariant value;
  return user != nullptr && user->GetValue(key, value) && !value.ToBool();
}

// The local master volume when a whole number is stored; -1 otherwise.
int64_t StoredVolume() {
  auto* local = SettingsTable(tndpokerlib::kLocalSettingsTableGuid);
  CTndVariant value;
  if (local == nullptr || !local->GetValue("masterVolume", value)) return -1;
  return value.GetType() == CTndVariant::TYPE_INT64 ? value.ToInt64() : -1;
}

// The journal holds the request body as a JSON string: its quotes escaped.
constexpr const char* kMutedInBody = "soundsMuted\\\":true";
constexpr const char* kJackpotExtraOffInBody = "enableTridoraExtraFeature\\\":false";
// The general page's toggle the runs switch: on by its default.
constexpr const char* kJackpotExtraToggle = "settingsPopupGeneralPageToggleJackpotExtra";

// The pixels of the client rectangle that differ between two pictures of one window.
int32_t Changed(const platform::gpu::SRgbaImage& a, const platform::gpu::SRgbaImage& b, const platform::SRect& area) {
  int32_t count = 0;
  for (int32_t y = area.top; y < area.bottom && y < a.height && y < b.height; y += 2) {
    for (int32_t x = area.left; x < area.right && x < a.width && x < b.width; x += 2) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
      count += std::equal(a.pixels.begin() + at, a.pixels.begin() + at + 3, b.pixels.begin() + at) ? 0 : 1;
    }
  }
  return count;
}

bool IsNear(const platform::gpu::SRgbaImage& picture, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return false;
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
  const auto near = [](uint8_t a, uint8_t b) { return a + 6 >= b && b + 6 >= a; };
  return near(picture.pixels[at], r) && near(picture.pixels[at + 1], g) && near(picture.pixels[at + 2], b);
}

// The strip's tab in its selected colour, found where the stage laid it out:
// a table window can get another size than it asked for.
// Unset while the strip's layout is pending and its tabs have no rect yet.
std::optional<bool> SelectedTabShown(CX11ClientRun& run, const platform::gpu::SRgbaImage& picture,
                                     libvint::IStage* stage, const char* strip, int32_t tab) {
  platform::SRect rect{};
  if (!run.ClientRectOf(stage, strip, rect, tab)) return std::nullopt;
  return IsNear(picture, rect.left + 4, rect.top + 4, 0x45, 0x5A, 0x64);
}

std::string PendingChain(libvint::IStage* stage) {
  std::string chain = "pending:";
  stage->GetStageObject().Lock();
  for (libvint::IDisplayObject* node = stage->FindObjectByName("lobbySettingsPopupPagesContainer"); node != nullptr;
       node = node->GetParent()) {
    auto* shape = dynamic_cast<libvint::CDisplayObject*>(node);
    chain += " [" + std::string(node->GetName().c_str()) + (shape && shape->IsLayoutRequested() ? " R" : "") +
             (node->IsVisible() ? "" : " hidden") + "]";
  }
  stage->GetStageObject().Unlock();
  return chain;
}

// Real clicks in the lobby: the bottom bar's settings button opens the
// settings popup on its general page, whose jackpot extra toggle switches;
// the sounds tab shows the sounds page, where the mute toggle and a drag of
// the volume slider write the settings; the toggles reach the operator's
// settings, and a second start on the same cache shows all three as set.
TEST(SettingsPopupX11EndToEndTest, RealClicksOpenTheSettingsAndSwitchTheMuteAndTheVolume) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t phase = 0;
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage general;
  platform::gpu::SRgbaImage picture;
  platform::SRect pages{};
  bool generalTabShown = false;
  bool titleShown = false;
  bool tabShown = false;
  std::string received;
  std::string waiting;
  int64_t volume = -1;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&](int32_t to) {
      phase = to;
      deadline.Restart();
      return false;
    };
    if (phase == 0) {
      if (!run.ClickShown(stage, "lobbyOpenSettingsButton")) return false;
      return next(1);
    }
    if (phase == 1) {
      // The tab strip runs along the frame's top, 96 px above the pages' area.
      platform::SRect title{};
      waiting = stage->FindObjectByName("lobbySettingsPopup") == nullptr                 ? "no popup"
                : CX11ClientRun::FindShownObject(stage, "lobbySettingsPopup") == nullptr ? "the popup is hidden"
                : CX11ClientRun::FindShownObject(stage, kJackpotExtraToggle) == nullptr  ? "no general page"
                : !run.ClientRectOf(stage, "lobbySettingsPopupPagesContainer", pages)    ? PendingChain(stage)
                : !run.ClientRectOf(stage, "lobbySettingsPopupTextPageTitle", title)     ? "no title rect"
                                                                                         : "the server";
      if (CX11ClientRun::FindShownObject(stage, kJackpotExtraToggle) == nullptr ||
          !run.ClientRectOf(stage, "lobbySettingsPopupPagesContainer", pages) ||
          !run.ClientRectOf(stage, "lobbySettingsPopupTextPageTitle", title) ||
          !run.ServerShowsTheChange(stage->GetWindow())) {
        return deadline.Passed();
      }
      general = run.ReadWindow(stage->GetWindow());
      const std::optional<bool> selected = SelectedTabShown(run, general, stage, "lobbySettingsPopupTabCtrl", 0);
      if (!selected) return deadline.Passed();
      generalTabShown = *selected;
      for (int32_t y = title.top; y < title.bottom && !titleShown; ++y) {
        for (int32_t x = title.left; x < title.left + 120 && !titleShown; ++x) {
          titleShown = IsNear(general, x, y, 0xFF, 0xFF, 0xFF);
        }
      }
      if (!run.ClickShown(stage, kJackpotExtraToggle)) return deadline.Passed();
      return next(2);
    }
    if (phase == 2) {
      if (!StoredFalse("enableTridoraExtraFeature")) return deadline.Passed();
      // The sounds tab, second in the strip.
      if (!run.ClickShown(stage, "lobbySettingsPopupTabCtrl", 1)) return deadline.Passed();
      return next(3);
    }
    if (phase == 3) {
      if (CX11ClientRun::FindShownObject(stage, "settingsPopupMediaPageToggleMute") == nullptr ||
          !run.ServerShowsTheChange(stage->GetWindow())) {
        return deadline.Passed();
      }
      picture = run.ReadWindow(stage->GetWindow());
      const std::optional<bool> selected = SelectedTabShown(run, picture, stage, "lobbySettingsPopupTabCtrl", 1);
      if (!selected) return deadline.Passed();
      tabShown = *selected;
      if (!run.ClickShown(stage, "settingsPopupMediaPageToggleMute")) return deadline.Passed();
      return next(4);
    }
    if (phase == 4) {
      if (!StoredTrue("soundsMuted")) return deadline.Passed();
      platform::SPoint from{};
      platform::SPoint to{};
      // The thumb sits at the right end (100 without a stored volume); 35 % of its travel.
      if (!run.ScreenPointOf(stage, "settingsPopupMediaPageSliderVolume", 0.96f, 0.5f, from) ||
          !run.ScreenPointOf(stage, "settingsPopupMediaPageSliderVolume", 0.37f, 0.5f, to)) {
        return deadline.Passed();
      }
      run.Press(from);
      run.MoveTo({(from.x + to.x) / 2, from.y});
      run.MoveTo(to);
      run.Release(to);
      return next(5);
    }
    if (phase == 5) {
      volume = StoredVolume();
      if (volume < 0) return deadline.Passed();
      return next(6);
    }
    // The user settings reach the operator five seconds after the last change.
    received = operatorDouble.Received("kind=http&path=/poker/setsettings", 1, 0);
    if (received.find(kMutedInBody) == std::string::npos ||
        received.find(kJackpotExtraOffInBody) == std::string::npos) {
      return deadline.Passed();
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(phase, 1) << "the settings button was never clicked\n" << run.Client().Log();
  ASSERT_FALSE(general.pixels.empty()) << "the popup never showed: " << waiting << "\n" << run.Client().Log();
  std::cout << "the lobby's settings popup, general page: "
            << CX11ClientRun::SavePng("settings_popup_lobby_general.png", general) << "\n";
  EXPECT_TRUE(generalTabShown) << "the general tab, selected";
  EXPECT_TRUE(titleShown) << "the page title's letters";
  ASSERT_GE(phase, 3) << "phase " << phase << "\n" << run.Client().Log();
  ASSERT_FALSE(picture.pixels.empty()) << "the sounds page never showed\n" << run.Client().Log();
  std::cout << "the lobby's settings popup: " << CX11ClientRun::SavePng("settings_popup_lobby.png", picture) << "\n";
  EXPECT_TRUE(tabShown) << "the sounds tab, selected";
  EXPECT_GT(Changed(general, picture, pages), 500) << "the pages' area shows the other page";
  ASSERT_GE(phase, 6) << "phase " << phase << "\n" << run.Client().Log();
  EXPECT_NE(received.find(kMutedInBody), std::string::npos) << received;
  EXPECT_NE(received.find(kJackpotExtraOffInBody), std::string::npos) << received;
  EXPECT_GT(volume, 20);
  EXPECT_LT(volume, 50) << "about 35 % of the travel";

  // Started again on the same cache, then on a fresh one: the popup shows
  // what was set; without the cache the toggles come from the operator and
  // the volume is the default.
  for (const bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "a fresh cache" : "the same cache");
    if (fresh) {
      const std::filesystem::path home = std::filesystem::path(run.Client().RuntimeFolder()).parent_path();
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        const std::string name = entry.path().filename().string();
        if (name == "settings.dat" || name == "local.dat") files.push_back(entry.path());
      }
      EXPECT_EQ(files.size(), 2u) << "both settings files were written";
      for (const auto& file : files) std::filesystem::remove(file);
    }
    int32_t step = 0;
    bool extraShownOff = false;
    bool muteShown = false;
    int64_t sliderValue = -1;
    const e2etest::CStepDeadline restarted;
    run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
      libvint::IStage* stage = lobby->GetMainStage();
      if (step == 0) {
        step = run.ClickShown(stage, "lobbyOpenSettingsButton") ? 1 : 0;
        return false;
      }
      if (step == 1) {
        auto* extra =
            dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, kJackpotExtraToggle));
        if (extra == nullptr) return restarted.Passed();
        stage->GetStageObject().Lock();
        extraShownOff = !extra->IsSelected();
        stage->GetStageObject().Unlock();
        step = run.ClickShown(stage, "lobbySettingsPopupTabCtrl", 1) ? 2 : 1;
        return false;
      }
      auto* mute = dynamic_cast<libvint::CDisplayObject*>(
          CX11ClientRun::FindShownObject(stage, "settingsPopupMediaPageToggleMute"));
      auto* slider = dynamic_cast<tndpokerlib::CSlider*>(
          CX11ClientRun::FindShownObject(stage, "settingsPopupMediaPageSliderVolume"));
      if (mute == nullptr || slider == nullptr) return restarted.Passed();
      stage->GetStageObject().Lock();
      muteShown = mute->IsSelected();
      sliderValue = slider->GetValue();
      stage->GetStageObject().Unlock();
      return muteShown || restarted.Passed();
    });
    EXPECT_GE(step, 2) << "the popup opened and its sounds tab was clicked";
    EXPECT_TRUE(extraShownOff) << "the jackpot extra shows as switched off";
    EXPECT_TRUE(muteShown) << "the mute shows as set";
    EXPECT_EQ(sliderValue, fresh ? 100 : volume);
  }
}

// At a cash table opened by clicks from the lobby, the main menu's settings
// entry opens the settings popup over the table on its general page; its
// sounds tab shows the sounds page, whose mute switches.
TEST(SettingsPopupX11EndToEndTest, TheCashTablesMenuEntryOpensThePopupOverTheTable) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  // The table waits for its seat: the buy-in the seat brings would open over the settings.
  run.Client().Double().Control("POST", "cash-table", R"({"hold": true})");
  e2etest::CCashTableOpener opener(run);
  e2etest::CTableSettingsOpener settings(run);
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  enum EPhase { kOpening, kMenu, kPopup, kSounds, kMute, kDone };
  EPhase phase = kOpening;
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage picture;
  platform::gpu::SRgbaImage sounds;
  platform::SRect pagesRect{};
  bool tabShown = false;
  bool soundsTabShown = false;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const auto next = [&](EPhase to) {
      phase = to;
      deadline.Restart();
      return false;
    };
    if (phase == kOpening) {
      if (!opener.Step(lobby)) return opener.Late();
      tableModule = opener.Table();
      return next(kMenu);
    }
    const auto table = tableModule.lock();
    if (!table || deadline.Passed()) return true;
    switch (phase) {
      case kMenu:
        return settings.Step(*table) ? next(kPopup) : false;
      case kPopup: {
        const CX11ClientRun::SShown pages = CX11ClientRun::FindShownOn(*table, "tableSettingsTabbedViewPagesContainer");
        platform::SRect rect;
        if (pages.object == nullptr || !run.ClientRectOfObject(pages.stage, pages.object, rect) ||
            !run.ServerShowsTheChange(pages.stage->GetWindow())) {
          return false;
        }
        if (CX11ClientRun::FindShownOn(*table, kJackpotExtraToggle).object == nullptr) return false;
        picture = run.ReadWindow(pages.stage->GetWindow());
        pagesRect = rect;
        const std::optional<bool> selected =
            SelectedTabShown(run, picture, pages.stage, "tableSettingsTabbedViewTabCtrl", 0);
        if (!selected) return false;
        tabShown = *selected;
        // The sounds tab, the second of the 720 px strip's 120 px tabs.
        if (!run.ClickShownOn(*table, "tableSettingsTabbedViewTabCtrl", 0.3f)) return false;
        return next(kSounds);
      }
      case kSounds: {
        const CX11ClientRun::SShown mute = CX11ClientRun::FindShownOn(*table, "settingsPopupMediaPageToggleMute");
        if (mute.object == nullptr || !run.ServerShowsTheChange(mute.stage->GetWindow())) return false;
        sounds = run.ReadWindow(mute.stage->GetWindow());
        const std::optional<bool> selected =
            SelectedTabShown(run, sounds, mute.stage, "tableSettingsTabbedViewTabCtrl", 1);
        if (!selected) return false;
        soundsTabShown = *selected;
        if (!run.ClickShownOn(*table, "settingsPopupMediaPageToggleMute")) return false;
        return next(kMute);
      }
      case kMute:
        if (!StoredTrue("soundsMuted")) return false;
        return next(kDone);
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(picture.pixels.empty()) << "phase " << phase << "\n" << run.Client().Log();
  std::cout << "the cash table's settings popup: "
            << CX11ClientRun::SavePng("settings_popup_table_general.png", picture) << "\n";
  EXPECT_TRUE(tabShown) << "the general tab, selected";
  ASSERT_FALSE(sounds.pixels.empty()) << "phase " << phase << "\n" << run.Client().Log();
  std::cout << "its sounds page: " << CX11ClientRun::SavePng("settings_popup_table.png", sounds) << "\n";
  EXPECT_TRUE(soundsTabShown) << "the sounds tab, selected";
  EXPECT_GT(Changed(picture, sounds, pagesRect), 500) << "the pages' area shows the other page";
  EXPECT_EQ(phase, kDone) << "the mute was not stored\n" << run.Client().Log();
}

// At a cash table the popup's cards tab lists the decks of the family with
// their thumbnails; a click on the four-colour deck loads it for every
// window and stores it, and the grid marks it in the picture the X server
// shows.
TEST(SettingsPopupX11EndToEndTest, TheFourColourDeckPickedAtACashTableIsStoredAndMarked) {
  CX11ClientRun run({"--settings"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  run.Client().Double().Control("POST", "cash-table", R"({"hold": true})");
  e2etest::CCashTableOpener opener(run);
  e2etest::CTableSettingsOpener settings(run);
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  enum EPhase { kOpening, kMenu, kPopup, kCards, kPicked, kDone };
  EPhase phase = kOpening;
  e2etest::CStepDeadline deadline;
  constexpr const char* kDecks = "settingsPopupCardsPageCardDecksListView";
  // The decks' grid, 330 x 190: cells 110 px apart, each a 56 x 64
  // thumbnail over its radio, whose middle is 32 px in and 80 px down.
  constexpr float kCellMiddle = 32.0f / 330.0f;
  constexpr float kCellStep = 110.0f / 330.0f;
  constexpr float kRadio = 80.0f / 190.0f;
  platform::gpu::SRgbaImage before;
  platform::gpu::SRgbaImage after;
  platform::SRect decks{};
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const auto next = [&](EPhase to) {
      phase = to;
      deadline.Restart();
      return false;
    };
    if (phase == kOpening) {
      if (!opener.Step(lobby)) return opener.Late();
      tableModule = opener.Table();
      return next(kMenu);
    }
    const auto table = tableModule.lock();
    if (!table || deadline.Passed()) return true;
    switch (phase) {
      case kMenu:
        return settings.Step(*table) ? next(kPopup) : false;
      case kPopup:
        if (CX11ClientRun::FindShownOn(*table, kJackpotExtraToggle).object == nullptr) return false;
        // The cards tab, the fifth of the strip's six.
        return run.ClickShownOn(*table, "tableSettingsTabbedViewTabCtrl", 4.5f / 6.0f) ? next(kCards) : false;
      case kCards: {
        const CX11ClientRun::SShown grid = CX11ClientRun::FindShownOn(*table, kDecks);
        auto* list = dynamic_cast<libvint::CListView*>(grid.object);
        if (list == nullptr || list->GetNumChildren() == 0 || !CX11ClientRun::LayoutSettled(grid.stage, kDecks) ||
            !run.ClientRectOfObject(grid.stage, grid.object, decks) ||
            !run.ServerShowsTheChange(grid.stage->GetWindow())) {
          return false;
        }
        before = run.ReadWindow(grid.stage->GetWindow());
        platform::SPoint point;
        if (!run.ScreenPointOfObject(grid.stage, grid.object, kCellMiddle + kCellStep, 0.2f, point)) return false;
        run.Click(point);
        return next(kPicked);
      }
      case kPicked: {
        auto* user = SettingsTable(tndpokerlib::kUserSettingsTableGuid);
        CTndVariant deck;
        if (user == nullptr || !user->GetValue("userCardDeckId", deck) || deck.ToString() != "fourcolour") return false;
        const CX11ClientRun::SShown grid = CX11ClientRun::FindShownOn(*table, kDecks);
        if (grid.object == nullptr || !run.ServerShowsTheChange(grid.stage->GetWindow())) return false;
        after = run.ReadWindow(grid.stage->GetWindow());
        // The four-colour deck's radio in the selected green.
        const int32_t x = decks.left + static_cast<int32_t>((kCellMiddle + kCellStep) * decks.Width());
        const int32_t y = decks.top + static_cast<int32_t>(kRadio * decks.Height());
        if (CountNear(after, 0x43, 0xA0, 0x47, 12, {x - 10, y - 10, x + 10, y + 10}) == 0) return false;
        return next(kDone);
      }
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(before.pixels.empty()) << "the decks never showed, phase " << phase << "\n" << run.Client().Log();
  std::cout << "the cash table's cards page: " << CX11ClientRun::SavePng("settings_cards_table.png", before) << "\n";
  const int32_t x0 = decks.left + static_cast<int32_t>(kCellMiddle * decks.Width());
  const int32_t x1 = decks.left + static_cast<int32_t>((kCellMiddle + kCellStep) * decks.Width());
  const int32_t y = decks.top + static_cast<int32_t>(kRadio * decks.Height());
  EXPECT_GT(CountNear(before, 0x43, 0xA0, 0x47, 12, {x0 - 10, y - 10, x0 + 10, y + 10}), 0) << "normal marked";
  EXPECT_EQ(CountNear(before, 0x43, 0xA0, 0x47, 12, {x1 - 10, y - 10, x1 + 10, y + 10}), 0);
  // The thumbnails' kings of diamonds: red in the first, blue in the second.
  const int32_t thumbBottom = decks.top + static_cast<int32_t>(64.0f / 190.0f * decks.Height());
  EXPECT_GT(CountNear(before, 0xC6, 0x28, 0x28, 40, {x0 - 30, decks.top, x0, thumbBottom}), 3) << "red diamonds";
  EXPECT_EQ(CountNear(before, 0x15, 0x65, 0xC0, 40, {x0 - 30, decks.top, x0 + 30, thumbBottom}), 0);
  EXPECT_GT(CountNear(before, 0x15, 0x65, 0xC0, 40, {x1 - 30, decks.top, x1, thumbBottom}), 3) << "blue diamonds";
  ASSERT_EQ(phase, kDone) << "the four-colour deck was not stored or marked\n" << run.Client().Log();
  std::cout << "after the pick: " << CX11ClientRun::SavePng("settings_cards_table_fourcolour.png", after) << "\n";
  EXPECT_EQ(CountNear(after, 0x43, 0xA0, 0x47, 12, {x0 - 10, y - 10, x0 + 10, y + 10}), 0) << "normal unmarked";
}

}  // namespace
