#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/render/render_support.h"
#include "libvint/widgets/ipage_switch.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/promotions/views/views_doubles.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/leaderboards_promo_view_pages.h"
#include "tndpokerlib/promotions/views/leaderboards_promo_view_sub_pages.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace tndpokerlib {
namespace {

// A sub-page of a real text field over a quad under its parent; counts what
// the leaderboards page asks of it.
template <class TInterface>
class TLeaderboardsReferencePage : public TInterface {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant*, const CTndVariant&) override {
    auto* container = dynamic_cast<libvint::CDisplayObject*>(parent.get());
    if (container == nullptr || failCreate) return false;
    m_root = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(widgettest::Def(
        R"({ type: "framelayout", layout_width: "match_parent", layout_height: 300, visible: false,
             layout_marginLeft: "0vw", layout_marginTop: "0vh", children: [
             { type: "quad", color: [255, 40, 90, 160], layout_width: "match_parent", layout_height: "match_parent" },
             { type: "text", font: "DejaVuSans", font_size: 20, text: "", layout_width: "wrap_content",
               layout_height: "wrap_content", layout_gravity: "center" } ] })"));
    if (!m_root) return false;
    container->AddChild(m_root, true);
    return true;
  }
  bool Show(bool show) override {
    if (m_root) m_root->SetVisible(show);
    shown = show;
    return true;
  }
  bool IsShown() override { return shown; }
  std::shared_ptr<libvint::CDisplayObject> GetRootObject() override { return m_root; }
  void HideRoot() override {
    ++hidden;
    if (m_root) m_root->SetVisible(false);
  }
  void SetOrientation(uint32_t, libvint::IStage*) override {
    ++rebound;
    if (m_root) m_root->SetVisible(shown);
  }

  std::string Text() const {
    auto* field = m_root ? dynamic_cast<libvint::CTextField*>(m_root->GetChildAt(1).get()) : nullptr;
    return field != nullptr ? field->GetText().c_str() : "";
  }
  void SetText(const std::string& text) {
    auto* field = m_root ? dynamic_cast<libvint::CTextField*>(m_root->GetChildAt(1).get()) : nullptr;
    if (field != nullptr) field->SetText(text.c_str());
  }

  bool failCreate = false;
  int hidden = 0;
  int rebound = 0;
  bool shown = false;

 protected:
  std::shared_ptr<libvint::CDisplayObject> m_root;
};

// Leaderboards "lb0" … of the player's list.
class CLeaderboardsContextPage : public TLeaderboardsReferencePage<ILeaderboardsPromoViewContextPage> {
 public:
  bool Show(bool show) override {
    SetText("Leaderboards");
    return TLeaderboardsReferencePage::Show(show);
  }
  int32_t GetLeaderboardCount() override { return count; }
  bool GetLeaderboard(int32_t index, STndPokerDBLeaderboardRecord& out) override {
    if (index < 0 || index >= count) return false;
    out.id = ("lb" + std::to_string(index)).c_str();
    return true;
  }
  int32_t count = 4;
};

class CLeaderboardsDetailsPage : public TLeaderboardsReferencePage<ILeaderboardsPromoViewDetailsPage> {
 public:
  void SetLeaderboardId(const TTndString<char>& id) override {
    leaderboardId = id.c_str();
    SetText(leaderboardId);
  }
  std::string leaderboardId;
};

class CLeaderboardItem : public viewstest::CItem {
 public:
  CLeaderboardItem() : viewstest::CItem("leaderboard", 10, 1700000000) {
    custom = widgettest::Def(R"({ view: { containerDefPrefix: "lbDef" },
                                 cpViewBannerTextures: [ { id: "leaderboardsBanner" } ] })");
  }
};

// The page on a stage of a window without frames: the test's thread is the
// render thread and advances the juggler itself; posts are recorded.
class CLeaderboardsPageTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterScrollAndPageCreators(Creator());
    m_window = std::make_unique<libvint_test::CTestWindow>(nullptr);
    ASSERT_TRUE(m_window->Create());
    m_window->Show(false);
    m_window->AddMessageCallback(m_recorder);
    ASSERT_NE(m_window->GetJuggler(), nullptr);
    m_pageStage = std::make_shared<libvint::CStage>(m_window.get());
    m_pageStage->SetSize(800, 600);
    m_parent = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "pagesParent", width: 800, height: 400 })"));
    m_pageStage->AddChild(m_parent);
    m_params = widgettest::Def(R"({
      lbDefLandscape: { type: "framelayout", name: "lb", layout_width: "match_parent",
        layout_height: "match_parent", children: [
        { type: "pageswitch", name: "lbDetailsPagesSwitch", layout_width: "match_parent",
          layout_height: "match_parent", pageChangeTime: 250 } ] },
      lbDefPortrait: { type: "framelayout", name: "lb", layout_width: "match_parent",
        layout_height: "match_parent", children: [
        { type: "pageswitch", name: "lbDetailsPagesSwitch", layout_width: "match_parent",
          layout_height: "match_parent" } ] } })");
    m_saved = TndGetPromotionDetailFactories();
    TndGetPromotionDetailFactories().leaderboardsDetailsPage = [this] {
      auto page = std::make_shared<CLeaderboardsDetailsPage>();
      m_details.push_back(page);
      return page;
    };
    TndGetPromotionDetailFactories().leaderboardsContextPage = [this] {
      m_context = std::make_shared<CLeaderboardsContextPage>();
      m_context->failCreate = m_contextFails;
      return m_context;
    };
  }
  void TearDown() override {
    m_page.reset();
    TndGetPromotionDetailFactories() = m_saved;
    if (m_pageStage) m_pageStage->RemoveChildren(0, -1);
    m_pageStage.reset();
    if (m_window) m_window->Destroy();
    m_window.reset();
    controlstest::CControlsTest::TearDown();
  }

  bool MakePage(CLeaderboardItem& item) {
    m_page = std::make_shared<CLeaderboardsPromoViewPages>();
    return m_page->Create(&item, m_parent, &m_params);
  }
  libvint::CPageSwitch* Switch() {
    return dynamic_cast<libvint::CPageSwitch*>(m_pageStage->FindObjectByName("lbDetailsPagesSwitch"));
  }
  void LayOut() {
    m_parent->Measure(widgettest::Exactly(800), widgettest::Exactly(400));
    m_parent->Layout(0, 0, 800, 400);
  }
  platform::gpu::SRgbaImage DrawPageStage() {
    libvint::CRenderSupport support(&m_driver);
    m_driver.BeginFrame(true, true, true);
    support.ResetFrame();
    m_pageStage->Render(&support, 1.0f);
    support.FlushBatch();
    return m_driver.GetDevice()->GetBackBuffer().ReadBack();
  }
  // Rows of the reference pages' blue in a column of the frame.
  static int BlueRows(const platform::gpu::SRgbaImage& frame, int32_t x) {
    int rows = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
      const SPixel pixel = PixelAt(frame, x, y);
      if (pixel.r == 40 && pixel.g == 90 && pixel.b == 160) ++rows;
    }
    return rows;
  }
  void Advance(int64_t ms) { m_window->GetJuggler()->AdvanceTime(ms); }
  static int32_t LeftMargin(libvint::CDisplayObject* object) { return object->GetLayoutParams()->m_leftMargin; }
  static int32_t TopMargin(libvint::CDisplayObject* object) { return object->GetLayoutParams()->m_topMargin; }
  int32_t Select(const char* payload) {
    return m_page->OnMessage(Switch(), VRM_TNDPOKERLIB_LEADERBOARD_SELECTION, widgettest::Def(payload));
  }
  // The page switch settled on `index`, as it reports it.
  void Selected(int32_t index) {
    Switch()->AdvanceTime(300);
    m_page->OnMessage(Switch(), libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(index));
  }
  // How often each id arrived, once a marker posted after them has.
  std::map<uint32_t, int> PostedCounts() {
    constexpr uint32_t kEnd = 60001;
    m_pageStage->PostMessage(kEnd, CTndVariant());
    std::map<uint32_t, int> counts;
    for (const auto& message : m_recorder->TakeUntil(kEnd, m_seen)) ++counts[message.id];
    return counts;
  }
  // Shown and laid out: the context page on screen.
  void ShowList() {
    ASSERT_TRUE(MakePage(m_item));
    m_page->Show(true);
    LayOut();
    ASSERT_TRUE(m_page->IsContextPageShown());
    PostedCounts();
  }
  // The details of `index` on screen, slides done.
  void ShowDetails(int32_t index) {
    ShowList();
    Select(("{ selection: " + std::to_string(index) + " }").c_str());
    Advance(0);
    Advance(200);
    Selected(index);
    LayOut();
    PostedCounts();
  }

  std::unique_ptr<libvint_test::CTestWindow> m_window;
  std::shared_ptr<libvint_test::CMessageRecorder> m_recorder = std::make_shared<libvint_test::CMessageRecorder>();
  size_t m_seen = 0;
  std::shared_ptr<libvint::CStage> m_pageStage;
  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_params;
  CLeaderboardItem m_item;
  std::vector<std::shared_ptr<CLeaderboardsDetailsPage>> m_details;
  std::shared_ptr<CLeaderboardsContextPage> m_context;
  bool m_contextFails = false;
  std::shared_ptr<CLeaderboardsPromoViewPages> m_page;
  STndPromotionDetailFactories m_saved;
};

TEST_F(CLeaderboardsPageTest, CreateNeedsTheViewRecordWithItsPrefixAndBuildsNothingYet) {
  struct SCase {
    const char* custom;
    bool created;
  };
  const SCase cases[] = {
      {R"({ view: { containerDefPrefix: "lbDef" } })", true},
      {R"({ view: { containerDefPrefix: 5 } })", false},
      {R"({ view: "lbDef" })", false},
      {R"({ containerDefPrefix: "lbDef" })", false},
  };
  for (const SCase& c : cases) {
    CLeaderboardItem item;
    item.custom = widgettest::Def(c.custom);
    EXPECT_EQ(MakePage(item), c.created) << c.custom;
    EXPECT_EQ(m_pageStage->FindObjectByName("lb"), nullptr) << c.custom;
  }
  m_page = std::make_shared<CLeaderboardsPromoViewPages>();
  EXPECT_FALSE(m_page->Create(nullptr, m_parent, &m_params));
  EXPECT_FALSE(m_page->Create(&m_item, m_parent, nullptr));
  ASSERT_TRUE(m_page->Create(&m_item, m_parent, &m_params));
  EXPECT_FALSE(m_page->Create(&m_item, m_parent, &m_params)) << "a second Create";
}

TEST_F(CLeaderboardsPageTest, TheFirstShowDrawsTheListAsTheOnlySubPage) {
  ASSERT_TRUE(MakePage(m_item));
  m_page->Show(true);
  LayOut();
  ASSERT_TRUE(m_page->IsShown());
  EXPECT_TRUE(m_page->HasContextPage());
  EXPECT_TRUE(m_page->IsContextPageShown());
  EXPECT_EQ(m_page->GetSubPageCount(), 1);
  EXPECT_EQ(m_page->GetCurrentSubPage(), -1);
  EXPECT_TRUE(m_details.empty()) << "no details page before a leaderboard is chosen";
  EXPECT_TRUE(m_pageStage->FindObjectByName("lb")->IsVisible());
  CTndVariant banner;
  ASSERT_TRUE(m_page->GetBannerTextures(banner));
  EXPECT_EQ(std::string(banner.GetVector()[0]->GetOrAdd("id")->ToString().c_str()), "leaderboardsBanner");

  const platform::gpu::SRgbaImage frame = DrawPageStage();
  Keep(frame, "leaderboards_page_list.png");
  EXPECT_EQ(BlueRows(frame, 400), 300) << "the list's 300 rows";
  EXPECT_EQ(m_context->Text(), "Leaderboards");
}

TEST_F(CLeaderboardsPageTest, ChoosingALeaderboardSlidesTheListOutAndItsDetailsIn) {
  ShowList();
  libvint::CDisplayObject* context = m_context->GetRootObject().get();
  libvint::CPageSwitch* pageSwitch = Switch();
  ASSERT_NE(pageSwitch, nullptr);
  EXPECT_EQ(Select("{ leaderboardId: \"lb2\", selection: 2 }"), 0);
  ASSERT_EQ(m_details.size(), 1u);
  EXPECT_EQ(m_details[0]->leaderboardId, "lb2");
  EXPECT_EQ(pageSwitch->GetAdapter().get() != nullptr, true);
  // 800 wide over an 800 wide viewport, in vw: 1.02 viewports.
  constexpr int32_t kDistance = 816;
  Advance(0);
  EXPECT_EQ(LeftMargin(context), 0);
  EXPECT_EQ(LeftMargin(pageSwitch), kDistance);
  Advance(100);
  // easeOutCubic at half time: 1 - 0.5^3 = 0.875 of the way.
  EXPECT_NEAR(LeftMargin(context), -714, 1);
  EXPECT_NEAR(LeftMargin(pageSwitch), 102, 1);
  EXPECT_TRUE(pageSwitch->IsVisible());
  EXPECT_TRUE(m_page->IsSliding());
  Advance(100);
  EXPECT_EQ(LeftMargin(context), -kDistance);
  EXPECT_EQ(LeftMargin(pageSwitch), 0);
  EXPECT_FALSE(m_page->IsSliding());
  EXPECT_FALSE(m_page->IsContextPageShown());
  EXPECT_EQ(m_page->GetSubPageCount(), 4) << "one page per leaderboard";
  EXPECT_EQ(m_page->GetCurrentSubPage(), 2);
  Advance(100);
  std::map<uint32_t, int> posted = PostedCounts();
  EXPECT_EQ(posted[VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED], 1);
  EXPECT_EQ(posted[VRM_TNDPOKERLIB_PROMOTIONS_VIEW_STEP_111244], 0);

  LayOut();
  const platform::gpu::SRgbaImage frame = DrawPageStage();
  Keep(frame, "leaderboards_page_details.png");
  EXPECT_EQ(BlueRows(frame, 400), 300) << "the details page alone";
  EXPECT_EQ(m_details[0]->Text(), "lb2");
}

TEST_F(CLeaderboardsPageTest, GoingBackSlidesTheListDownOverTheDetails) {
  ShowDetails(1);
  libvint::CDisplayObject* context = m_context->GetRootObject().get();
  ASSERT_TRUE(m_page->ShowContextPage());
  // 300 high over a 600 high viewport, in vh: 0.52 viewports.
  constexpr int32_t kDistance = 312;
  Advance(0);
  EXPECT_EQ(TopMargin(context), -kDistance);
  Advance(100);
  EXPECT_TRUE(m_page->IsContextPageShown()) << "shown once the slide started";
  EXPECT_NEAR(TopMargin(context), -39, 1);
  EXPECT_NEAR(TopMargin(Switch()), 273, 1);
  Advance(100);
  Advance(100);
  const std::map<uint32_t, int> posted = PostedCounts();
  EXPECT_EQ(posted.count(VRM_TNDPOKERLIB_PROMOTIONS_VIEW_STEP_111244), 1u);
  EXPECT_EQ(posted.at(VRM_TNDPOKERLIB_PROMOTIONS_VIEW_STEP_111244), 1);
  EXPECT_EQ(posted.count(VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED), 0u);
  EXPECT_EQ(TopMargin(context), 0);
  EXPECT_FALSE(Switch()->IsVisible());
  EXPECT_EQ(Switch()->GetAdapter(), nullptr) << "the details panel is emptied";
  EXPECT_FALSE(m_details[0]->IsShown());
  EXPECT_EQ(m_page->GetSubPageCount(), 1);
}

TEST_F(CLeaderboardsPageTest, ASelectionReadsNumbersAndTextsAndIgnoresTheRest) {
  struct SCase {
    const char* payload;
    bool shown;
    int32_t current;
  };
  const SCase cases[] = {
      {"{ selection: 2 }", true, 2},   {"{ selection: \"3\" }", true, 3},
      {"{ selection: 9 }", true, -1},  {"{ leaderboardId: \"lb1\" }", true, -1},
      {"{ selection: 1 }", false, -1},
  };
  for (const SCase& c : cases) {
    m_page.reset();
    m_parent->RemoveChildren(0, -1);
    m_details.clear();
    ShowList();
    if (!c.shown) m_page->Show(false);
    Select(c.payload);
    EXPECT_EQ(m_page->GetCurrentSubPage(), c.current) << c.payload;
    EXPECT_EQ(m_details.empty(), c.current < 0) << c.payload;
    if (c.current >= 0) {
      EXPECT_EQ(m_details[0]->leaderboardId, "lb" + std::to_string(c.current)) << c.payload;
    }
  }
}

TEST_F(CLeaderboardsPageTest, SteppingReusesThePoolEntryThatIsNotOnScreen) {
  ShowDetails(0);
  libvint::CPageSwitch* pageSwitch = Switch();
  for (const int32_t index : {1, 2, 3}) {
    pageSwitch->SetCurrentPage(index);
    Selected(index);
    EXPECT_EQ(m_page->GetCurrentSubPage(), index);
    int shown = 0;
    for (const auto& page : m_details) shown += page->IsShown() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "only the page on screen is shown, at " << index;
    const int32_t entry = m_page->GetCurrentPoolEntry();
    ASSERT_GE(entry, 0);
    EXPECT_EQ(m_page->GetPoolLeaderboards()[entry], index);
    EXPECT_EQ(m_page->GetPool()[entry]->IsShown(), true);
  }
  EXPECT_EQ(m_details.size(), 2u) << "the pool never grows past two pages";
  EXPECT_EQ(PostedCounts()[VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED], 3);

  libvint::CPageSwitch other;
  EXPECT_EQ(m_page->OnMessage(&other, libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(1)), -1);
  EXPECT_EQ(m_page->GetCurrentSubPage(), 3) << "another page switch's selection is ignored";
}

// With no current leaderboard every entry differs from it, so the rule
// for the entry to reuse has to keep the page on screen out of reach.
TEST_F(CLeaderboardsPageTest, WithoutACurrentLeaderboardThePageOnScreenIsNotTaken) {
  ShowDetails(0);
  for (const int32_t index : {1, 0}) {
    Switch()->SetCurrentPage(index);
    Selected(index);
  }
  const int32_t onScreen = m_page->GetCurrentPoolEntry();
  ASSERT_EQ(onScreen, 0) << "leaderboard 0 is back in the first entry";
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  ASSERT_EQ(m_page->GetCurrentSubPage(), -1);
  ASSERT_NE(Switch()->GetAdapter(), nullptr);
  EXPECT_NE(Switch()->GetAdapter()->GetPage(3), nullptr);
  EXPECT_EQ(m_page->GetPoolLeaderboards()[0], 0) << "the entry on screen keeps its leaderboard";
  EXPECT_EQ(m_page->GetPoolLeaderboards()[1], 3);
  EXPECT_EQ(Switch()->GetAdapter()->GetPage(4), nullptr) << "past the list";
  EXPECT_EQ(Switch()->GetAdapter()->GetPage(-1), nullptr);
}

TEST_F(CLeaderboardsPageTest, AfterADisconnectTheNextShowStartsFromTheList) {
  ShowDetails(2);
  m_page->Show(false);
  EXPECT_EQ(Switch()->GetAdapter(), nullptr);
  EXPECT_EQ(m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()), -1);
  m_page->Show(true);
  EXPECT_TRUE(m_page->IsContextPageShown());
  EXPECT_EQ(m_page->GetCurrentSubPage(), -1);
  EXPECT_FALSE(Switch()->IsVisible());
  EXPECT_EQ(LeftMargin(m_context->GetRootObject().get()), 0) << "the list's slide offset is undone";

  m_page->Show(false);
  m_page->Show(true);
  EXPECT_TRUE(m_page->IsContextPageShown()) << "the list stays when it was on screen at the hide";
}

TEST_F(CLeaderboardsPageTest, HiddenOnTheDetailsItComesBackOnThem) {
  ShowDetails(2);
  m_page->Show(false);
  EXPECT_FALSE(m_pageStage->FindObjectByName("lb")->IsVisible());
  m_page->Show(true);
  EXPECT_FALSE(m_page->IsContextPageShown());
  EXPECT_EQ(m_page->GetCurrentSubPage(), 2);
  EXPECT_TRUE(Switch()->IsVisible());
  EXPECT_EQ(Switch()->GetCurrentPage(), 2);
  EXPECT_EQ(m_details.size(), 1u);
  EXPECT_TRUE(m_details[0]->IsShown());
}

TEST_F(CLeaderboardsPageTest, AnOrientationChangeFinishesTheSlideAndRestoresTheDetails) {
  ShowList();
  Select("{ selection: 1 }");
  Advance(0);
  Advance(50);
  ASSERT_TRUE(m_page->IsSliding());
  m_page->SetOrientation(1);
  EXPECT_FALSE(m_page->IsSliding());
  EXPECT_EQ(LeftMargin(Switch()), 0) << "the end values are applied";
  EXPECT_FALSE(m_page->IsContextPageShown());
  EXPECT_FALSE(m_pageStage->FindObjectByName("lb")->IsVisible());
  EXPECT_EQ(m_context->hidden, 1) << "HideRoot, not a one-argument orientation change";
  EXPECT_EQ(m_details[0]->hidden, 1);
  EXPECT_EQ(Switch()->GetAdapter(), nullptr);
  EXPECT_EQ(PostedCounts()[VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED], 1);

  m_page->Resize(1, m_pageStage.get());
  EXPECT_EQ(m_context->rebound, 1);
  EXPECT_EQ(m_details[0]->rebound, 1);
  EXPECT_TRUE(m_details[0]->IsShown());
  EXPECT_TRUE(m_pageStage->FindObjectByName("lb")->IsVisible());
  EXPECT_TRUE(Switch()->IsVisible());
  EXPECT_NE(Switch()->GetAdapter(), nullptr);
  EXPECT_EQ(Switch()->GetCurrentPage(), 1);
}

// Mid-way back to the list the details are still shown; the slide must end
// before their visibility is kept, or they come back over the list.
TEST_F(CLeaderboardsPageTest, AnOrientationChangeOnTheWayBackKeepsTheDetailsHidden) {
  ShowDetails(1);
  ASSERT_TRUE(m_page->ShowContextPage());
  Advance(0);
  Advance(50);
  m_page->SetOrientation(2);
  m_page->Resize(2, m_pageStage.get());
  EXPECT_TRUE(m_page->IsContextPageShown());
  EXPECT_FALSE(m_details[0]->IsShown());
  EXPECT_FALSE(Switch()->IsVisible());
}

TEST_F(CLeaderboardsPageTest, AViewportWithoutSizeSlidesByOnePixel) {
  ShowList();
  m_pageStage->SetSize(0, 0);
  Select("{ selection: 1 }");
  Advance(0);
  EXPECT_EQ(LeftMargin(Switch()), 1);
  Advance(200);
  EXPECT_EQ(LeftMargin(m_context->GetRootObject().get()), -1);
  ASSERT_TRUE(m_page->ShowContextPage());
  Advance(0);
  EXPECT_EQ(TopMargin(m_context->GetRootObject().get()), -1);
}

TEST_F(CLeaderboardsPageTest, FailedSubPagesLeaveThePageEmpty) {
  m_contextFails = true;
  ASSERT_TRUE(MakePage(m_item));
  m_page->Show(true);
  EXPECT_FALSE(m_page->IsShown());
  EXPECT_FALSE(m_page->ShowSubPage(0));
  EXPECT_FALSE(m_page->ShowContextPage());
  EXPECT_EQ(m_page->GetSubPageCount(), 0);

  m_contextFails = false;
  TndGetPromotionDetailFactories().leaderboardsDetailsPage = [] { return nullptr; };
  m_page = std::make_shared<CLeaderboardsPromoViewPages>();
  ASSERT_TRUE(m_page->Create(&m_item, m_parent, &m_params));
  m_page->Show(true);
  EXPECT_FALSE(m_page->ShowSubPage(1));
  EXPECT_TRUE(m_page->IsContextPageShown());
  EXPECT_EQ(m_page->GetCurrentSubPage(), -1);
}

// The render thread runs the slide handlers while the message thread picks
// leaderboards; both sides hold the stage lock, so ASan and UBSan stay quiet.
TEST_F(CLeaderboardsPageTest, HandlersOnTheRenderThreadWhileTheMessageThreadSelects) {
  ShowList();
  std::atomic<bool> stop = false;
  std::thread render([&] {
    while (!stop) Advance(16);
  });
  for (int round = 0; round < 200; ++round) {
    const int32_t index = round % 4;
    if (round % 2 == 0) {
      m_page->ShowContextPage();
    } else {
      Select(("{ selection: " + std::to_string(index) + " }").c_str());
    }
    m_page->OnMessage(Switch(), libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(index));
  }
  stop = true;
  render.join();
  EXPECT_LE(m_details.size(), 2u);
}

TEST_F(CLeaderboardsPageTest, DestroyedWhileASlideRunsCallsNothingLater) {
  ShowList();
  Select("{ selection: 1 }");
  Advance(0);
  Advance(50);
  m_page.reset();
  Advance(200);
  EXPECT_EQ(PostedCounts()[VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED], 0);
}

}  // namespace
}  // namespace tndpokerlib
