#include "app/settings/settings_tabbed_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/settings_tabbed_view_page_base.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr uint32_t kOpensMedia = 210990;
constexpr int32_t kTableType = 4;

// Tabs of page types 1 (whose page cannot be made without its definition
// prefix), 3 and 8 for everyone; a betting tab (7) kept out of
// the lobby and a language tab (6) kept off tables of type 4; records the
// factory refuses.
std::string PopupDefinitions() {
  return R"({
    settingsPopupConfig: {
      tabCtrlConfiguration: { prefixDef: "settingsTabs", childrenPatterns: [{}, { itemBackground: "0", itemIcon: "1" }],
                              colorItemBackgroundSelected: 0xFFE53212, colorItemBackgroundNormal: 0xFF333333 }
      supportedPages: [
        { pageType: 1, pageTitleLangId: "test.settings.general", icon: "ui/white" },
        { pageType: 3, pageTitleLangId: "test.settings.help" },
        { pageType: 8, pageTitleLangId: "test.settings.media", messagesToShow: ["pages", 210990],
          pageCreationData: { pageContainerDefPrefix: "popupMediaPage" } },
        { pageType: 7, pageTitleLangId: "test.settings.betting", filter: { excludedLayoutTypes: [1] } },
        { pageType: 6, pageTitleLangId: "test.settings.language", filter: { excludedTableTypes: [4] } },
        { pageType: 9, pageTitleLangId: "test.settings.unknown" },
        { pageTitleLangId: "test.settings.typeless" }
      ]
    }
    settingsTabsItemLandscape: { type: "framelayout", layout_width: 120, layout_height: 40, children: [
      { type: "quad", layout_width: "match_parent", layout_height: "match_parent" },
      { type: "image", layout_width: 24, layout_height: 24, layout_gravity: "center" } ] }
    settingsTabsNavigationItemLandscape: { type: "framelayout", layout_width: 30, layout_height: 40, children: [
      { type: "quad", color: 0xFF0000FF, layout_width: "match_parent", layout_height: "match_parent" } ] }
    popupMediaPageLandscape: { type: "framelayout", name: "popupMediaPageRoot", layout_width: "match_parent",
      layout_height: "match_parent", children: [
      { type: "quad", color: 0xFF1565C0, layout_width: 200, layout_height: 200, layout_gravity: "left|top" } ] }
    popupMediaPagePortrait: { type: "framelayout", name: "popupMediaPageRootPortrait" }
  })";
}

// The table's object the popup is made on, with its named parts.
constexpr const char* kPopupTree = R"({
  type: "framelayout", name: "tableSettingsTabbedView", tag: { configurationId: "settingsPopupConfig" },
  visible: false, layout_width: "match_parent", layout_height: "match_parent", children: [
    { type: "quad", name: "tableSettingsTabbedViewOuterQuad", color: 0xC0000000, touchable: true,
      layout_width: "match_parent", layout_height: "match_parent" },
    { type: "framelayout", layout_width: 600, layout_height: 440, layout_gravity: "center",
      layout_background: 0xFF1E1E1E, children: [
      { type: "promoviewtabctrl", name: "tableSettingsTabbedViewTabCtrl", orientation: "horizontal",
        tabItemDesignedDimension: 120, layout_width: 600, layout_height: 40, layout_gravity: "left|top" },
      { type: "text", name: "tableSettingsTabbedViewTextPageTitle", font: "mono", font_size: 16,
        layout_width: 400, layout_height: 24, layout_gravity: "left|top", layout_marginTop: 48 },
      { type: "quad", name: "tableSettingsTabbedViewButtonClose", color: 0xFFE53935, touchable: true,
        layout_width: 30, layout_height: 30, layout_gravity: "right|top", layout_marginTop: 48 },
      { type: "framelayout", name: "tableSettingsTabbedViewPagesContainer", layout_width: "match_parent",
        layout_height: 360, layout_gravity: "left|top", layout_marginTop: 80 } ] } ]
})";

class CSettingsTabbedViewTest : public settingstest::CSettingsPageTest {
 protected:
  void SetUp() override {
    settingstest::CSettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    m_tree = Creator().CreateFromDefinition(widgettest::Def(kPopupTree));
    ASSERT_NE(m_tree, nullptr);
    m_stage->AddChild(m_tree);
    CTndVariant texts;
    for (const char* id : {"general", "help", "media", "betting", "language"}) {
      texts.SetKey((std::string("test.settings.") + id).c_str(), (std::string("Title ") + id).c_str());
    }
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(texts, "");
  }
  // A popup as a host makes it: the lobby (layout 1) or a table (layout 0, its type).
  std::shared_ptr<CSettingsTabbedView> MakePopup(bool atTable, const char* showPage = nullptr) {
    auto popup = std::make_shared<CSettingsTabbedView>();
    popup->SetLayoutType(atTable ? 0 : 1);
    if (atTable) popup->SetTableType(kTableType);
    if (showPage != nullptr) {
      CTndVariant data;
      data.SetKey("showPage", showPage);
      popup->SetCreationData(data);
    }
    EXPECT_TRUE(popup->Create(m_tree, m_definitions));
    return popup;
  }
  std::vector<int32_t> TabTypes(const CSettingsTabbedView& popup) {
    std::vector<int32_t> types;
    for (const auto& entry : popup.GetPageEntries()) types.push_back(entry.pageType);
    return types;
  }
  std::string Title() {
    auto* title = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName("tableSettingsTabbedViewTextPageTitle"));
    return title == nullptr ? "<none>" : std::string(title->GetText().c_str());
  }
  tndpokerlib::CPromoViewTabControl* Tabs() {
    return dynamic_cast<tndpokerlib::CPromoViewTabControl*>(
        m_stage->FindObjectByName("tableSettingsTabbedViewTabCtrl"));
  }
  // A real click on the tab at the position, through the strip's touch handling.
  void ClickTab(int32_t position) {
    m_stage->RequestStageLayout();
    Frame();
    auto tab = Tabs()->GetChildAt(position);
    ASSERT_NE(tab, nullptr);
    libvint::SRect bounds;
    tab->GetBounds(nullptr, bounds);
    ClickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  }
  static bool IsColor(const SPixel& pixel, uint32_t rgb) {
    return pixel.r == ((rgb >> 16) & 0xFF) && pixel.g == ((rgb >> 8) & 0xFF) && pixel.b == (rgb & 0xFF);
  }
  // The pixels of the rectangle that are not of the colour.
  static int32_t Differing(const platform::gpu::SRgbaImage& frame, libvint::SRect area, uint32_t rgb) {
    int32_t count = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) count += IsColor(PixelAt(frame, x, y), rgb) ? 0 : 1;
    }
    return count;
  }
  size_t Delivered(uint32_t id) const {
    return static_cast<size_t>(std::count(m_deliveredIds.begin(), m_deliveredIds.end(), id));
  }

  CTndVariant m_definitions = widgettest::Def(PopupDefinitions());
  std::shared_ptr<libvint::CDisplayObject> m_tree;
};

// Which tabs each host gets, and what selecting them shows.
TEST_F(CSettingsTabbedViewTest, TabsFollowTheHostsFiltersAndSelectPages) {
  const auto lobby = MakePopup(false);
  ASSERT_TRUE(lobby->Show(true));
  EXPECT_EQ(TabTypes(*lobby), (std::vector<int32_t>{1, 3, 8, 6})) << "the lobby ignores the table filter";
  lobby->Show(false);
  EXPECT_TRUE(lobby->GetPageEntries().empty()) << "the tabs exist only while shown";

  const auto table = MakePopup(true);
  ASSERT_TRUE(table->Show(true));
  EXPECT_EQ(TabTypes(*table), (std::vector<int32_t>{1, 3, 8, 7}));
  EXPECT_EQ(table->GetCurrentPageType(), -1) << "the general page cannot be made: no page";
  EXPECT_EQ(Title(), "Title general");
  ASSERT_NE(Tabs(), nullptr);
  EXPECT_EQ(Tabs()->GetDataProvider()->GetCount(), 4);
  m_stage->RequestStageLayout();
  Frame();
  const platform::gpu::SRgbaImage general = Frame();
  Keep(general, "settings_popup_general.png");
  // The 600 x 440 frame sits at (100, 80): tabs of 120 px along its top, the
  // title under them, the pages' area from y 160.
  EXPECT_TRUE(IsColor(PixelAt(general, 105, 85), 0xE53212)) << "the selected first tab";
  EXPECT_TRUE(IsColor(PixelAt(general, 225, 85), 0x333333)) << "a tab not selected";
  EXPECT_TRUE(IsColor(PixelAt(general, 150, 200), 0x1E1E1E)) << "no page yet";
  EXPECT_GT(Differing(general, {100, 128, 500, 152}, 0x1E1E1E), 20) << "the title's letters";

  // A click on the media tab makes and shows its page; the help tab has no page.
  ClickTab(2);
  const std::vector<int32_t> selections = Deliver(*table, libvint::CListView::kMessageItemSelected);
  ASSERT_FALSE(selections.empty());
  EXPECT_EQ(selections.back(), 0) << "consumed";
  EXPECT_EQ(table->GetCurrentPageType(), 8);
  EXPECT_EQ(Title(), "Title media");
  CSettingsTabbedViewPageBase* media = table->GetPage(8);
  ASSERT_NE(media, nullptr);
  EXPECT_TRUE(media->IsShown());
  ASSERT_NE(media->GetRootObject(), nullptr);
  EXPECT_EQ(media->GetRootObject()->GetParent(), m_stage->FindObjectByName("tableSettingsTabbedViewPagesContainer"));
  m_stage->RequestStageLayout();
  Frame();
  const platform::gpu::SRgbaImage shown = Frame();
  Keep(shown, "settings_popup_media.png");
  EXPECT_TRUE(IsColor(PixelAt(shown, 150, 200), 0x1565C0)) << "the media page fills the pages' area";
  EXPECT_TRUE(IsColor(PixelAt(shown, 345, 85), 0xE53212)) << "its tab is the selected one";
  EXPECT_TRUE(IsColor(PixelAt(shown, 105, 85), 0x333333));

  ClickTab(1);
  EXPECT_EQ(Deliver(*table, libvint::CListView::kMessageItemSelected), std::vector<int32_t>{0});
  EXPECT_EQ(table->GetCurrentPageType(), -1);
  EXPECT_FALSE(media->IsShown()) << "the second tab hides the page";
  EXPECT_EQ(Title(), "Title help") << "and sets its title";

  CTndVariant outOfRange;
  outOfRange.SetKey("selection", 4);
  EXPECT_EQ(table->OnMessage(Tabs(), libvint::CListView::kMessageItemSelected, outOfRange), 0)
      << "a selection past the tabs is ignored but consumed";
  EXPECT_EQ(Title(), "Title help");
}

// "showPage" acts once; the remembered page survives hides, and losing the
// connection forgets it and hides the table's popup; ids of "messagesToShow"
// open their page only while shown.
TEST_F(CSettingsTabbedViewTest, OpeningRulesAcrossShowsAndDisconnections) {
  const auto popup = MakePopup(true, "cards");
  ASSERT_TRUE(popup->Show(true));
  EXPECT_EQ(popup->GetCurrentPageType(), -1) << "no cards tab: shown without a page";
  EXPECT_EQ(popup->GetPageEntries().size(), 4u) << "the tabs are there to pick from";
  EXPECT_EQ(popup->OnMessage(nullptr, kOpensMedia, CTndVariant()), -1);
  EXPECT_EQ(popup->GetCurrentPageType(), 8) << "its message opens the media page";
  ASSERT_TRUE(popup->Show(false));

  EXPECT_EQ(popup->OnMessage(nullptr, kOpensMedia, CTndVariant()), -1);
  EXPECT_FALSE(popup->IsShown()) << "hidden: the message changes nothing";
  ASSERT_TRUE(popup->Show(true));
  EXPECT_EQ(popup->GetCurrentPageType(), 8) << "the remembered page; \"showPage\" acted once";

  EXPECT_EQ(popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()), -1);
  EXPECT_FALSE(popup->IsShown()) << "a table's popup hides on a lost connection";
  ASSERT_TRUE(popup->Show(true));
  EXPECT_EQ(popup->GetCurrentPageType(), -1) << "and starts at the first tab again";
  EXPECT_EQ(Title(), "Title general");

  popup->ShowPage(8);
  EXPECT_EQ(popup->GetCurrentPageType(), 8);
  popup->ShowPage(5);
  EXPECT_EQ(popup->GetCurrentPageType(), 8) << "a page type without a tab changes nothing";
}

// The close button and the outer area close it (111265 follows), a tab kept
// over an orientation change, and the shown messages.
TEST_F(CSettingsTabbedViewTest, ClosesByItsOwnControlsAndKeepsTheTabOverAnOrientationChange) {
  const auto popup = MakePopup(true);
  ASSERT_TRUE(popup->Show(true));
  Deliver(*popup);
  EXPECT_EQ(Delivered(tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN), 1u);
  EXPECT_TRUE(m_tree->IsVisible());
  popup->ShowPage(8);
  m_stage->RequestStageLayout();
  Frame();
  ASSERT_EQ(Tabs()->GetSelection(), 2) << "the page opened by code moves the tab";

  popup->SetOrientation(2);
  EXPECT_FALSE(m_tree->IsVisible());
  EXPECT_EQ(Tabs()->GetDataProvider(), nullptr) << "the strip lets go while the orientation changes";
  popup->Resize(2, m_stage.get());
  EXPECT_TRUE(m_tree->IsVisible());
  EXPECT_NE(Tabs()->GetDataProvider(), nullptr);
  m_stage->RequestStageLayout();
  Frame();
  EXPECT_EQ(Tabs()->GetSelection(), 2) << "the saved tab comes back";
  EXPECT_EQ(popup->GetCurrentPageType(), 8);

  for (const char* closer : {"tableSettingsTabbedViewButtonClose", "tableSettingsTabbedViewOuterQuad"}) {
    SCOPED_TRACE(closer);
    if (!popup->IsShown()) {
      ASSERT_TRUE(popup->Show(true));
    }
    const size_t hidden = Delivered(tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN);
    if (std::string(closer).find("Outer") != std::string::npos) {
      ClickAt(5, 5);
    } else {
      Click(closer);
    }
    EXPECT_EQ(Deliver(*popup, 514), std::vector<int32_t>{0});
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(m_tree->IsVisible());
    Deliver(*popup);
    EXPECT_EQ(Delivered(tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN), hidden + 1);
  }
  EXPECT_EQ(Delivered(tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN), 2u);
}

// The lobby can go while its stage still draws: the strip keeps the
// popup's provider, which then has no tabs instead of reading the popup.
TEST_F(CSettingsTabbedViewTest, AStripThatOutlivesItsPopupLaysOutWithoutTabs) {
  auto popup = MakePopup(true);
  ASSERT_TRUE(popup->Show(true));
  m_stage->RequestStageLayout();
  Frame();
  ASSERT_GT(Tabs()->GetNumChildren(), 0);
  const auto provider = Tabs()->GetDataProvider();
  ASSERT_NE(provider, nullptr);
  popup.reset();
  ASSERT_EQ(Tabs()->GetDataProvider(), provider) << "the strip still holds it";
  EXPECT_EQ(provider->GetCount(), 0);
  EXPECT_EQ(provider->GetView(0, true, nullptr), nullptr);
  m_stage->RequestStageLayout();
  Frame();
}

}  // namespace
