#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace {

constexpr const char* kLanguages = "settingsPopupLangTimeZonePageLangListView";
constexpr const char* kZones = "settingsPopupLangTimeZonePageTimeZoneListView";
constexpr const char* kTitle = "lobbySettingsPopupTextPageTitle";
constexpr const char* kCaption = "lobbyOpenSettingsButtonCaption";
constexpr const char* kMenu = "lobbyMainSDIContainerMainMenu";
// The menu's tab of the tournaments, which neither run selects.
constexpr int32_t kTournamentsTab = 2;
// The popup's tabs: general, sounds, backgrounds, language and time zone.
constexpr int32_t kLanguageTab = 3;
// The language list's designed height and its 32 px rows: English, then Dansk.
constexpr float kListHeight = 290.0f;
constexpr float kDanskRowMiddle = 48.0f;

CTndVariant Stored(const char* key) {
  auto* user = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(tndpokerlib::TndGetPokerDataStore(),
                                                                                  tndpokerlib::kUserSettingsTableGuid);
  CTndVariant value;
  if (user != nullptr) user->GetValue(key, value);
  return value;
}

TTndString<char> StoredLanguage() {
  const CTndVariant value = Stored("language");
  return value.GetType() == CTndVariant::TYPE_STRING ? value.GetStringRef() : TTndString<char>();
}

std::string TextOf(libvint::IStage* stage, const char* name) {
  auto* text = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return text != nullptr ? text->GetText().c_str() : "";
}

// The label pixels of a list: light letters on the popup's dark ground.
int32_t Letters(const platform::gpu::SRgbaImage& picture, const platform::SRect& area) {
  int32_t count = 0;
  for (int32_t y = std::max(area.top, 0); y < area.bottom && y < picture.height; ++y) {
    for (int32_t x = std::max(area.left, 0); x < area.right && x < picture.width; ++x) {
      const uint8_t* pixel =
          &picture.pixels[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4];
      if (pixel[0] > 120 && pixel[1] > 120 && pixel[2] > 120) ++count;
    }
  }
  return count;
}

int32_t Changed(const platform::gpu::SRgbaImage& a, const platform::gpu::SRgbaImage& b, const platform::SRect& area) {
  int32_t count = 0;
  for (int32_t y = std::max(area.top, 0); y < area.bottom && y < a.height && y < b.height; ++y) {
    for (int32_t x = std::max(area.left, 0); x < area.right && x < a.width && x < b.width; ++x) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
      if (a.pixels[at] != b.pixels[at] || a.pixels[at + 1] != b.pixels[at + 1] || a.pixels[at + 2] != b.pixels[at + 2])
        ++count;
    }
  }
  return count;
}

// Real clicks in the lobby: the settings popup's language tab lists the
// configuration's languages by name and the zones of the login; a click on
// Dansk stores it and the lobby redraws in Danish at once: the main menu's
// tabs, the bottom bar's caption and the popup's title; started again on the
// same cache, the lobby opens in Danish.
TEST(SettingsLanguageX11EndToEndTest, ALobbyClickOnDanskRedrawsTheLobbyInDanish) {
  CX11ClientRun run({"--settings"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t phase = 0;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage before;
  platform::gpu::SRgbaImage after;
  platform::gpu::SRgbaImage closed;
  platform::SRect languages{};
  platform::SRect zones{};
  platform::SRect title{};
  platform::SRect caption{};
  platform::SRect menu{};
  platform::SRect tournamentsTab{};
  std::string titleText;
  std::string stored;
  std::string captionText;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](int32_t to) {
      phase = to;
      since = frames;
      deadline.Restart();
      return false;
    };
    if (deadline.Passed() && phase > 0) return true;
    if (phase == 0) return run.ClickShown(stage, "lobbyOpenSettingsButton") ? next(1) : false;
    if (phase == 1) {
      if (CX11ClientRun::FindShownObject(stage, "lobbySettingsPopupTabCtrl") == nullptr) return false;
      return run.ClickShown(stage, "lobbySettingsPopupTabCtrl", kLanguageTab) ? next(2) : false;
    }
    if (phase == 2) {
      auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, kLanguages));
      if (list == nullptr || list->GetNumChildren() < 2 || !run.ClientRectOf(stage, kLanguages, languages) ||
          !run.ClientRectOf(stage, kZones, zones) || !run.ClientRectOf(stage, kTitle, title) ||
          !run.ClientRectOf(stage, kCaption, caption) || !run.ClientRectOf(stage, kMenu, menu) ||
          !run.ClientRectOf(stage, kMenu, tournamentsTab, kTournamentsTab) ||
          !run.ServerShowsTheChange(stage->GetWindow())) {
        return false;
      }
      before = run.ReadWindow(stage->GetWindow());
      platform::SPoint point;
      if (!run.ScreenPointOf(stage, kLanguages, 0.3f, kDanskRowMiddle / kListHeight, point)) return false;
      run.Click(point);
      return next(3);
    }
    // The popup dims the whole window: the menu is read once it has closed.
    if (phase == 4) {
      if (CX11ClientRun::FindShownObject(stage, "lobbySettingsPopup") != nullptr) {
        if ((frames - since) % 30 == 29) run.ClickShown(stage, "lobbySettingsPopupButtonClose");
        return false;
      }
      if (!run.ServerShowsTheChange(stage->GetWindow())) return false;
      closed = run.ReadWindow(stage->GetWindow());
      phase = 5;
      return true;
    }
    stored = StoredLanguage().c_str();
    captionText = TextOf(stage, kCaption);
    if (stored != "da_DK" || captionText != "Indstillinger" || !run.ServerShowsTheChange(stage->GetWindow())) {
      return false;
    }
    after = run.ReadWindow(stage->GetWindow());
    titleText = TextOf(stage, kTitle);
    run.ClickShown(stage, "lobbySettingsPopupButtonClose");
    return next(4);
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(phase, 3) << "the language list never filled, phase " << phase << "\n" << run.Client().Log();
  std::cout << "the lobby's language page: " << CX11ClientRun::SavePng("settings_language_lobby.png", before) << "\n";
  // Two rows of names, nine zones with their offsets.
  EXPECT_GT(Letters(before, languages), 150) << "the language list shows no names";
  EXPECT_GT(Letters(before, zones), 1000) << "the zone list shows no labels";
  ASSERT_EQ(phase, 5) << "stored \"" << stored << "\", the caption \"" << captionText << "\"\n" << run.Client().Log();
  std::cout << "after Dansk: " << CX11ClientRun::SavePng("settings_language_lobby_danish.png", after) << "\n";
  EXPECT_EQ(titleText, "Sprog og tidszone");
  EXPECT_GT(Changed(before, after, title), 100) << "the popup's title was not redrawn";
  EXPECT_GT(Changed(before, after, caption), 50) << "the bottom bar's caption was not redrawn";
  EXPECT_GT(Changed(before, after, menu), 200) << "the main menu's tabs were not redrawn";

  // Started again on the same cache: the lobby's first frame is Danish, its
  // menu as the pick left it.
  platform::gpu::SRgbaImage restarted;
  std::string restartedCaption;
  // The guard of the wait against a hang.
  const e2etest::CStepDeadline restartDeadline;
  run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    if (restartDeadline.Passed()) return true;
    if (CX11ClientRun::FindShownObject(stage, kCaption) == nullptr || !CX11ClientRun::LayoutSettled(stage, kMenu) ||
        !run.ServerShowsTheChange(stage->GetWindow())) {
      return false;
    }
    restartedCaption = TextOf(stage, kCaption);
    restarted = run.ReadWindow(stage->GetWindow());
    return true;
  });
  std::cout << "started again: " << CX11ClientRun::SavePng("settings_language_restarted.png", restarted) << "\n";
  EXPECT_EQ(restartedCaption, "Indstillinger");
  // Its caption between the strips the tabs draw above and below it.
  const platform::SRect tabCaption{tournamentsTab.left, tournamentsTab.top + 12, tournamentsTab.right,
                                   tournamentsTab.bottom - 12};
  EXPECT_EQ(Changed(closed, restarted, tabCaption), 0) << "the Danish tab of the first run";
  EXPECT_GT(Changed(before, restarted, tabCaption), 100) << "not the English one";
}

// Real clicks and keys in the lobby: the betting tab's Hold'em cash-game
// pre-flop button opens its value popup, "3,5" and Return typed on the X
// server's keyboard store 3.5 big blinds in that place alone; every other
// value stays the operator's default.
TEST(SettingsBettingX11EndToEndTest, AValueTypedIntoThePreFlopPopupChangesOnlyThatPlace) {
  CX11ClientRun run({"--settings"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  constexpr const char* kButton = "settingsPopupBettingPageCGPreflopButton1";
  constexpr const char* kPopup = "settingsViewPageBettingUserDefinedBetValueSelectorPopup";
  constexpr const char* kEntry = "settingsViewPageBettingUserDefinedBetValueSelectorPopupBetText3";
  constexpr int32_t kBettingTab = 5;
  int32_t phase = 0;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  CTndVariant defaults;
  CTndVariant stored;
  platform::gpu::SRgbaImage picture;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](int32_t to) {
      phase = to;
      since = frames;
      deadline.Restart();
      return false;
    };
    if (deadline.Passed() && phase > 0) return true;
    if (phase == 0) return run.ClickShown(stage, "lobbyOpenSettingsButton") ? next(1) : false;
    if (phase == 1) {
      if (CX11ClientRun::FindShownObject(stage, "lobbySettingsPopupTabCtrl") == nullptr) return false;
      return run.ClickShown(stage, "lobbySettingsPopupTabCtrl", kBettingTab) ? next(2) : false;
    }
    if (phase == 2) {
      if (!CX11ClientRun::LayoutSettled(stage, kButton)) return false;
      return run.ClickShown(stage, kButton) ? next(3) : false;
    }
    if (phase == 3) {
      if (CX11ClientRun::FindShownObject(stage, kPopup) == nullptr || !CX11ClientRun::LayoutSettled(stage, kPopup) ||
          !run.ServerShowsTheChange(stage->GetWindow())) {
        return false;
      }
      picture = run.ReadWindow(stage->GetWindow());
      return run.ClickShown(stage, kEntry) ? next(4) : false;
    }
    if (phase == 4) {
      auto* entry = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, kEntry));
      if (entry == nullptr || !entry->IsFocused()) return false;
      run.Type("3,5");
      run.PressKey("Return");
      return next(5);
    }
    stored = Stored("betButtonsSetup");
    if (stored.GetType() != CTndVariant::TYPE_MAP) return false;
    if (auto* configuration = tndpokerlib::TndGetAppConfigTable())
      configuration->GetValue("betButtonsDefaultSetup", defaults);
    phase = 6;
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(phase, 4) << "the value popup never showed, phase " << phase << "\n" << run.Client().Log();
  std::cout << "the betting page's value popup: " << CX11ClientRun::SavePng("settings_betting_popup.png", picture)
            << "\n";
  ASSERT_GE(phase, 5) << "the entry took no focus\n" << run.Client().Log();
  ASSERT_EQ(phase, 6) << "nothing stored\n" << run.Client().Log();
  ASSERT_EQ(defaults.GetType(), CTndVariant::TYPE_MAP);
  CTndVariant expected = CTndVariant().DeepCopyFrom(defaults);
  CTndVariant* entry = nullptr;
  ASSERT_TRUE(expected.TryGet("cgNL", &entry));
  (*(*entry->GetVectorPtr())[0]->GetVectorPtr())[1] = std::make_shared<CTndVariant>(CTndVariant().SetDouble(3.5));
  EXPECT_TRUE(stored.Equals(expected)) << "only the Hold'em cash-game pre-flop second value changes";
}

}  // namespace
