#include "app/settings/settings_tabbed_view_page_media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/settings/settings_page_fixture.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using Media = CSettingsTabbedViewPageMedia;
using settingstest::ToggleDef;

// A 400 x 60 slider of quads: a 20 px thumb on a 400 px track, so that the
// range 0 to 100 moves 3.8 px per unit.
std::string SliderDef(const std::string& name, const std::string& tag, int32_t y) {
  return "{ type: \"framelayout\", layout_width: 400, layout_height: 60, layout_gravity: \"left|top\","
         " layout_marginLeft: 300, layout_marginTop: " +
         std::to_string(y) + ", children: [{ type: \"slider\", name: \"" + name + "\", tag: {" + tag +
         "}, layout_width: 400, layout_height: 60, background_color: 0xFF303030, fill_color: 0xFF2E7D32,"
         " thumb_color: 0xFFFFFFFF,"
         " track: { type: \"quad\", layout_width: \"match_parent\", layout_height: 20, layout_gravity: \"left|top\" },"
         " thumb: { type: \"quad\", layout_width: 20, layout_height: 20, layout_gravity: \"left|top\" } }] }";
}

// The page's rows as a definition would give them: the mode toggles, two
// category toggles (the chips one ends a mode), the blur-avatar row, the
// table-switch and fast-format rows and both volume sliders.
std::string MediaDefinitions() {
  const std::string children =
      ToggleDef("settingsPopupMediaPageToggleMute", "settingId: \"soundsMuted\"", 0, 0) + "," +
      ToggleDef("settingsPopupMediaPageOnlyPlayAlerts", "settingId: \"onlyPlayAlerts\"", 0, 60) + "," +
      ToggleDef("mediaToggleChips", "settingId: \"chipMovementSounds\", disableOnMute: true", 0, 120) + "," +
      ToggleDef("mediaToggleClicks", "settingId: \"buttonClickSounds\"", 0, 180) + "," +
      "{ type: \"framelayout\", name: \"settingsPopupMediaPageContainerBlurAvatar\", visible: false,"
      " layout_width: 100, layout_height: 48, layout_gravity: \"left|top\", layout_marginTop: 240, children: [" +
      ToggleDef("settingsPopupMediaPageToggleBlurAvatar", "settingId: \"blurFoldedAvatars\"", 0, 0) +
      "] }, { type: \"framelayout\", name: \"settingsPopupMediaPageContainerTableSwitch\","
      " layout_width: 100, layout_height: 48, layout_gravity: \"left|top\", layout_marginTop: 300 },"
      " { type: \"framelayout\", name: \"settingsPopupMediaPageContainerLumora\","
      " layout_width: 100, layout_height: 48, layout_gravity: \"left|top\", layout_marginTop: 360 }," +
      SliderDef("settingsPopupMediaPageSliderVolume", "settingId: \"masterVolume\", local: true", 0) + "," +
      SliderDef("settingsPopupMediaPageSliderVolumeWeb", "settingId: \"masterVolumeWeb\"", 100);
  const std::string root =
      "{ type: \"framelayout\", name: \"mediaPageRoot\", layout_width: \"match_parent\", layout_height:"
      " \"match_parent\", tag: { toggleObjs: [\"settingsPopupMediaPageToggleMute\","
      " \"settingsPopupMediaPageOnlyPlayAlerts\", \"mediaToggleChips\", \"mediaToggleClicks\","
      " \"settingsPopupMediaPageToggleBlurAvatar\"], sliderObjs: [\"settingsPopupMediaPageSliderVolume\"] },"
      " children: [" +
      children + "] }";
  return "{ mediaPageLandscape: " + root + ", mediaPagePortrait: " + root + " }";
}

class CSettingsMediaPageTest : public settingstest::CSettingsPageTest {
 protected:
  std::shared_ptr<Media> MakePage() {
    auto page = std::make_shared<Media>();
    CTndVariant creation;
    creation.SetKey("pageContainerDefPrefix", "mediaPage");
    page->SetCreationData(creation);
    page->SetLayoutType(1);
    EXPECT_TRUE(page->Create(m_pages, m_definitions));
    return page;
  }
  // The categories stored as the player left them: all on but the listed ones.
  void StoreCategories(const std::vector<std::string>& off) {
    CTndVariant record;
    for (const char* key : Media::kCategoryKeys) record.SetKey(key, true);
    for (const std::string& key : off) record.SetKey(key.c_str(), false);
    User()->SetValues(record, false);
  }
  // "1" for true, "0" for false, "-" when absent: one character per key.
  std::string Flags(const std::array<const char*, 12>& keys) {
    std::string flags;
    for (const char* key : keys) {
      CTndVariant value;
      flags += !User()->GetValue(key, value) ? '-' : value.ToBool() ? '1' : '0';
    }
    return flags;
  }
  std::string Modes() {
    CTndVariant muted;
    CTndVariant alerts;
    return std::string(User()->GetValue("soundsMuted", muted) && muted.ToBool() ? "muted" : "") +
           (User()->GetValue("onlyPlayAlerts", alerts) && alerts.ToBool() ? "alerts" : "");
  }

  CTndVariant m_definitions = widgettest::Def(MediaDefinitions());
};

// The modes as a table of clicks from a stored start: what the categories,
// their saved copies and the mode keys hold after each click, and that each
// mode switch is one change of the user table.
TEST_F(CSettingsMediaPageTest, MuteAndAlertsOnlySaveSilenceAndRestoreTheCategories) {
  // Category order: clicks, chips, cards, actions, alerts, fast format, in
  // the money, eliminations, challenges, notifications, jackpot, game lab.
  struct SStep {
    const char* click;
    const char* categories;
    const char* saved;
    const char* modes;
    size_t changes;  // the user table's announcements
  };
  struct SCase {
    const char* why;
    std::vector<std::string> off;
    std::vector<SStep> steps;
    bool startMuted = false;
  };
  const std::vector<SCase> cases = {
      {"mute on and off with every category on",
       {},
       {{"settingsPopupMediaPageToggleMute", "000000000000", "111111111111", "muted", 1},
        {"settingsPopupMediaPageToggleMute", "111111111111", "111111111111", "", 2}}},
      {"alerts only, then mute, keeps the first saved copies",
       {"chipMovementSounds"},
       {{"settingsPopupMediaPageOnlyPlayAlerts", "000010000000", "101111111111", "alerts", 1},
        {"settingsPopupMediaPageToggleMute", "000000000000", "101111111111", "muted", 1},
        {"settingsPopupMediaPageToggleMute", "101111111111", "101111111111", "", 2}}},
      {"a category tagged to end the mode ends mute, the others stay off",
       {},
       {{"settingsPopupMediaPageToggleMute", "000000000000", "111111111111", "muted", 1},
        {"mediaToggleChips", "010000000000", "111111111111", "", 2}}},
      {"a category without the tag only writes itself",
       {},
       {{"settingsPopupMediaPageOnlyPlayAlerts", "000010000000", "111111111111", "alerts", 1},
        {"mediaToggleClicks", "100010000000", "111111111111", "alerts", 1}}},
      {"mute off without saved copies switches every category on",
       {"buttonClickSounds", "chipMovementSounds", "alertSounds"},
       {{"settingsPopupMediaPageToggleMute", "111111111111", "------------", "", 2}},
       true},
  };
  for (const SCase& start : cases) {
    SCOPED_TRACE(start.why);
    for (const char* key : Media::kSavedCategoryKeys) User()->RemoveValue(key);
    User()->SetValue("soundsMuted", CTndVariant(start.startMuted));
    User()->SetValue("onlyPlayAlerts", CTndVariant(false));
    StoreCategories(start.off);
    const auto page = MakePage();
    ASSERT_TRUE(page->Show(true));
    for (const SStep& step : start.steps) {
      SCOPED_TRACE(step.click);
      const size_t before = m_harness.poster.Posted().size();
      Click(step.click);
      EXPECT_EQ(Deliver(*page), std::vector<int32_t>{0});
      EXPECT_EQ(Flags(Media::kCategoryKeys), step.categories);
      EXPECT_EQ(Flags(Media::kSavedCategoryKeys), step.saved);
      EXPECT_EQ(Modes(), step.modes);
      EXPECT_EQ(SettingsPostsSince(before).size(), step.changes)
          << "a mode switched on is one merge; switched off, the merge back and the mode's key";
    }
    ASSERT_TRUE(page->Show(false));
    m_pages->RemoveChildren(0, -1);
  }
}

// The volume slider on this system: the local "masterVolume", 0 to 100 in
// steps of 1; a drag stores a whole int64, a stored 35.5 shows as 35 and is
// not written back; the web slider's row is hidden.
TEST_F(CSettingsMediaPageTest, TheVolumeSliderWritesTheLocalMasterVolume) {
  Local()->SetValue("masterVolume", CTndVariant().SetDouble(35.5));
  const size_t start = m_harness.poster.Posted().size();
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  auto* slider = dynamic_cast<tndpokerlib::CSlider*>(m_stage->FindObjectByName("settingsPopupMediaPageSliderVolume"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetMin(), 0);
  EXPECT_EQ(slider->GetMax(), 100);
  EXPECT_EQ(slider->GetStep(), 1);
  EXPECT_EQ(slider->GetValue(), 35);
  Deliver(*page);
  EXPECT_EQ(SettingsPostsSince(start), std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED})
      << "the blur default only: showing the stored volume writes nothing";
  CTndVariant stored;
  ASSERT_TRUE(Local()->GetValue("masterVolume", stored));
  EXPECT_EQ(stored.GetType(), CTndVariant::TYPE_DOUBLE);
  auto* web =
      dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("settingsPopupMediaPageSliderVolumeWeb"));
  ASSERT_NE(web, nullptr);
  EXPECT_FALSE(web->GetParent()->IsVisible()) << "the web slider's row is hidden";

  // The thumb dragged from 35 down to 20, then up to 35 again, as the render thread delivers it.
  m_stage->RequestStageLayout();
  Frame();
  libvint::SRect bounds;
  slider->GetBounds(nullptr, bounds);
  const int32_t y = bounds.top + 10;
  int32_t x = bounds.left + 10 + slider->GetThumbX();
  ASSERT_TRUE(slider->OnTouchBegin(buttontest::Pointer(x, y)));
  while (slider->GetValue() > 20) slider->OnTouchMove(buttontest::Pointer(--x, y));
  while (slider->GetValue() < 35) slider->OnTouchMove(buttontest::Pointer(++x, y));
  slider->OnTouchEnd(buttontest::Pointer(x, y));
  ASSERT_TRUE(Local()->GetValue("masterVolume", stored));
  EXPECT_EQ(stored.GetType(), CTndVariant::TYPE_INT64);
  EXPECT_EQ(stored.ToInt64(), 35);

  // A value stored elsewhere reaches the slider without being written back as a whole number.
  Local()->SetValue("masterVolume", CTndVariant().SetDouble(60.5));
  Deliver(*page);
  EXPECT_EQ(slider->GetValue(), 60);
  ASSERT_TRUE(Local()->GetValue("masterVolume", stored));
  EXPECT_EQ(stored.GetType(), CTndVariant::TYPE_DOUBLE) << "the refresh wrote the slider's 60 back";
  ASSERT_TRUE(slider->OnTouchBegin(buttontest::Pointer(bounds.left + 10 + slider->GetThumbX(), y)));
  x = bounds.left + 10 + slider->GetThumbX();
  while (slider->GetValue() > 35) slider->OnTouchMove(buttontest::Pointer(--x, y));
  slider->OnTouchEnd(buttontest::Pointer(x, y));
  const CTndVariant file = SavedFile("local.dat");
  const auto saved = file.GetMap().find("masterVolume");
  ASSERT_NE(saved, file.GetMap().end());
  EXPECT_EQ(saved->second->GetType(), CTndVariant::TYPE_INT64);
  EXPECT_EQ(saved->second->ToInt64(), 35);
}

// The rows shown by presence, and the blur-avatar default stored once.
TEST_F(CSettingsMediaPageTest, RowsShowByPresenceAndTheBlurDefaultIsStored) {
  const auto row = [&](const char* name) {
    auto* object = m_stage->FindObjectByName(name);
    EXPECT_NE(object, nullptr) << name;
    return object != nullptr && object->IsVisible();
  };
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  EXPECT_TRUE(row("settingsPopupMediaPageContainerBlurAvatar"));
  EXPECT_FALSE(row("settingsPopupMediaPageContainerTableSwitch")) << "no one-window mode here";
  EXPECT_TRUE(row("settingsPopupMediaPageContainerLumora")) << "no configuration: the fast format is on";
  CTndVariant blur;
  ASSERT_TRUE(User()->GetValue("blurFoldedAvatars", blur));
  EXPECT_EQ(blur.GetType(), CTndVariant::TYPE_BOOL);
  EXPECT_FALSE(blur.ToBool());

  ASSERT_TRUE(page->Show(false));
  User()->SetValue("blurFoldedAvatars", CTndVariant(true));
  auto* config =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(), tndpokerlib::kAppConfigTableGuid);
  ASSERT_NE(config, nullptr);
  ASSERT_TRUE(config->Update(R"({"lumoradisabled": true})"));
  ASSERT_TRUE(page->Show(true));
  EXPECT_FALSE(row("settingsPopupMediaPageContainerLumora"));
  ASSERT_TRUE(User()->GetValue("blurFoldedAvatars", blur));
  EXPECT_TRUE(blur.ToBool()) << "a stored choice stays";
}

}  // namespace

namespace {

// What the player hears: the page's clicks and drag reach the real poker
// sounds manager through the settings tables, and the engine's mixer plays
// the asset set's sounds accordingly.
TEST_F(CSettingsMediaPageTest, ThePlayerHearsTheModesAndTheVolumeThePageStores) {
  auto sounds = std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
  sounds->SetUserSettings(User());
  sounds->SetLocalSettings(Local());
  CTndVariant section;
  section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
  section.SetKey("assetPath", AssetFile("media/").c_str());
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
  ASSERT_TRUE(sounds->Init(configuration));
  ASSERT_TRUE(tndpokerlib::testing::WaitUntil(
      [&] { return m_assets->GetSound("alert") != nullptr && m_assets->GetSound("click") != nullptr; }));
  m_postsAlsoTo.push_back(sounds.get());
  const std::vector<int16_t>& alert = m_assets->GetSound("alert")->GetSamples();
  ASSERT_FALSE(alert.empty());
  // The alert heard alone, scaled; the mix of the next 100 ms after playing it.
  const auto alertHeardAt = [&](float scale) {
    const int64_t handle = sounds->PlayTurnAlert();
    if (handle <= 0) return false;
    const std::vector<int16_t> mix = Mix(100);
    sounds->StopSound(handle);
    bool audible = false;
    for (size_t i = 0; i < std::min(mix.size(), alert.size()); ++i) {
      if (mix[i] != static_cast<int16_t>(std::lround(alert[i] * scale))) return false;
      audible = audible || mix[i] != 0;
    }
    return audible;
  };
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  ASSERT_TRUE(alertHeardAt(1.0f));

  Click("settingsPopupMediaPageToggleMute");
  Deliver(*page);
  EXPECT_EQ(sounds->PlayTurnAlert(), -1) << "muted: nothing plays";
  EXPECT_EQ(sounds->PlayClick(), -1);
  EXPECT_TRUE(IsSilent(Mix(100)));

  Click("settingsPopupMediaPageOnlyPlayAlerts");
  Deliver(*page);
  EXPECT_EQ(Modes(), "alerts");
  EXPECT_EQ(sounds->PlayClick(), -1) << "alerts only: the click stays silent";
  EXPECT_TRUE(alertHeardAt(1.0f)) << "and the alert is heard";

  auto* slider = dynamic_cast<tndpokerlib::CSlider*>(m_stage->FindObjectByName("settingsPopupMediaPageSliderVolume"));
  ASSERT_NE(slider, nullptr);
  m_stage->RequestStageLayout();
  Frame();
  libvint::SRect bounds;
  slider->GetBounds(nullptr, bounds);
  int32_t x = bounds.left + 10 + slider->GetThumbX();
  const int32_t y = bounds.top + 10;
  ASSERT_TRUE(slider->OnTouchBegin(buttontest::Pointer(x, y)));
  while (slider->GetValue() < 35) slider->OnTouchMove(buttontest::Pointer(++x, y));
  slider->OnTouchEnd(buttontest::Pointer(x, y));
  ASSERT_EQ(slider->GetValue(), 35) << "the slider starts at 0 without a stored volume";
  Deliver(*page);
  EXPECT_TRUE(alertHeardAt(0.35f)) << "the alert at 35 % of its amplitude";
  sounds->Shutdown();
}

}  // namespace
