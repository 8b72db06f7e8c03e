#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/display/image.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace tndpokerlib {
namespace {

using viewstest::CPageDouble;

class CCombinedViewTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    AddFourItems();
    RegisterPages({"bingopromo", "bonustime", "tridoboost"});
    TndGetPromotionPageCreators().missions = [this] {
      auto page = std::make_shared<CPageDouble>("missions", m_log);
      m_pages["missions"] = page;
      return page;
    };
  }
  // Created and shown, the first tab's page selected.
  void Open() {
    ASSERT_TRUE(MakeView());
    ASSERT_TRUE(m_view->Show(true));
    LayOutTabs();
    ASSERT_EQ(DeliverSelection(), 0);
  }
  int32_t Select(int32_t index) {
    CTndVariant data;
    data.SetKey("selection", index);
    return m_view->OnMessage(Tabs(), 4097, data);
  }
  libvint::IDisplayObject* StageSender() { return &m_stage->GetStageObject(); }
};

// The tabs in order with their counters, and the selected tab drawn in its
// colours: background and icon read back from the frame.
TEST_F(CCombinedViewTest, ShowsTabsInOrderAndTheSelectedTabsColours) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(TextOf("cpvPromotionTitleText"), "Title");
  ASSERT_NE(m_view->GetCurrentPage(), nullptr);
  EXPECT_EQ(m_view->GetCurrentItemId(), "bingopromo");
  LayOutTabs();
  const auto frame = Frame();
  Keep(frame, "promotions_view_tabs.png");
  const auto near = [](const SPixel& pixel, uint8_t r, uint8_t g, uint8_t b) {
    return std::abs(pixel.r - r) < 8 && std::abs(pixel.g - g) < 8 && std::abs(pixel.b - b) < 8;
  };
  EXPECT_TRUE(near(PixelAt(frame, 40, 6), 0x00, 0xB1, 0x00)) << "selected background";
  EXPECT_TRUE(near(PixelAt(frame, 140, 6), 0x20, 0x20, 0x20)) << "normal background";
  EXPECT_TRUE(near(PixelAt(frame, 16, 20), 0xFF, 0xFF, 0xFF)) << "selected icon";
  EXPECT_TRUE(near(PixelAt(frame, 116, 20), 0x80, 0x80, 0x80)) << "normal icon";
  EXPECT_TRUE(near(PixelAt(frame, 396, 3), 0xFF, 0x00, 0x00)) << "the bonus tab's attention mark";
  EXPECT_FALSE(near(PixelAt(frame, 96, 3), 0xFF, 0x00, 0x00)) << "no mark on the bingo tab";
}

// The open, close and exclusion rows, shown or hidden, with or without a sender.
TEST_F(CCombinedViewTest, MessageRows) {
  struct SRow {
    const char* name;
    bool shownBefore;
    bool withSender;
    uint32_t id;
    const char* data;
    bool shownAfter;
    int32_t selection;  // -2: not checked
  };
  const SRow rows[] = {
      {"item while hidden", false, false, VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM, R"({showProviderItem: "tridoboost"})",
       true, 2},
      {"item with a sender", false, true, VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM, R"({showProviderItem: "bonustime"})",
       true, 3},
      {"item while shown moves the tab", true, false, VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM,
       R"({showProviderItem: "missions7"})", true, 1},
      {"empty item", false, false, VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM, R"({showProviderItem: ""})", false, -2},
      {"unknown item", false, false, VRM_TNDPOKERLIB_SHOW_PROMOTION_ITEM, R"({showProviderItem: "x"})", true, 0},
      {"leaderboards", false, false, VRM_TNDPOKERLIB_PROMOTIONS_LEADERBOARDS_SELECT, "{}", true, 0},
      {"first mission", false, false, VRM_TNDPOKERLIB_PROMOTIONS_FIRST_MISSION_SELECT_2, "{}", true, 1},
      {"close without sender", true, false, VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS, "{}", false, -2},
      {"close with sender", true, true, VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS, "{}", true, -2},
      {"close while hidden", false, false, VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS, "{}", false, -2},
      {"disconnected", true, false, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, "{}", false, -2},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    m_view.reset();
    if (row.shownBefore) {
      ASSERT_NO_FATAL_FAILURE(Open());
    } else {
      ASSERT_TRUE(MakeView());
    }
    m_view->OnMessage(row.withSender ? StageSender() : nullptr, row.id, widgettest::Def(row.data));
    EXPECT_EQ(m_view->IsShown(), row.shownAfter);
    LayOutTabs();
    if (row.selection != -2) {
      EXPECT_EQ(Tabs()->GetSelection(), row.selection);
    }
    if (row.id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
      EXPECT_EQ(m_view->GetCurrentItemId(), "");
    }
    if (m_view->IsShown()) m_view->Show(false);
    PostedMessages();
  }
}

// State 2 (bonuses opted out) hides the pages and the tabs behind the
// excluded text; leaving it brings the tabs back on the current item.
TEST_F(CCombinedViewTest, ExclusionInAndOut) {
  ASSERT_NO_FATAL_FAILURE(Open());
  m_hub.optInState = kPromotionNewBonusesBlocked;
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_FALSE(m_view->IsExcluded()) << "state 3 does not exclude";
  m_hub.optInState = kPromotionOptedOutOfBonuses;
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_TRUE(m_view->IsExcluded());
  EXPECT_TRUE(Object("cpvExcludedFromPromotionsText")->IsVisible());
  EXPECT_FALSE(Object("cpvContainerPagesLayout")->IsVisible());
  EXPECT_EQ(Tabs()->GetDataProvider(), nullptr);
  m_hub.optInState = 0;
  m_view->SetCurrentItemId("tridoboost");
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_FALSE(Object("cpvExcludedFromPromotionsText")->IsVisible());
  EXPECT_TRUE(Object("cpvContainerPagesLayout")->IsVisible());
  ASSERT_NE(Tabs()->GetDataProvider(), nullptr);
  LayOutTabs();
  EXPECT_EQ(Tabs()->GetSelection(), 2);
}

// Messages go to the cached pages in id order, each missions page once,
// until one consumes it; a hidden view still offers them.
TEST_F(CCombinedViewTest, DeliversToCachedPagesInOrderUntilOneConsumes) {
  ASSERT_NO_FATAL_FAILURE(Open());
  for (int32_t i = 1; i < 4; ++i) ASSERT_EQ(Select(i), 0);
  m_items.push_back(std::make_unique<viewstest::CItem>("missions8", 10, 400));
  m_view->CreatePage(m_items.back().get(), &m_definitions);
  m_pages["bonustime"]->consumes[4242] = true;
  TakeLog();
  EXPECT_EQ(m_view->OnMessage(nullptr, 4242, CTndVariant()), 0);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"bingopromo:msg 4242", "bonustime:msg 4242"}));
  m_view->Show(false);
  TakeLog();
  EXPECT_EQ(m_view->OnMessage(StageSender(), 4243, CTndVariant()), -1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"bingopromo:msg 4243 s", "bonustime:msg 4243 s", "missions:msg 4243 s",
                                                 "tridoboost:msg 4243 s"}));
}

// The missions items share one page: made and created once, told each
// orientation change once; a page whose Create failed is dropped, and the
// next missions item makes it again.
TEST_F(CCombinedViewTest, MissionsItemsShareOnePageCreatedOnce) {
  ASSERT_NO_FATAL_FAILURE(Open());
  int made = 0;
  bool createFails = true;
  TndGetPromotionPageCreators().missions = [&] {
    ++made;
    auto page = std::make_shared<CPageDouble>("missions", m_log);
    page->createSucceeds = !createFails;
    return page;
  };
  m_items.push_back(std::make_unique<viewstest::CItem>("missions8", 10, 400));
  IPromotionProviderItem* eight = m_items.back().get();
  m_items.push_back(std::make_unique<viewstest::CItem>("missions9", 10, 450));
  IPromotionProviderItem* nine = m_items.back().get();
  IPromotionProviderItem* seven = &Item("missions7");
  EXPECT_EQ(m_view->CreatePage(seven, &m_definitions), nullptr) << "its Create failed";
  createFails = false;
  const std::shared_ptr<IPromotionPagesView> shared = m_view->CreatePage(eight, &m_definitions);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(m_view->CreatePage(seven, &m_definitions), shared);
  EXPECT_EQ(m_view->CreatePage(nine, &m_definitions), shared);
  EXPECT_EQ(made, 2) << "the failed page, then the shared one";
  const auto count = [](const std::vector<std::string>& log, const std::string& call) {
    return std::count(log.begin(), log.end(), call);
  };
  EXPECT_EQ(count(TakeLog(), "missions:create"), 2);
  m_view->SetOrientation(2, 0);
  m_view->Resize(2, m_stage.get());
  const std::vector<std::string> log = TakeLog();
  EXPECT_EQ(count(log, "missions:orientation 2"), 1);
  EXPECT_EQ(count(log, "missions:resize 2"), 1);
}

// The next selected page gets the queued messages after its Show, whatever
// it answers; at most 16 are kept; hiding drops them.
TEST_F(CCombinedViewTest, PendingMessagesGoToTheNextSelectedPage) {
  ASSERT_NO_FATAL_FAILURE(Open());
  for (uint32_t i = 0; i < 20; ++i) m_view->QueuePendingMessage(nullptr, 5000 + i, CTndVariant());
  EXPECT_EQ(m_view->GetPendingMessageCount(), CCombinedPromotionsView::kMaxPendingMessages);
  TakeLog();
  ASSERT_EQ(Select(2), 0);
  const std::vector<std::string> log = TakeLog();
  ASSERT_GE(log.size(), 19u);
  EXPECT_EQ(log[0], "tridoboost:create");
  EXPECT_EQ(log[1], "tridoboost:select");
  EXPECT_EQ(log[2], "tridoboost:show");
  EXPECT_EQ(log[3], "tridoboost:msg 5004") << "the four oldest were dropped";
  EXPECT_EQ(log[18], "tridoboost:msg 5019");
  EXPECT_EQ(m_view->GetPendingMessageCount(), 0u);
  m_view->QueuePendingMessage(nullptr, 6000, CTndVariant());
  m_view->Show(false);
  EXPECT_EQ(m_view->GetPendingMessageCount(), 0u);
}

// The header follows the current page's answers.
TEST_F(CCombinedViewTest, HeaderFollowsThePage) {
  struct SRow {
    const char* name;
    bool hasContext, contextShown;
    int32_t subPages;
    bool progress;
    int32_t customMessage;
    bool selectorActive, dotsShown, nextShown, customShown;
  };
  const SRow rows[] = {
      {"defaults", false, false, 1, false, -1, false, false, false, false},
      {"context page", true, false, 1, false, -1, true, false, false, false},
      {"context page shown", true, true, 1, false, -1, false, false, false, false},
      {"three sub-pages", false, false, 3, false, -1, false, true, true, false},
      {"progress indicator", false, false, 3, true, -1, false, false, true, false},
      {"custom button", false, false, 1, false, 110208, false, false, false, true},
      {"custom button 0", false, false, 1, false, 0, false, false, false, false},
      {"custom button hidden by sub-pages", false, false, 2, false, 110208, false, true, true, false},
  };
  ASSERT_NO_FATAL_FAILURE(Open());
  CPageDouble& page = *m_pages["bingopromo"];
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    page.hasContext = row.hasContext;
    page.contextShown = row.contextShown;
    page.subPages = row.subPages;
    page.progress = row.progress;
    page.customMessage = row.customMessage;
    EXPECT_EQ(m_view->OnMessage(StageSender(), VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED, CTndVariant()), 0);
    libvint::CDisplayObject* selector = Object("cpvContextViewSelector");
    EXPECT_EQ(selector->IsTouchable(), row.selectorActive);
    EXPECT_EQ(selector->GetCursor(), row.selectorActive ? 3 : 1);
    EXPECT_EQ(Object("cpvContextViewIndicator")->IsVisible(), row.selectorActive);
    EXPECT_EQ(Object("cpvPageIndicator")->IsVisible(), row.dotsShown);
    EXPECT_EQ(Object("cpvButtonNextDetailsPage")->IsVisible(), row.nextShown);
    EXPECT_EQ(Object("cpvButtonCustomPromoPage")->IsVisible(), row.customShown);
  }
  // Without a sender the page-changed message is only offered to the pages.
  page.subPages = 1;
  EXPECT_EQ(m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED, CTndVariant()), -1);
  EXPECT_TRUE(Object("cpvPageIndicator")->IsVisible());
  // The next button steps the dots and wraps.
  page.subPages = 2;
  m_view->OnMessage(StageSender(), VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED, CTndVariant());
  TakeLog();
  m_view->OnMessage(Object("cpvButtonNextDetailsPage"), 514, CTndVariant());
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"bingopromo:sub 0"}) << "no current dot: the first";
}

// The custom button's defaults apply once until the page's own properties
// were applied in between.
TEST_F(CCombinedViewTest, CustomButtonDefaultsApplyOnce) {
  ASSERT_NO_FATAL_FAILURE(Open());
  libvint::CDisplayObject* button = Object("cpvButtonCustomPromoPage");
  m_view->ApplyCustomButtonProperties(CTndVariant());
  EXPECT_FLOAT_EQ(button->GetAlpha(), 0.75f) << "landscape default";
  button->SetAlpha(0.2f);
  m_view->ApplyCustomButtonProperties(CTndVariant());
  EXPECT_FLOAT_EQ(button->GetAlpha(), 0.2f);
  m_view->ApplyCustomButtonProperties(widgettest::Def("{ alpha: 0.3 }"));
  EXPECT_FLOAT_EQ(button->GetAlpha(), 0.3f);
  m_view->ApplyCustomButtonProperties(CTndVariant());
  EXPECT_FLOAT_EQ(button->GetAlpha(), 0.75f);
}

// The opt-in button shows for an item the player can opt in to; a click
// opts in and hides it.
TEST_F(CCombinedViewTest, OptInButton) {
  Item("bingopromo").canOptIn = true;
  ASSERT_NO_FATAL_FAILURE(Open());
  libvint::CDisplayObject* button = Object("cpvButtonOptIn");
  EXPECT_TRUE(button->IsVisible());
  EXPECT_EQ(m_view->OnMessage(button, 514, CTndVariant()), 0);
  EXPECT_EQ(Item("bingopromo").optIns, 1);
  EXPECT_FALSE(button->IsVisible());
  ASSERT_EQ(Select(3), 0);
  EXPECT_FALSE(button->IsVisible());
  EXPECT_EQ(Item("bonustime").cleared, 1) << "selecting a tab clears its mark";
}

// A theme whose "combinedPromotionsViewData" names banner textures.
class CCombinedThemeDouble : public ITndAppGlobalThemeService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool GetActiveThemeId(TTndString<char>& out) override { return out = "winter", true; }
  bool GetThemeIdAt(uint64_t, TTndString<char>&) override { return false; }
  bool GetThemeProperty(const TTndString<char>& key, CTndVariant** out) override {
    if (!active || key != "combinedPromotionsViewData") return false;
    *out = &data;
    return true;
  }
  bool GetThemePropertyAt(uint64_t, const TTndString<char>&, CTndVariant**) override { return false; }
  bool GetThemePropertyById(const TTndString<char>&, const TTndString<char>&, CTndVariant**) override { return false; }
  bool active = true;
  CTndVariant data = widgettest::Def(R"({ cpViewBannerTextures: [ { id: "bannerTheme" } ] })");
};

// The banner comes from the page, else the theme, else the default; a
// texture completing on the texture service's thread, amid a storm of
// messages while the stage is locked, comes back as a message and redraws.
class CBannerTest : public CCombinedViewTest {
 protected:
  void SetUp() override {
    CCombinedViewTest::SetUp();
    if (HasFatalFailure()) return;
    m_theme = std::make_shared<CCombinedThemeDouble>();
    m_theme->active = false;
    TndGetPokerServiceContainer()->RegisterService(kAppGlobalThemeServiceGuid, m_theme);
    ASSERT_TRUE(MakeView());
    m_view->SetBannerTextures(
        {[this](const TTndString<char>& id, const CTndVariant&, const TTndTexturesListener& listener, uint64_t& key) {
           const std::lock_guard lock(m_mutex);
           m_requested.push_back(id.c_str());
           m_listener = listener;
           key = 7;
           return std::shared_ptr<libvint::ITexture>();
         },
         [this](uint64_t key) { m_cancelled.push_back(key); }});
  }
  void TearDown() override {
    m_view.reset();
    TndReleasePokerServiceContainer();
    CCombinedViewTest::TearDown();
  }
  std::string LastRequested() {
    const std::lock_guard lock(m_mutex);
    return m_requested.empty() ? "" : m_requested.back();
  }

  std::shared_ptr<CCombinedThemeDouble> m_theme;
  std::mutex m_mutex;
  std::vector<std::string> m_requested;
  std::vector<uint64_t> m_cancelled;
  TTndTexturesListener m_listener;
};

TEST_F(CBannerTest, PageThenThemeThenDefault) {
  m_onPage = [](CPageDouble& page) {
    page.bannerAnswers = true;
    page.banner = widgettest::Def(R"([ { id: "bannerPortrait" }, { id: "bannerPage" } ])");
  };
  ASSERT_TRUE(m_view->Show(true));
  LayOutTabs();
  ASSERT_EQ(DeliverSelection(), 0);
  EXPECT_EQ(LastRequested(), "bannerPage") << "landscape takes the second entry";
  m_pages["bingopromo"]->banner = widgettest::Def("[]");
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED, CTndVariant());
  EXPECT_EQ(LastRequested(), "bannerDefault") << "an empty page banner, no theme";
  m_theme->active = true;
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_THEME_ENDED, CTndVariant());
  EXPECT_EQ(LastRequested(), "bannerTheme");
  EXPECT_TRUE(Object("cpvBannerImage")->IsVisible());
  m_view->Show(false);
  EXPECT_EQ(m_cancelled, std::vector<uint64_t>{7});
}

TEST_F(CBannerTest, TextureCompletingOnAnotherThreadDoesNotDeadlock) {
  ASSERT_TRUE(m_view->Show(true));
  LayOutTabs();
  ASSERT_EQ(DeliverSelection(), 0);
  ASSERT_TRUE(m_listener);
  const size_t before = m_requested.size();
  std::atomic<bool> done{false};
  // The test thread holds the stage lock throughout, as rendering or a
  // page's own update would; a callback that took it would never finish.
  std::thread completions([listener = m_listener, &done] {
    for (int i = 0; i < 200; ++i) (*listener)(TTndTextureList());
    done = true;
  });
  for (int i = 0; i < 200; ++i) {
    m_view->OnMessage(StageSender(), VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED, CTndVariant());
    m_view->OnMessage(nullptr, 4242, CTndVariant());
  }
  completions.join();
  EXPECT_TRUE(done);
  int redraws = 0;
  for (const auto& message : PostedMessages()) {
    if (message.id != VRM_TNDPOKERLIB_PROMOTIONS_VIEW_BANNER_TEXTURES_READY) continue;
    ++redraws;
    EXPECT_EQ(m_view->OnMessage(StageSender(), message.id, message.data), 0);
  }
  EXPECT_EQ(redraws, 200);
  EXPECT_EQ(m_requested.size(), before + 200) << "each completion redrew the banner on the message thread";
}

// The view laid out by the stage: the strip, the banner (96 high) and the
// page area below it taking the rest of the 800 x 600 stage. The page shows
// a block of 300 or 500 and may show a list of 1000 in a scroll layout.
constexpr const char* kFoldingLayout = R"({ type: "linearlayout", name: "cpv", orientation: "vertical",
  visible: false, layout_width: "match_parent", layout_height: "match_parent", children: [
  { type: "promoviewtabctrl", name: "cpvTabCtrl", orientation: "horizontal", tabItemDesignedDimension: 100,
    layout_width: 600, layout_height: 40 },
  { type: "framelayout", name: "cpvBannerContainer", layout_width: "match_parent", layout_height: "wrap_content",
    children: [
    { type: "image", name: "cpvBannerImage", visible: false, layout_width: "match_parent", layout_height: 96 } ] },
  { type: "framelayout", name: "cpvPagesContainer", layout_width: "match_parent", layout_height: 0,
    layout_weight: 1, children: [
    { type: "framelayout", layout_width: "match_parent", layout_height: "match_parent", children: [
      { type: "quad", name: "short", layout_width: 200, layout_height: 300 },
      { type: "quad", name: "tall", visible: false, layout_width: 200, layout_height: 500 } ] },
    { type: "scrolllayout", name: "list", visible: false, layout_width: "match_parent",
      layout_height: "match_parent", children: [
      { type: "quad", layout_width: 200, layout_height: 1000 } ] } ] } ] })";

class CBannerFoldTest : public CCombinedViewTest {
 protected:
  void SetUp() override {
    CCombinedViewTest::SetUp();
    if (HasFatalFailure()) return;
    m_stage->RemoveChild(m_root.get());
    m_root = Creator().CreateFromDefinition(widgettest::Def(kFoldingLayout));
    ASSERT_NE(m_root, nullptr);
    m_stage->AddChild(m_root);
    ASSERT_TRUE(MakeView());
    m_view->SetBannerTextures({[](const TTndString<char>&, const CTndVariant&, const TTndTexturesListener&, uint64_t&) {
                                 return std::shared_ptr<libvint::ITexture>();
                               },
                               [](uint64_t) {}});
    ASSERT_TRUE(m_view->Show(true));
    LayOutTabs();
    ASSERT_EQ(DeliverSelection(), 0);
  }
  // Two passes: one to see the page overflow, one to give it the room.
  void LayOutStage() {
    m_stage->UpdateLayout();
    m_stage->UpdateLayout();
  }
};

// The banner folds away once the page reaches below the room it leaves and
// stays folded at that window size, whatever the page shows next; a new
// window size brings it back for the page to overflow again or not. A list
// that scrolls fits whatever its length.
TEST_F(CBannerFoldTest, TheBannerFoldsWhileThePageOverflowsUntilTheWindowsSizeChanges) {
  struct SStep {
    const char* what;
    bool tall;
    bool list;
    bool resized;
    bool banner;
    int32_t pagesHeight;
  };
  const SStep steps[] = {
      {"a page of 300", false, false, false, true, 464},
      {"a scrolled list of 1000", false, true, false, true, 464},
      {"a page of 500", true, false, false, false, 560},
      {"a page of 300 at the same size", false, false, false, false, 560},
      {"a page of 300 at a new size", false, false, true, true, 464},
      {"a page of 500 at a new size", true, false, true, false, 560},
  };
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    Object("tall")->SetVisible(step.tall);
    Object("short")->SetVisible(!step.tall);
    Object("list")->SetVisible(step.list);
    if (step.resized) m_stage->OnWindowResized(800, 600);
    LayOutStage();
    EXPECT_EQ(Object("cpvBannerContainer")->IsVisible(), step.banner);
    EXPECT_EQ(Object("cpvPagesContainer")->GetHeight(), step.pagesHeight);
  }
}

// Another tab leaves a folded banner folded; hiding and showing the view
// again gives it its chance.
TEST_F(CBannerFoldTest, AFoldedBannerStaysFoldedOverTabsUntilTheViewShowsAgain) {
  Object("tall")->SetVisible(true);
  Object("short")->SetVisible(false);
  LayOutStage();
  ASSERT_FALSE(Object("cpvBannerContainer")->IsVisible());
  ASSERT_EQ(Select(1), 0);
  EXPECT_FALSE(Object("cpvBannerContainer")->IsVisible()) << "the next tab";
  Object("tall")->SetVisible(false);
  Object("short")->SetVisible(true);
  m_view->Show(false);
  ASSERT_TRUE(m_view->Show(true));
  LayOutTabs();
  DeliverSelection();
  LayOutStage();
  EXPECT_TRUE(Object("cpvBannerContainer")->IsVisible()) << "shown again";
}

// Create fails without its configuration or tab definitions.
TEST_F(CCombinedViewTest, CreateFailures) {
  const auto attempt = [&](const CTndVariant& definitions) {
    auto view = std::make_shared<CCombinedPromotionsView>(&m_hub);
    return view->Create(m_root, definitions);
  };
  EXPECT_FALSE(attempt(widgettest::Def("{}")));
  EXPECT_FALSE(attempt(widgettest::Def(R"({ defCombinedPromoViewConfig: "x" })")));
  EXPECT_FALSE(attempt(widgettest::Def(R"({ defCombinedPromoViewConfig: { dataProviderDataPrefix: "" } })")));
  EXPECT_FALSE(attempt(widgettest::Def(R"({ defCombinedPromoViewConfig: { dataProviderDataPrefix: "none" } })")));
  EXPECT_TRUE(attempt(m_definitions));
}

}  // namespace
}  // namespace tndpokerlib
