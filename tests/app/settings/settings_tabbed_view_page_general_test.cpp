#include "app/settings/settings_tabbed_view_page_general.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/settings/settings_tabbed_view.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "platform/folder_picker.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/services/poker_hand_history_export_service.h"
#include "tndpokerlib/services/table_services_context.h"

namespace {

using General = CSettingsTabbedViewPageGeneral;
using platform::dialogs::CFolderPick;
using platform::dialogs::EFolderPickOutcome;
using settingstest::ToggleDef;

// The credential store as the lobby's machine would have it: biometric
// login available or not, by fingerprint (1) or face (2).
class CCredentialStoreDouble : public tndpokerlib::ITndPokerLibService,
                               public tndpokerlib::ITndBiometricCredentialService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool StartBiometricLogin() override { return false; }
  void CancelPendingOperation() override {}
  bool IsAvailable() override { return available; }
  bool HasPendingOperation() override { return false; }
  int32_t GetBiometricKind() override { return kind; }
  bool SaveCredentials(const TTndString<char>&) override { return false; }
  void Decline(int32_t, const CTndVariant&) override {}

  bool available = true;
  int32_t kind = kFingerprint;
};

// Takes what the window delivers after its owner has gone.
class CNoReceiver : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
};

// Only its presence counts for the page.
class CHudPresence : public tndpokerlib::ITndPokerLibService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
};

std::string GeneralRow(const std::string& name, const std::string& children, int32_t y) {
  return "{ type: \"framelayout\", name: \"" + name +
         "\", layout_width: 380, layout_height: 48, layout_gravity: \"left|top\", layout_marginTop: " +
         std::to_string(y) + ", children: [" + children + "] }";
}

// A touchable square that posts 514 when clicked.
std::string GeneralButton(const std::string& name, int32_t x) {
  return "{ type: \"quad\", name: \"" + name +
         "\", touchable: true, color: 0xFF1565C0, layout_width: 40,"
         " layout_height: 40, layout_gravity: \"left|top\", layout_marginLeft: " +
         std::to_string(x) + " }";
}

std::string GeneralText(const std::string& name) {
  return "{ type: \"text\", name: \"" + name +
         "\", font: \"mono\", font_size: 12, layout_width: 200,"
         " layout_height: 20, layout_gravity: \"left|top\", layout_marginLeft: 160 }";
}

// The page's rows as its definition gives them, the side-bar choice in a
// second column.
std::string GeneralDefinitions() {
  std::string sideBar;
  for (int32_t i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    sideBar += std::string(i > 0 ? "," : "") +
               "{ type: \"framelayout\", name: \"settingsPopupGeneralPageSideExtraButtonContainer" + n +
               "\", touchable: true, layout_width: 120, layout_height: 48, layout_gravity: \"left|top\","
               " layout_marginTop: " +
               std::to_string(60 * i) + ", children: [" +
               GeneralButton("settingsPopupGeneralPageRadioButtonExtraButton" + n, 70) + "] }";
  }
  const std::string children =
      GeneralRow("settingsPopupGeneralPageFingerprintContainer",
                 ToggleDef("settingsPopupgeneralPageToggleFingerprint",
                           "settingId: \"usefingerprintauth\", local: true", 0, 0) +
                     "," + GeneralText("settingsPopupGeneralTextFingerprint"),
                 0) +
      "," +
      GeneralRow("settingsPopupgeneralPageToggleStoreHHLocallyContainer",
                 ToggleDef("settingsPopupgeneralPageToggleStoreHHLocally",
                           "settingId: \"settingStoreHHLocally\", local: true", 0, 0),
                 60) +
      "," +
      GeneralRow("settingsPopupGeneralPageSelectHHLocalFolderContainer",
                 GeneralButton("settingsPopupGeneralPageSelectHHLocalFolderButton", 0) + "," +
                     GeneralText("settingsPopupGeneralPageSelectHHLocalFolderTextValue"),
                 120) +
      "," +
      GeneralRow("settingsPopupGeneralPageSelectHHExportsLocalFolderContainer",
                 GeneralButton("settingsPopupGeneralPageSelectHHExportsLocalFolderButton", 0) + "," +
                     GeneralText("settingsPopupGeneralPageSelectHHExportsLocalFolderTextValue"),
                 180) +
      "," + GeneralRow("settingsPopupgeneralPageToggleTilingMode1Container", "", 240) + "," +
      GeneralRow("settingsPopupgeneralPageContainerToggleTableCasinoIcons", "", 300) + "," +
      GeneralRow("settingsPopupgeneralPageContainerToggleShowHUDIconOnTable",
                 ToggleDef("generalToggleHud", "settingId: \"showHUDIconOnTable\"", 0, 0), 360) +
      "," + GeneralRow("settingsPopupgeneralPageHeroDealHoleCardsFaceDownContainer", "", 420) + "," +
      GeneralRow("settingsPopupgeneralPageContainerToggleEnableTridoraExtraFeature", "", 480) + "," +
      "{ type: \"framelayout\", name: \"settingsPopupGeneralPageSideExtraButtonMainContainer\", visible: false,"
      " layout_width: 200, layout_height: 200, layout_gravity: \"left|top\", layout_marginLeft: 500, children: [" +
      sideBar + "] }";
  const std::string root =
      "{ type: \"framelayout\", name: \"generalPageRoot\", layout_width: \"match_parent\", layout_height:"
      " \"match_parent\", tag: { toggleObjs: [\"settingsPopupgeneralPageToggleFingerprint\","
      " \"settingsPopupgeneralPageToggleStoreHHLocally\", \"generalToggleHud\"] }, children: [" +
      children + "] }";
  return "{ generalPageLandscape: " + root + ", generalPagePortrait: " + root + " }";
}

class CSettingsGeneralPageTest : public settingstest::CSettingsPageTest {
 protected:
  void SetUp() override {
    settingstest::CSettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    platform::dialogs::UseFolderPickerForTests(
        [this](platform::WindowId owner, const std::string& start, const std::shared_ptr<CFolderPick>& pick) {
          m_picks.push_back({owner, start, pick});
        });
  }
  void TearDown() override {
    platform::dialogs::UseFolderPickerForTests(nullptr);
    if (m_handHistory) m_handHistory->Shutdown();
    settingstest::CSettingsPageTest::TearDown();
  }

  std::shared_ptr<General> MakePage(int32_t layoutType = 1) {
    auto page = std::make_shared<General>();
    CTndVariant creation;
    creation.SetKey("pageContainerDefPrefix", "generalPage");
    page->SetCreationData(creation);
    page->SetLayoutType(layoutType);
    EXPECT_TRUE(page->Create(m_pages, m_definitions));
    return page;
  }
  std::shared_ptr<CCredentialStoreDouble> AddCredentialStore() {
    auto store = std::make_shared<CCredentialStoreDouble>();
    EXPECT_TRUE(m_container->RegisterService(tndpokerlib::kTndBiometricCredentialServiceGuid, store));
    return store;
  }
  // The client's own hand-history service on the test's data store; it
  // follows the local settings as the page writes them.
  void AddHandHistoryService() {
    tndpokerlib::STndTableServicesContext context;
    context.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(m_store.get()); };
    m_handHistory = std::make_shared<tndpokerlib::CTndPokerHandHistoryExportService>(context);
    ASSERT_TRUE(m_handHistory->Init(CTndVariant()));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kHandHistoryExportServiceGuid, m_handHistory));
    m_postsAlsoTo.push_back(m_handHistory.get());
  }
  tndpokerlib::ITndCommonDBAppConfigTable* Config() {
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(),
                                                                           tndpokerlib::kAppConfigTableGuid);
  }
  libvint::CDisplayObject* Object(const char* name) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  bool Visible(const char* name) {
    libvint::CDisplayObject* object = Object(name);
    return object != nullptr && object->IsVisible();
  }
  bool Selected(const char* name) {
    libvint::CDisplayObject* object = Object(name);
    return object != nullptr && object->IsSelected();
  }
  std::string TextOf(const char* name) {
    auto* field = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName(name));
    return field == nullptr ? "<none>" : std::string(field->GetText().c_str());
  }
  std::string Radios() {
    std::string marks;
    for (int32_t i = 0; i < 3; ++i) {
      marks += Selected(("settingsPopupGeneralPageRadioButtonExtraButton" + std::to_string(i)).c_str()) ? '1' : '0';
    }
    return marks;
  }
  // The states the page asked the lobby for (110238), as its window got them.
  std::vector<bool> BiometricRequests() {
    std::vector<bool> requests;
    for (const auto& message : m_deliveredMessages) {
      if (message.id != tndpokerlib::VRM_TNDPOKERLIB_BIOMETRIC_SETTING_REQUEST) continue;
      EXPECT_EQ(message.sender, &m_stage->GetStageObject()) << "posted through the stage";
      EXPECT_EQ(message.data.GetType(), CTndVariant::TYPE_BOOL);
      requests.push_back(message.data.ToBool());
    }
    return requests;
  }

  struct SPickCall {
    platform::WindowId owner;
    std::string start;
    std::shared_ptr<CFolderPick> pick;
  };
  std::vector<SPickCall> m_picks;
  std::shared_ptr<tndpokerlib::CTndPokerHandHistoryExportService> m_handHistory;
  CTndVariant m_definitions = widgettest::Def(GeneralDefinitions());
};

// The side bar's extra button: the stored choice (else the first) shows
// without a write; a click on a row or on its radio button stores the index
// as an int32, and the next show marks it again.
TEST_F(CSettingsGeneralPageTest, TheSideBarChoiceShowsWithoutWritingAndAClickStoresIt) {
  const size_t start = m_harness.poster.Posted().size();
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  EXPECT_TRUE(Visible("settingsPopupGeneralPageSideExtraButtonMainContainer"));
  EXPECT_EQ(Radios(), "100");
  Deliver(*page);
  EXPECT_TRUE(SettingsPostsSince(start).empty()) << "showing the choice writes nothing";
  CTndVariant stored;
  EXPECT_FALSE(User()->GetValue("tableSideBarExtraButton", stored));

  Click("settingsPopupGeneralPageSideExtraButtonContainer2");
  Deliver(*page);
  EXPECT_EQ(Radios(), "001");
  ASSERT_TRUE(User()->GetValue("tableSideBarExtraButton", stored));
  EXPECT_EQ(stored.GetType(), CTndVariant::TYPE_INT32);
  EXPECT_EQ(stored.ToInt32(), 2);

  ASSERT_TRUE(page->Show(false));
  m_pages->RemoveChildren(0, -1);
  const auto reopened = MakePage();
  ASSERT_TRUE(reopened->Show(true));
  EXPECT_EQ(reopened->GetSideExtraButton(), 2) << "a new popup shows the stored choice";
  Click("settingsPopupGeneralPageRadioButtonExtraButton1");
  Deliver(*reopened);
  EXPECT_EQ(Radios(), "010");
  const CTndVariant file = SavedFile("settings.dat");
  const auto saved = file.GetMap().find("tableSideBarExtraButton");
  ASSERT_NE(saved, file.GetMap().end());
  EXPECT_EQ(saved->second->ToInt32(), 1);
}

// The biometric row, by host and credential store, and the toggle's road:
// switching off only asks (110238 false), the answer (109007) decides;
// switching on asks and stores at once.
TEST_F(CSettingsGeneralPageTest, BiometricLoginGoesThroughTheLobbysConfirmation) {
  // In this order: the store is registered at the first case that has one.
  const struct {
    const char* why;
    int32_t layout;
    bool store;
    bool available;
    int32_t kind;
    bool shown;
    const char* text;
  } rows[] = {
      {"no credential store", 1, false, true, 1, false, ""},
      {"the lobby with a fingerprint reader", 1, true, true, 1, true, "settings.generalPage.biometric.iOS.touchId"},
      {"the lobby with face recognition", 1, true, true, 2, true, "settings.generalPage.biometric.iOS.faceId"},
      {"a table", 0, true, true, 1, false, ""},
      {"no biometrics on the machine", 1, true, false, 1, false, ""},
  };
  std::shared_ptr<CCredentialStoreDouble> store;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    if (row.store && !store) store = AddCredentialStore();
    if (store) {
      store->available = row.available;
      store->kind = row.kind;
    }
    const auto page = MakePage(row.layout);
    ASSERT_TRUE(page->Show(true));
    EXPECT_EQ(Visible("settingsPopupGeneralPageFingerprintContainer"), row.shown);
    auto* text = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName("settingsPopupGeneralTextFingerprint"));
    ASSERT_NE(text, nullptr);
    if (row.shown) {
      EXPECT_EQ(std::string(text->GetLangIdText().c_str()), row.text);
    }
    ASSERT_TRUE(page->Show(false));
    m_pages->RemoveChildren(0, -1);
  }

  store->available = true;
  Local()->SetValue("usefingerprintauth", CTndVariant(1));
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  EXPECT_TRUE(Selected("settingsPopupgeneralPageToggleFingerprint")) << "the stored 1 reads as on";
  Deliver(*page);
  const size_t before = m_harness.poster.Posted().size();

  Click("settingsPopupgeneralPageToggleFingerprint");
  EXPECT_EQ(Deliver(*page), std::vector<int32_t>{0});
  Deliver(*page);
  EXPECT_EQ(BiometricRequests(), std::vector<bool>{false});
  EXPECT_TRUE(Selected("settingsPopupgeneralPageToggleFingerprint")) << "it stays on until the player confirms";
  EXPECT_TRUE(SettingsPostsSince(before).empty()) << "switching off writes nothing";
  CTndVariant stored;
  ASSERT_TRUE(Local()->GetValue("usefingerprintauth", stored));
  EXPECT_EQ(stored.ToInt32(), 1);

  page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_BIOMETRIC_SETTING_CHANGED, CTndVariant(false));
  EXPECT_FALSE(Visible("settingsPopupGeneralPageFingerprintContainer")) << "declined: the row hides";
  Local()->SetValue("usefingerprintauth", CTndVariant(false));
  Deliver(*page);
  page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_BIOMETRIC_SETTING_CHANGED, CTndVariant(true));
  EXPECT_TRUE(Visible("settingsPopupGeneralPageFingerprintContainer")) << "the answer true shows it again";
  EXPECT_FALSE(Selected("settingsPopupgeneralPageToggleFingerprint")) << "with the stored state";

  Click("settingsPopupgeneralPageToggleFingerprint");
  EXPECT_EQ(Deliver(*page), std::vector<int32_t>{0});
  Deliver(*page);
  ASSERT_TRUE(Local()->GetValue("usefingerprintauth", stored));
  EXPECT_EQ(stored.GetType(), CTndVariant::TYPE_BOOL);
  EXPECT_TRUE(stored.ToBool()) << "switching on is stored at once";
  EXPECT_EQ(BiometricRequests(), (std::vector<bool>{false, true}));
}

// The hand-history folder through the folder dialog: it opens at the
// service's folder over the page's window, one at a time; the chosen path is
// stored as the dialog gives it and the row then shows what the service
// follows; an answer after the page hid, a cancel or no dialog store nothing.
TEST_F(CSettingsGeneralPageTest, APickedFolderIsStoredOnlyWhileThePageShows) {
  AddHandHistoryService();
  if (HasFatalFailure()) return;
  Local()->SetValue("settingStoreHHLocally", CTndVariant(true));
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  EXPECT_TRUE(Visible("settingsPopupgeneralPageToggleStoreHHLocallyContainer"));
  EXPECT_TRUE(Visible("settingsPopupGeneralPageSelectHHLocalFolderContainer"));
  const std::string defaultFolder(m_handHistory->GetLocalHHFolder().c_str());
  ASSERT_FALSE(defaultFolder.empty());
  EXPECT_EQ(TextOf("settingsPopupGeneralPageSelectHHLocalFolderTextValue"), defaultFolder);

  Click("settingsPopupGeneralPageSelectHHLocalFolderButton");
  Deliver(*page);
  ASSERT_EQ(m_picks.size(), 1u);
  EXPECT_EQ(m_picks[0].start, defaultFolder);
  EXPECT_EQ(m_picks[0].owner, Window(0).Get()->GetNativeHandle());
  EXPECT_TRUE(page->IsPickingFolder());
  Click("settingsPopupGeneralPageSelectHHLocalFolderButton");
  Deliver(*page);
  EXPECT_EQ(m_picks.size(), 1u) << "one pick at a time";

  const std::string chosen = m_harness.home.Root() + "My Hands";
  std::thread([&] { m_picks[0].pick->Complete({EFolderPickOutcome::kChosen, chosen}); }).join();
  Deliver(*page);
  EXPECT_FALSE(page->IsPickingFolder());
  CTndVariant stored;
  ASSERT_TRUE(Local()->GetValue("exportHHLocalFolder", stored));
  EXPECT_EQ(stored.GetType(), CTndVariant::TYPE_STRING);
  EXPECT_EQ(std::string(stored.GetStringRef().c_str()), chosen) << "as the dialog gave it";
  Deliver(*page);
  EXPECT_EQ(TextOf("settingsPopupGeneralPageSelectHHLocalFolderTextValue"), chosen + "/")
      << "the row shows the folder the service now stores hands in";
  const CTndVariant file = SavedFile("local.dat");
  const auto saved = file.GetMap().find("exportHHLocalFolder");
  ASSERT_NE(saved, file.GetMap().end());
  EXPECT_EQ(std::string(saved->second->ToString().c_str()), chosen);

  // Picks that end without a choice to store.
  const struct {
    const char* why;
    EFolderPickOutcome outcome;
    bool hideFirst;
  } ends[] = {
      {"chosen after the popup hid", EFolderPickOutcome::kChosen, true},
      {"the dialog cancelled", EFolderPickOutcome::kCancelled, false},
      {"no dialog on the machine", EFolderPickOutcome::kUnavailable, false},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.why);
    if (!page->IsShown()) {
      ASSERT_TRUE(page->Show(true));
    }
    const size_t before = m_picks.size();
    Click("settingsPopupGeneralPageSelectHHLocalFolderButton");
    Deliver(*page);
    ASSERT_EQ(m_picks.size(), before + 1);
    if (end.hideFirst) {
      ASSERT_TRUE(page->Show(false));
    }
    m_picks.back().pick->Complete({end.outcome, m_harness.home.Root() + "elsewhere"});
    Deliver(*page);
    EXPECT_FALSE(page->IsPickingFolder()) << "the next click may pick again";
    ASSERT_TRUE(Local()->GetValue("exportHHLocalFolder", stored));
    EXPECT_EQ(std::string(stored.GetStringRef().c_str()), chosen);
  }
}

// Storing hands locally shows the folder row: the toggle writes the local
// key the service reads, and the row follows it.
TEST_F(CSettingsGeneralPageTest, StoringHandsLocallyShowsTheFolderRow) {
  AddHandHistoryService();
  if (HasFatalFailure()) return;
  Local()->SetValue("settingStoreHHLocally", CTndVariant(true));
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  Deliver(*page);
  ASSERT_TRUE(m_handHistory->IsStoringHandsLocally());
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "switched on" : "switched off");
    const size_t before = m_harness.poster.Posted().size();
    Click("settingsPopupgeneralPageToggleStoreHHLocally");
    EXPECT_EQ(Deliver(*page), std::vector<int32_t>{0});
    EXPECT_EQ(SettingsPostsSince(before), std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED});
    CTndVariant stored;
    ASSERT_TRUE(Local()->GetValue("settingStoreHHLocally", stored));
    EXPECT_EQ(stored.GetType(), CTndVariant::TYPE_BOOL);
    EXPECT_EQ(stored.ToBool(), on);
    EXPECT_EQ(m_handHistory->IsStoringHandsLocally(), on) << "the service follows";
    EXPECT_EQ(Visible("settingsPopupGeneralPageSelectHHLocalFolderContainer"), on);
    EXPECT_TRUE(Visible("settingsPopupGeneralPageSelectHHExportsLocalFolderContainer")) << "exports stay";
  }
}

// The rows that depend on a service or on the client configuration.
TEST_F(CSettingsGeneralPageTest, RowsShowWhereTheirServiceOrConfigurationIs) {
  const auto page = MakePage();
  ASSERT_TRUE(page->Show(true));
  EXPECT_FALSE(Visible("settingsPopupgeneralPageToggleStoreHHLocallyContainer")) << "no hand-history service";
  EXPECT_FALSE(Visible("settingsPopupGeneralPageSelectHHLocalFolderContainer"));
  EXPECT_FALSE(Visible("settingsPopupGeneralPageSelectHHExportsLocalFolderContainer"));
  EXPECT_FALSE(Visible("settingsPopupgeneralPageContainerToggleShowHUDIconOnTable")) << "no HUD service";
  EXPECT_TRUE(Visible("settingsPopupgeneralPageToggleTilingMode1Container")) << "several windows: tiling";
  EXPECT_FALSE(Visible("settingsPopupgeneralPageContainerToggleTableCasinoIcons"));
  EXPECT_TRUE(Visible("settingsPopupgeneralPageHeroDealHoleCardsFaceDownContainer"));
  EXPECT_TRUE(Visible("settingsPopupgeneralPageContainerToggleEnableTridoraExtraFeature"));
  ASSERT_TRUE(page->Show(false));
  m_pages->RemoveChildren(0, -1);

  ASSERT_TRUE(Config()->Update(R"({"disableHandHistoryFeeder": true, "dealHeroHandCardsFaceDownDisabled": true,
                                  "disableJPSNGExtra": true})"));
  AddHandHistoryService();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTableHUDServiceGuid, std::make_shared<CHudPresence>()));
  const auto configured = MakePage();
  ASSERT_TRUE(configured->Show(true));
  EXPECT_FALSE(Visible("settingsPopupgeneralPageToggleStoreHHLocallyContainer")) << "the feed is off";
  EXPECT_FALSE(Visible("settingsPopupGeneralPageSelectHHLocalFolderContainer"));
  EXPECT_TRUE(Visible("settingsPopupGeneralPageSelectHHExportsLocalFolderContainer")) << "exports still are on";
  EXPECT_EQ(TextOf("settingsPopupGeneralPageSelectHHExportsLocalFolderTextValue"),
            std::string(m_handHistory->GetExportsLocalFolder().c_str()));
  EXPECT_TRUE(Visible("settingsPopupgeneralPageContainerToggleShowHUDIconOnTable"));
  EXPECT_FALSE(Visible("settingsPopupgeneralPageHeroDealHoleCardsFaceDownContainer"));
  EXPECT_FALSE(Visible("settingsPopupgeneralPageContainerToggleEnableTridoraExtraFeature"));
}

// A popup closed and destroyed while its general page's folder dialog is
// open: the dialog's late answer reaches nothing (run under ASan).
TEST_F(CSettingsGeneralPageTest, APopupDestroyedDuringAPickLeavesTheAnswerNowhereToGo) {
  AddHandHistoryService();
  if (HasFatalFailure()) return;
  Local()->SetValue("settingStoreHHLocally", CTndVariant(true));
  CTndVariant definitions = widgettest::Def(GeneralDefinitions());
  definitions.SetKey("generalPopupConfig", widgettest::Def(R"({
    tabCtrlConfiguration: { prefixDef: "generalTabs", childrenPatterns: [{}, { itemBackground: "0" }] }
    supportedPages: [{ pageType: 1, pageCreationData: { pageContainerDefPrefix: "generalPage" } }] })"));
  definitions.SetKey("generalTabsItemLandscape", widgettest::Def(R"({ type: "framelayout", layout_width: 120,
    layout_height: 40, children: [{ type: "quad", layout_width: "match_parent", layout_height: "match_parent" }] })"));
  definitions.SetKey("generalTabsNavigationItemLandscape",
                     widgettest::Def(R"({ type: "framelayout", layout_width: 30, layout_height: 40 })"));
  auto tree = Creator().CreateFromDefinition(widgettest::Def(R"({
    type: "framelayout", name: "tableSettingsTabbedView", tag: { configurationId: "generalPopupConfig" },
    layout_width: "match_parent", layout_height: "match_parent", children: [
      { type: "framelayout", name: "tableSettingsTabbedViewPagesContainer", layout_width: "match_parent",
        layout_height: "match_parent" } ] })"));
  ASSERT_NE(tree, nullptr);
  m_stage->AddChild(tree);
  auto popup = std::make_shared<CSettingsTabbedView>();
  ASSERT_TRUE(popup->Create(tree, definitions));
  ASSERT_TRUE(popup->Show(true));
  ASSERT_EQ(popup->GetCurrentPageType(), 1);
  Click("settingsPopupGeneralPageSelectHHLocalFolderButton");
  Deliver(*popup);
  ASSERT_EQ(m_picks.size(), 1u);
  // What the dialog's worker holds while the dialog is open.
  const std::shared_ptr<CFolderPick> late = m_picks[0].pick;
  m_picks.clear();

  // The host's tree stays, and the page's tree in it: only the popup goes.
  ASSERT_TRUE(popup->Show(false));
  popup.reset();
  std::thread([late] { late->Complete({EFolderPickOutcome::kChosen, "/late"}); }).join();
  const size_t before = m_deliveredIds.size();
  CNoReceiver nobody;
  Deliver(nobody);
  EXPECT_EQ(std::count(m_deliveredIds.begin() + static_cast<std::ptrdiff_t>(before), m_deliveredIds.end(),
                       GM_TNDPOKER_SETTINGS_FOLDER_PICKED),
            0)
      << "the cancelled pick posts nothing";
  CTndVariant stored;
  EXPECT_FALSE(Local()->GetValue("exportHHLocalFolder", stored));
}

}  // namespace
