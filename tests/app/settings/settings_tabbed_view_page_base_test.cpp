#include "app/settings/settings_tabbed_view_page_base.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/device.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED;
using tndpokerlib::VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED;
using tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED;

// A page of bound toggles in both orientations; "tableOwnToggle" stands for
// a table's own control on the same stage, bound like a setting but not the
// page's.
std::string PageDefinitions() {
  using settingstest::ToggleDef;
  const std::string toggles =
      ToggleDef("toggleLocal", "settingId: \"testLocalSwitch\", local: true", 0, 0) + "," +
      ToggleDef("toggleUser", "settingId: \"testUserSwitch\"", 0, 60) + "," +
      ToggleDef("toggleDefault", "settingId: \"testDefaultSwitch\", defaultValue: true", 0, 120) + "," +
      ToggleDef("toggleText", "settingId: \"testTextSwitch\"", 0, 180) + "," +
      ToggleDef("toggleUnbound", "defaultValue: true", 0, 240);
  const std::string listed =
      "tag: { toggleObjs: [\"toggleLocal\", \"toggleUser\", \"toggleDefault\", \"toggleText\","
      " \"toggleUnbound\", \"toggleNowhere\"] }";
  return "{ testPageLandscape: { type: \"framelayout\", name: \"testPageRootLandscape\", " + listed +
         ", layout_width: \"match_parent\", layout_height: \"match_parent\", children: [" + toggles +
         "] }, testPagePortrait: { type: \"framelayout\", name: \"testPageRootPortrait\", " + listed +
         ", layout_width: \"match_parent\", layout_height: \"match_parent\", children: [" + toggles +
         "] }, emptyPageLandscape: {}, emptyPagePortrait: {} }";
}

CTndVariant CreationData(const char* prefix) {
  CTndVariant data;
  if (prefix != nullptr) data.SetKey("pageContainerDefPrefix", prefix);
  return data;
}

// "bool true", "text 0", or "<absent>": the type matters as much as the value.
std::string Typed(tndpokerlib::ITndCommonDBUserSettingsTable* table, const char* key) {
  CTndVariant value;
  if (table == nullptr || !table->GetValue(key, value)) return "<absent>";
  if (value.GetType() == CTndVariant::TYPE_BOOL) return value.ToBool() ? "bool true" : "bool false";
  if (value.GetType() == CTndVariant::TYPE_STRING) return "text " + std::string(value.ToString().c_str());
  return "other " + std::string(value.ToString().c_str());
}

std::string TypedInFile(const CTndVariant& file, const char* key) {
  const auto& entries = file.GetMap();
  const auto found = entries.find(key);
  if (found == entries.end() || !found->second) return "<absent>";
  const CTndVariant& value = *found->second;
  if (value.GetType() == CTndVariant::TYPE_BOOL) return value.ToBool() ? "bool true" : "bool false";
  return "other " + std::string(value.ToString().c_str());
}

class CSettingsPageBaseTest : public settingstest::CSettingsPageTest {
 protected:
  std::shared_ptr<CSettingsTabbedViewPageBase> MakePage(CSettingsTabbedViewPageBase* made = nullptr) {
    auto page = made != nullptr ? std::shared_ptr<CSettingsTabbedViewPageBase>(made)
                                : std::make_shared<CSettingsTabbedViewPageBase>();
    page->SetCreationData(CreationData("testPage"));
    page->SetLayoutType(1);
    EXPECT_TRUE(page->Create(m_pages, m_definitions));
    return page;
  }
  bool Selected(const char* name) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
    EXPECT_NE(object, nullptr) << name;
    return object != nullptr && object->IsSelected();
  }

  CTndVariant m_definitions = widgettest::Def(PageDefinitions());
};

// Clicks on the rendered toggles write the real tables, which save both
// files after their debounce: the page writes only what its controls bind.
TEST_F(CSettingsPageBaseTest, ClicksOnBoundTogglesWriteTheirTablesAndFiles) {
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  EXPECT_TRUE(Selected("toggleDefault")) << "the default is shown";
  EXPECT_EQ(Typed(User(), "testDefaultSwitch"), "<absent>") << "and never written";
  EXPECT_FALSE(Selected("toggleUnbound")) << "a control without a key keeps its own state, whatever its default";
  ASSERT_EQ(page->GetCurrentSet()->toggleObjects.size(), 5u) << "a listed name the stage lacks is skipped";

  struct SCase {
    const char* toggle;
    const char* table;  // "local", "user" or nullptr when nothing is written
    const char* key;
    const char* stored;
    uint32_t announced;  // 0: nothing
  };
  const SCase cases[] = {
      {"toggleLocal", "local", "testLocalSwitch", "bool true", VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED},
      {"toggleUser", "user", "testUserSwitch", "bool true", VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED},
      {"toggleDefault", "user", "testDefaultSwitch", "bool false", VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED},
      {"toggleUser", "user", "testUserSwitch", "bool false", VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED},
      {"toggleUnbound", nullptr, nullptr, nullptr, 0},
  };
  for (const SCase& click : cases) {
    SCOPED_TRACE(click.toggle);
    const size_t before = m_harness.poster.Posted().size();
    Click(click.toggle);
    EXPECT_EQ(Deliver(*page), std::vector<int32_t>{0}) << "the page's own 110218 is consumed";
    const std::vector<uint32_t> announced = SettingsPostsSince(before);
    if (click.table == nullptr) {
      EXPECT_TRUE(announced.empty());
      continue;
    }
    EXPECT_EQ(announced, std::vector<uint32_t>{click.announced});
    auto* table = std::string(click.table) == "local" ? Local() : User();
    EXPECT_EQ(Typed(table, click.key), click.stored);
  }

  const CTndVariant settings = SavedFile("settings.dat");
  const CTndVariant local = SavedFile("local.dat");
  EXPECT_EQ(TypedInFile(settings, "testUserSwitch"), "bool false");
  EXPECT_EQ(TypedInFile(settings, "testDefaultSwitch"), "bool false");
  EXPECT_EQ(TypedInFile(settings, "testLocalSwitch"), "<absent>");
  EXPECT_EQ(TypedInFile(local, "testLocalSwitch"), "bool true");
}

// A table's own toggle in the same window is no setting of the page, even
// when its tag names a key; a page without a table writes nothing there.
TEST_F(CSettingsPageBaseTest, ForeignTogglesAndMissingTablesWriteNothing) {
  auto own = Place<libvint::CDisplayObject>(
      settingstest::ToggleDef("tableOwnToggle", "settingId: \"testForeignSwitch\"", 600, 500), 600, 500, 100, 48);
  ASSERT_NE(own, nullptr);
  const auto page = MakePage(new CSettingsTabbedViewPageBase(User(), nullptr));
  ASSERT_TRUE(page->Show(true));

  Click("tableOwnToggle");
  EXPECT_EQ(Deliver(*page), std::vector<int32_t>{-1}) << "passed on to the table";
  EXPECT_EQ(Typed(User(), "testForeignSwitch"), "<absent>");

  const size_t before = m_harness.poster.Posted().size();
  Click("toggleLocal");
  EXPECT_EQ(Deliver(*page), std::vector<int32_t>{0});
  EXPECT_TRUE(SettingsPostsSince(before).empty()) << "no local table: nothing stored, nothing announced";
  EXPECT_EQ(Typed(Local(), "testLocalSwitch"), "<absent>");
  EXPECT_EQ(TypedInFile(SavedFile("settings.dat"), "testForeignSwitch"), "<absent>");
}

// Stored texts "0" and "false" read as off; a change announced by the table
// reaches the controls, but only while the page is shown.
TEST_F(CSettingsPageBaseTest, RefreshesReadTextsAsOffAndOnlyWhileShown) {
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  for (const char* off : {"0", "false"}) {
    SCOPED_TRACE(off);
    User()->SetValue("testTextSwitch", CTndVariant(true));
    Deliver(*page);
    ASSERT_TRUE(Selected("toggleText"));
    User()->SetValue("testTextSwitch", CTndVariant(off));
    Deliver(*page);
    EXPECT_FALSE(Selected("toggleText"));
  }

  ASSERT_TRUE(page->Show(false));
  User()->SetValue("testTextSwitch", CTndVariant(true));
  Deliver(*page);
  EXPECT_FALSE(Selected("toggleText")) << "hidden: 108694 is passed on untouched";
  auto* toggle = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("toggleUser"));
  EXPECT_EQ(page->OnMessage(toggle, VRM_TNDPOKERLIB_TOGGLE_CHANGED, CTndVariant(true)), -1);
  EXPECT_EQ(Typed(User(), "testUserSwitch"), "<absent>") << "hidden: 110218 writes nothing";

  ASSERT_TRUE(page->Show(true));
  EXPECT_TRUE(Selected("toggleText")) << "the next show refreshes anyway";
}

// One tree per stage, made from the orientation's layout on first use and
// kept; the page's creation rules.
TEST_F(CSettingsPageBaseTest, BuildsOneTreePerStageAndKeepsIt) {
  auto page = MakePage();
  EXPECT_FALSE(page->Create(m_pages, m_definitions)) << "a second Create fails";
  EXPECT_EQ(page->GetRootObject(), nullptr) << "nothing is built before the first show";
  ASSERT_TRUE(page->Show(true));
  EXPECT_FALSE(page->Show(true)) << "already shown";
  const auto first = page->GetRootObject();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsVisible());

  auto portraitStage = std::make_shared<libvint::CStage>(Window(0).Get());
  portraitStage->SetSize(600, 800);
  portraitStage->Lock();
  AddPagesContainer(*portraitStage);
  page->SetOrientation(2);
  EXPECT_FALSE(first->IsVisible()) << "the old orientation's tree is hidden";
  page->Resize(1, portraitStage.get());
  const auto portrait = page->GetRootObject();
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->GetName(), "testPageRootPortrait");
  EXPECT_EQ(portrait->GetStage(), portraitStage.get());
  EXPECT_TRUE(portrait->IsVisible());

  page->SetOrientation(1);
  page->Resize(2, m_stage.get());
  EXPECT_EQ(page->GetRootObject(), first) << "the first stage's tree is reused";
  EXPECT_EQ(m_pages->GetNumChildren(), 1) << "not built again";
  EXPECT_EQ(first->GetName(),
            libvint::CDevice::GetInstance()->GetOrientation() == 2 ? "testPageRootLandscape" : "testPageRootPortrait")
      << "the first show builds the device's orientation";
  page.reset();
  portraitStage->Unlock();

  struct SCase {
    const char* why;
    const char* prefix;
    bool named;
    bool creates;
  };
  for (const SCase& creation :
       {SCase{"no prefix", nullptr, true, false}, SCase{"empty prefix", "", true, false},
        SCase{"unnamed parent", "testPage", false, false}, SCase{"empty layouts", "emptyPage", true, true}}) {
    SCOPED_TRACE(creation.why);
    auto other = std::make_shared<CSettingsTabbedViewPageBase>();
    other->SetCreationData(CreationData(creation.prefix));
    auto parent = creation.named ? m_pages : Place<libvint::CDisplayObject>("{ type: \"group\" }", 0, 0, 10, 10);
    EXPECT_EQ(other->Create(parent, m_definitions), creation.creates);
    if (!creation.creates) continue;
    EXPECT_TRUE(other->Show(true)) << "an empty layout only sets the shown flag";
    EXPECT_EQ(other->GetRootObject(), nullptr);
    EXPECT_EQ(other->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CTndVariant()), -1);
  }
}

}  // namespace
