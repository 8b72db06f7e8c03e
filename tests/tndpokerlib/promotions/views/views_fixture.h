#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/promotions/views/views_doubles.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/promotions/views/combined_promotions_view.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace viewstest {

using tndpokerlib::CCombinedPromotionsView;

// The view's layout "cpv" on the test stage (a 600 x 40 tab strip along the
// top, header texts and buttons, the banner and the pages container), and
// the record it is created with: its configuration, one tab's definition
// (background quad, icon, attention mark, counter with its background and
// text) and the navigation arrows.
inline const char* kViewDefinitions = R"({
  defCombinedPromoViewConfig: { dataProviderDataPrefix: "cpvTabs", providerLeaderboardsId: "leaderboard",
    defaultBanner: [ { id: "bannerDefault" } ],
    customButtonInHeaderDefaultProperties: [ { alpha: 0.5 }, { alpha: 0.75 } ] },
  cpvTabsLandscapeTabItem: { type: "framelayout", layout_width: 100, layout_height: 40, children: [
    { type: "quad", layout_width: "match_parent", layout_height: "match_parent" },
    { type: "quad", layout_width: 20, layout_height: 20, layout_gravity: "left|center_vertical", layout_marginLeft: 6 },
    { type: "quad", color: [255, 255, 0, 0], layout_width: 8, layout_height: 8, layout_gravity: "right|top" },
    { type: "framelayout", layout_width: 44, layout_height: 20, layout_gravity: "right|bottom", children: [
      { type: "quad", layout_width: "match_parent", layout_height: "match_parent" },
      { type: "text", font: "DejaVuSans", font_size: 14, color: [255, 0, 0, 0], text: "",
        layout_width: "wrap_content", layout_height: "wrap_content", layout_gravity: "center" } ] } ] },
  cpvTabsLandscapeTabNavigationItem: { type: "framelayout", layout_width: 40, layout_height: 40, children: [
    { type: "quad", color: [255, 90, 90, 90], layout_width: 20, layout_height: 20, layout_gravity: "center" } ] },
  cpvTabsLandscapeTabItemRenderData: {
    childrenPatterns: { itemBackground: "0", iconPromo: "1", iconAttention: "2", containerProgress: "3",
                        backgroundProgress: "3/0", textProgress: "3/1", navigationItemImage: "0" },
    normalItemBackgroundColor: 4280295456, selectedItemBackgroundColor: 4278235392,
    normalItemPromoIconColor: 4286611584, selectedItemPromoIconColor: 4294967295,
    nextPageNavigationItemRotation: 180 }
})";

inline const char* kViewLayout = R"({ type: "group", name: "cpv", visible: false, children: [
  { type: "quad", name: "cpvOuterQuad", color: [255, 10, 10, 10], width: 800, height: 600 },
  { type: "promoviewtabctrl", name: "cpvTabCtrl", orientation: "horizontal", tabItemDesignedDimension: 100,
    x: 0, y: 0, width: 600, height: 40 },
  { type: "text", name: "cpvPromotionTitleText", font: "DejaVuSans", font_size: 16, text: "", x: 10, y: 50 },
  { type: "text", name: "cpvPromotionSubTitleText", font: "DejaVuSans", font_size: 12, text: "", x: 10, y: 72 },
  { type: "quad", name: "cpvButtonClose", x: 760, y: 0, width: 40, height: 40 },
  { type: "quad", name: "cpvButtonOptIn", visible: false, x: 600, y: 50, width: 80, height: 30 },
  { type: "quad", name: "cpvContextViewSelector", x: 700, y: 50, width: 40, height: 30 },
  { type: "quad", name: "cpvContextViewIndicator", x: 745, y: 50, width: 10, height: 30 },
  { type: "quad", name: "cpvButtonNextDetailsPage", x: 760, y: 50, width: 40, height: 30 },
  { type: "pageindicator", name: "cpvPageIndicator", x: 300, y: 560, width: 200, height: 20 },
  { type: "button", name: "cpvButtonCustomPromoPage", visible: false, x: 500, y: 50, width: 90, height: 30 },
  { type: "text", name: "cpvExcludedFromPromotionsText", visible: false, font: "DejaVuSans", font_size: 14,
    text: "Excluded", tag: { linkId: "excludedLink" }, x: 10, y: 300 },
  { type: "group", name: "cpvContainerPagesLayout", children: [
    { type: "image", name: "cpvBannerImage", x: 0, y: 100, width: 800, height: 60 },
    { type: "group", name: "cpvPagesContainer", x: 0, y: 160 } ] },
  { type: "quad", name: "cpvPagesDisabledCover", visible: false, width: 10, height: 10 } ] })";

// The engine on a test window, the view's layout on its stage and the hub
// double; pages are the doubles the test registers by item id.
class CViewsTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterScrollAndPageCreators(Creator());
    m_definitions = widgettest::Def(kViewDefinitions);
    m_root = Creator().CreateFromDefinition(widgettest::Def(kViewLayout));
    ASSERT_NE(m_root, nullptr);
    m_stage->AddChild(m_root);
    m_savedCreators = tndpokerlib::TndGetPromotionPageCreators();
    tndpokerlib::TndGetPromotionPageCreators() = {};
  }
  void TearDown() override {
    m_view.reset();
    tndpokerlib::TndGetPromotionPageCreators() = m_savedCreators;
    controlstest::CControlsTest::TearDown();
  }

  // Four items in hub order: a bonus with (3, 0) and the mark, a boost (3, 5)
  // ending first among equals, a mission (0, 0), a bingo with no counter.
  void AddFourItems() {
    m_items.push_back(std::make_unique<CItem>("bonustime", 20, 500));
    m_items.push_back(std::make_unique<CItem>("tridoboost", 10, 900));
    m_items.push_back(std::make_unique<CItem>("missions7", 10, 300));
    m_items.push_back(std::make_unique<CItem>("bingopromo", 5, 800));
    m_items[0]->counter = {3, 0};
    m_items[0]->attention = true;
    m_items[1]->counter = {3, 5};
    m_items[2]->counter = {0, 0};
    m_items[2]->mission = true;
    for (auto& item : m_items) m_hub.items.push_back(item.get());
  }
  CItem& Item(const std::string& id) {
    for (auto& item : m_items) {
      if (item->id == id) return *item;
    }
    ADD_FAILURE() << id;
    return *m_items.front();
  }
  // A page double for each id, made when the view asks.
  void RegisterPages(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
      tndpokerlib::TndGetPromotionPageCreators().byId[id] = [this, id] {
        auto page = std::make_shared<CPageDouble>(id, m_log);
        if (m_onPage) m_onPage(*page);
        m_pages[id] = page;
        return page;
      };
    }
  }
  bool MakeView() {
    m_view = std::make_shared<CCombinedPromotionsView>(&m_hub);
    return m_view->Create(m_root, m_definitions);
  }
  tndpokerlib::CPromoViewTabControl* Tabs() {
    return dynamic_cast<tndpokerlib::CPromoViewTabControl*>(m_stage->FindObjectByName("cpvTabCtrl"));
  }
  // The strip laid out, as a frame does.
  void LayOutTabs() {
    tndpokerlib::CPromoViewTabControl* tabs = Tabs();
    tabs->Measure(widgettest::Exactly(600), widgettest::Exactly(40));
    tabs->Layout(0, 0, 600, 40);
  }
  // The strip's announced selection handed to the view, as the window does.
  int32_t DeliverSelection() {
    int32_t result = -1;
    for (const auto& message : PostedMessages()) {
      if (message.id == 4097) result = m_view->OnMessage(Tabs(), 4097, message.data);
    }
    return result;
  }
  libvint::CDisplayObject* Object(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  std::string TextOf(const char* name) {
    auto* field = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName(name));
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> log;
    log.swap(*m_log);
    return log;
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  CHub m_hub;
  std::vector<std::unique_ptr<CItem>> m_items;
  std::shared_ptr<std::vector<std::string>> m_log = std::make_shared<std::vector<std::string>>();
  std::map<std::string, std::shared_ptr<CPageDouble>> m_pages;
  std::function<void(CPageDouble&)> m_onPage;
  std::shared_ptr<CCombinedPromotionsView> m_view;
  tndpokerlib::STndPromotionPageCreators m_savedCreators;
};

}  // namespace viewstest
