#include "app/settings/talmir_lobby_settings_tabbed_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_sdi_container_child_views.h"
#include "app/settings/register_settings_views.h"
#include "app/settings/settings_tabbed_view_page_base.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/text_field.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

// The lobby's settings view on the asset set's lobby definition, under an
// object named like the container's page area, as the container makes it.
class CLobbySettingsViewTest : public settingstest::CSettingsPageTest {
 protected:
  void SetUp() override {
    settingstest::CSettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", m_definitions,
                                                 {{"fonts", "fonts"}, {"textures", "textures"}}));
    ASSERT_TRUE(libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->LoadFile(
        AssetFile("lobby/language/en_US.txt").c_str(), "en_US", true));
    m_pageView = Creator().CreateFromDefinition(
        widgettest::Def("{ type: \"framelayout\", name: \"lobbyMainSDIContainerPageView\","
                        " layout_width: \"match_parent\", layout_height: \"match_parent\" }"));
    m_stage->AddChild(m_pageView);
  }
  // The type-12 entry's creation data, as the definition gives it.
  CTndVariant EntryCreationData() {
    for (const TndVariantPtr& entry :
         m_definitions.GetMap().at("lobbySDIContainerConfiguration")->GetMap().at("supportedViews")->GetVector()) {
      if (entry->GetMap().at("viewType")->ToInt32() == 12) return *entry->GetMap().at("viewCreationData");
    }
    ADD_FAILURE() << "no entry of type 12";
    return CTndVariant();
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_pageView;
};

// The registered type-12 view builds the asset set's popup in the page area
// and shows its first page, the general one; a click on the media tab shows
// the media page; the player's close asks the container with 210319, a lost
// connection leaves it open.
TEST_F(CLobbySettingsViewTest, TheLobbysViewBuildsTheAssetSetsPopupAndClosesThroughTheContainer) {
  CLobbySDIContainerChildViews views;
  RegisterSettingsViews(views);
  const auto made = views.Make(CLobbySDIContainerChildViews::kSettingsViewType);
  auto view = std::dynamic_pointer_cast<CTalmirLobbySettingsTabbedView>(made);
  ASSERT_NE(view, nullptr);
  view->SetViewCreationData(EntryCreationData());
  ASSERT_TRUE(view->Create(m_pageView, m_definitions));
  EXPECT_FALSE(view->Create(m_pageView, m_definitions)) << "created once";
  view->SetViewShowData(CTndVariant());
  ASSERT_TRUE(view->Show(true));
  auto root = view->GetRootObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "lobbySettingsPopup");
  EXPECT_EQ(root->GetParent(), &m_stage->GetStageObject()) << "over the whole window";
  EXPECT_EQ(view->GetCurrentPageType(), 1);
  auto* title = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName("lobbySettingsPopupTextPageTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(title->GetText().c_str()), "General");

  m_stage->RequestStageLayout();
  Frame();
  const platform::gpu::SRgbaImage general = Frame();
  Keep(general, "settings_lobby_general_page.png");
  // The 720 x 430 frame is centred on the 800 x 600 stage: (40, 85); its
  // tabs are 144 px wide, its pages' area starts 96 px below its top.
  EXPECT_EQ(PixelAt(general, 44, 89), (SPixel{0x45, 0x5A, 0x64, 0xFF})) << "the general tab, selected";
  EXPECT_EQ(PixelAt(general, 188, 89), (SPixel{0x2B, 0x2B, 0x2B, 0xFF})) << "the media tab, not selected";
  EXPECT_FALSE(m_stage->FindObjectByName("settingsPopupGeneralPageFingerprintContainer")->IsVisible())
      << "no biometrics on this machine";
  Click("settingsPopupGeneralPageToggleJackpotExtra");
  Deliver(*made);
  CTndVariant extra;
  ASSERT_TRUE(User()->GetValue("enableTridoraExtraFeature", extra));
  EXPECT_EQ(extra.GetType(), CTndVariant::TYPE_BOOL);
  EXPECT_FALSE(extra.ToBool()) << "shown on by its default, switched off by the click";
  // A click on the second choice's label, taken by its radio button.
  libvint::SRect choice;
  m_stage->FindObjectByName("settingsPopupGeneralPageRadioButtonExtraButton1")->GetBounds(nullptr, choice);
  ClickAt(choice.left + 60, (choice.top + choice.bottom) / 2);
  Deliver(*made);
  EXPECT_TRUE(dynamic_cast<libvint::CDisplayObject*>(
                  m_stage->FindObjectByName("settingsPopupGeneralPageRadioButtonExtraButton1"))
                  ->IsSelected());
  CTndVariant sideBar;
  ASSERT_TRUE(User()->GetValue("tableSideBarExtraButton", sideBar));
  EXPECT_EQ(sideBar.ToInt32(), 1);

  auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(m_stage->FindObjectByName("lobbySettingsPopupTabCtrl"));
  ASSERT_NE(tabs, nullptr);
  m_stage->RequestStageLayout();
  Frame();
  const auto mediaTab = tabs->GetChildAt(1);
  ASSERT_NE(mediaTab, nullptr);
  libvint::SRect tab;
  mediaTab->GetBounds(nullptr, tab);
  ClickAt((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  Deliver(*made);
  EXPECT_EQ(view->GetCurrentPageType(), 8);
  EXPECT_EQ(std::string(title->GetText().c_str()), "Sounds");
  auto* slider = dynamic_cast<tndpokerlib::CSlider*>(m_stage->FindObjectByName("settingsPopupMediaPageSliderVolume"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetMax(), 100);

  m_stage->RequestStageLayout();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  Frame();
  EXPECT_FALSE(m_stage->IsLayoutRequested()) << "the shown popup lets the stage's layout settle";
  Keep(frame, "settings_lobby_media_page.png");
  EXPECT_EQ(PixelAt(frame, 188, 89), (SPixel{0x45, 0x5A, 0x64, 0xFF})) << "the media tab, selected";
  EXPECT_EQ(PixelAt(frame, 44, 89), (SPixel{0x2B, 0x2B, 0x2B, 0xFF}));
  const SPixel page = PixelAt(frame, 400, 500);
  EXPECT_EQ(page, (SPixel{0x1E, 0x1E, 0x1E, 0xFF})) << "the frame's ground under the page";
  int32_t changed = 0;
  for (int32_t y = 181; y < 515; y += 2) {
    for (int32_t x = 40; x < 760; x += 2) changed += PixelAt(frame, x, y) == PixelAt(general, x, y) ? 0 : 1;
  }
  EXPECT_GT(changed, 500) << "the page area shows the other page";

  Click("settingsPopupMediaPageToggleMute");
  Deliver(*made);
  CTndVariant muted;
  ASSERT_TRUE(User()->GetValue("soundsMuted", muted));
  EXPECT_TRUE(muted.ToBool()) << "the asset set's mute toggle";

  EXPECT_EQ(view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()), -1);
  EXPECT_TRUE(view->IsShown()) << "the lobby's view stays open on a lost connection";
  Click("lobbySettingsPopupButtonClose");
  EXPECT_EQ(Deliver(*made, 514), std::vector<int32_t>{0});
  Deliver(*made);
  EXPECT_EQ(std::count(m_deliveredIds.begin(), m_deliveredIds.end(), GM_TNDPOKER_SETTINGS_VIEW_CLOSE), 1)
      << "the container is asked to close it";
  EXPECT_TRUE(view->IsShown()) << "and closes it itself";
}

// In a small window the container's page area is shorter than the popup and
// the bottom bar is drawn after it. The popup lies in front of the bar, so
// its lowest rows show.
TEST_F(CLobbySettingsViewTest, InASmallWindowThePopupLiesInFrontOfTheBottomBar) {
  m_pageView->RemoveFromParent();
  m_pageView = Creator().CreateFromDefinition(widgettest::Def(
      "{ type: \"framelayout\", name: \"lobbyMainSDIContainerPageView\", layout_width: \"match_parent\","
      " layout_height: 240, layout_gravity: \"left|top\", layout_marginTop: 200 }"));
  m_stage->AddChild(m_pageView);
  m_stage->AddChild(Creator().CreateFromDefinition(
      widgettest::Def("{ type: \"quad\", name: \"lobbyBottomBarBackground\", color: 0xFFC00000,"
                      " layout_width: \"match_parent\", layout_height: 160, layout_gravity: \"left|bottom\" }")));
  CLobbySDIContainerChildViews views;
  RegisterSettingsViews(views);
  auto view = std::dynamic_pointer_cast<CTalmirLobbySettingsTabbedView>(
      views.Make(CLobbySDIContainerChildViews::kSettingsViewType));
  ASSERT_NE(view, nullptr);
  view->SetViewCreationData(EntryCreationData());
  ASSERT_TRUE(view->Create(m_pageView, m_definitions));
  view->SetViewShowData(CTndVariant());
  ASSERT_TRUE(view->Show(true));
  m_stage->RequestStageLayout();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "settings_lobby_small_window.png");
  // The 720 x 430 frame on the 800 x 600 stage reaches 515; the bar starts at 440.
  EXPECT_EQ(PixelAt(frame, 400, 500), (SPixel{0x1E, 0x1E, 0x1E, 0xFF})) << "the frame's ground, not the bar";
  EXPECT_EQ(PixelAt(frame, 44, 89), (SPixel{0x45, 0x5A, 0x64, 0xFF})) << "the tabs above the page area";
}

}  // namespace
