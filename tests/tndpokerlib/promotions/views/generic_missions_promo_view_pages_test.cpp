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
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/generic_missions_promo_view_pages.h"
#include "tndpokerlib/promotions/views/generic_missions_promo_view_sub_pages.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace tndpokerlib {
namespace {

// Missions from "getmissions"-shaped records, by id.
class CMissionsTable : public ITndPokerDBMissionsTable {
 public:
  void Add(const std::string& json) {
    auto record = std::make_shared<CTndPokerMissionRecord>(widgettest::Def(json));
    missions[record->GetMissionId()] = record;
  }
  TndMissionRecordPtr GetMission(uint32_t id) override {
    const auto found = missions.find(id);
    return found != missions.end() ? found->second : nullptr;
  }
  std::vector<uint32_t> GetMissionIds(bool) override { return {}; }
  int32_t GetCurrentPhase(uint32_t id) override { return GetMission(id) ? GetMission(id)->GetCurrentPhase() : -1; }
  bool HasPendingStep(int32_t) override { return false; }
  TndMissionRecordPtr FindMission(int32_t, const std::optional<TTndString<char>>&) override { return nullptr; }
  std::vector<TndMissionRecordPtr> GetMissions(bool) override { return {}; }
  bool IsLoaded() override { return true; }

  std::map<uint32_t, TndMissionRecordPtr> missions;
};

class CMissionsStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) != kMissionsTableGuid) return false;
    *out = &table;
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "sg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

  CMissionsTable table;
};

class CMissionItem : public viewstest::CItem {
 public:
  CMissionItem(const std::string& itemId, const std::string& missionKey)
      : viewstest::CItem(itemId, 10, 1700000000), key(missionKey) {
    mission = true;
    custom = widgettest::Def(R"({ view: { containerDefPrefix: "msnDef", containerId: "msn" },
                                 cpViewBannerTextures: [ { id: "missionsBanner" } ] })");
  }
  bool GetServerId(TTndString<char>& out) override { return out = key.c_str(), true; }
  std::string key;
};

// A sub-page of a real text field under its parent: "Phase n" or "Phases".
// Counts what the missions page asks of it.
template <class TInterface>
class TReferencePage : public TInterface {
 public:
  explicit TReferencePage(std::shared_ptr<std::vector<std::string>> log) : m_log(std::move(log)) {}

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant*, const CTndVariant&) override {
    auto* container = dynamic_cast<libvint::CDisplayObject*>(parent.get());
    if (container == nullptr) return false;
    m_root = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(widgettest::Def(
        R"({ type: "framelayout", layout_width: "match_parent", layout_height: 300, visible: false,
             layout_marginLeft: "0vw", layout_marginTop: "0vh", children: [
             { type: "quad", color: [255, 40, 90, 160], layout_width: "match_parent", layout_height: "match_parent" },
             { type: "text", font: "DejaVuSans", font_size: 20, text: "", layout_width: "wrap_content",
               layout_height: "wrap_content", layout_gravity: "center" } ] })"));
    if (!m_root) return false;
    container->AddChild(m_root, true);
    ++created;
    return true;
  }
  void SetMission(uint32_t missionId, int32_t phase) {
    m_log->push_back("mission " + std::to_string(missionId) + " phase " + std::to_string(phase));
    SetText("Phase " + std::to_string(phase));
  }
  void SetMission(uint32_t missionId) {
    m_log->push_back("context " + std::to_string(missionId));
    SetText("Phases");
  }
  void SetItem(IPromotionProviderItem* item) override { this->item = item; }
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

  int created = 0;
  int hidden = 0;
  int rebound = 0;
  bool shown = false;
  IPromotionProviderItem* item = nullptr;

 private:
  void SetText(const std::string& text) {
    auto* field = m_root ? dynamic_cast<libvint::CTextField*>(m_root->GetChildAt(1).get()) : nullptr;
    if (field != nullptr) field->SetText(text.c_str());
  }
  std::shared_ptr<std::vector<std::string>> m_log;
  std::shared_ptr<libvint::CDisplayObject> m_root;
};

using CDetailsPage = TReferencePage<IGenericMissionsPromoViewDetailsPage>;
using CContextPage = TReferencePage<IGenericMissionsPromoViewContextPage>;

// Phases 1 and 2 done, 3 open.
constexpr const char* kMissionSeven = R"({ missionid: 7, phases: [
  { phase: 1, done: 1 }, { phase: 2, done: 1 }, { phase: 3, done: 0 } ] })";

// The page on a stage of a window without frames: the test's thread is the
// render thread and advances the juggler itself; posts are recorded.
class CMissionsPageTest : public controlstest::CControlsTest {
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
      msnDefLandscape: { type: "framelayout", name: "msn", layout_width: "match_parent",
        layout_height: "match_parent", children: [
        { type: "pageswitch", name: "msnDetailsPagesSwitch", layout_width: "match_parent",
          layout_height: "match_parent", pageChangeTime: 250 } ] },
      msnDefPortrait: { type: "framelayout", name: "msn", layout_width: "match_parent",
        layout_height: "match_parent", children: [
        { type: "pageswitch", name: "msnDetailsPagesSwitch", layout_width: "match_parent",
          layout_height: "match_parent" } ] } })");
    m_saved = TndGetPromotionDetailFactories();
    TndGetPromotionDetailFactories().missionsDetailsPage = [this] {
      auto page = std::make_shared<CDetailsPage>(m_log);
      m_details.push_back(page);
      return page;
    };
    TndGetPromotionDetailFactories().missionsContextPage = [this] {
      m_context = std::make_shared<CContextPage>(m_log);
      return m_context;
    };
    m_store.table.Add(kMissionSeven);
    m_store.table.Add(R"({ missionid: 8, phases: [ { phase: 1, done: 0 } ] })");
    m_store.table.Add(R"({ missionid: 9, phases: [ { phase: 1, done: 1 }, { phase: 2, done: 1 } ] })");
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

  bool MakePage(CMissionItem& item) {
    m_page = std::make_shared<CGenericMissionsPromoViewPages>(&m_store);
    return m_page->Create(&item, m_parent, &m_params);
  }
  libvint::CPageSwitch* Switch() {
    return dynamic_cast<libvint::CPageSwitch*>(m_pageStage->FindObjectByName("msnDetailsPagesSwitch"));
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
  // Pixels of the reference pages' blue in a column of the frame.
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
  // How often each id arrived, once a marker posted after them has.
  std::map<uint32_t, int> PostedCounts() {
    constexpr uint32_t kEnd = 60001;
    m_pageStage->PostMessage(kEnd, CTndVariant());
    std::map<uint32_t, int> counts;
    for (const auto& message : m_recorder->TakeUntil(kEnd, m_seen)) ++counts[message.id];
    return counts;
  }
  // The shown mission with its context page on top, laid out, slides done.
  void ShowContextOverPhaseThree() {
    ASSERT_TRUE(MakePage(m_seven));
    m_page->Show(true);
    LayOut();
    ASSERT_TRUE(m_page->ShowContextPage());
    Advance(0);
    Advance(200);
    LayOut();
    ASSERT_TRUE(m_page->IsContextPageShown());
    PostedCounts();
  }

  std::unique_ptr<libvint_test::CTestWindow> m_window;
  std::shared_ptr<libvint_test::CMessageRecorder> m_recorder = std::make_shared<libvint_test::CMessageRecorder>();
  size_t m_seen = 0;
  std::shared_ptr<libvint::CStage> m_pageStage;
  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_params;
  CMissionsStore m_store;
  CMissionItem m_seven{"missions7", "7"};
  std::shared_ptr<std::vector<std::string>> m_log = std::make_shared<std::vector<std::string>>();
  std::vector<std::shared_ptr<CDetailsPage>> m_details;
  std::shared_ptr<CContextPage> m_context;
  std::shared_ptr<CGenericMissionsPromoViewPages> m_page;
  STndPromotionDetailFactories m_saved;
};

TEST_F(CMissionsPageTest, CreateNeedsTheViewRecordWithBothKeysAndBuildsNothingYet) {
  struct SCase {
    const char* custom;
    bool created;
  };
  const SCase cases[] = {
      {R"({ view: { containerDefPrefix: "msnDef", containerId: "msn" } })", true},
      {R"({ view: { containerDefPrefix: "msnDef", containerId: 5 } })", true},
      {R"({ view: { containerDefPrefix: "msnDef" } })", false},
      {R"({ view: "msnDef" })", false},
      {R"({ containerDefPrefix: "msnDef", containerId: "msn" })", false},
  };
  for (const SCase& c : cases) {
    CMissionItem item("missions7", "7");
    item.custom = widgettest::Def(c.custom);
    EXPECT_EQ(MakePage(item), c.created) << c.custom;
    EXPECT_EQ(m_pageStage->FindObjectByName("msn"), nullptr) << c.custom;
    if (c.created) {
      EXPECT_EQ(m_page->GetMissionId(), 7u);
    }
  }
  m_page = std::make_shared<CGenericMissionsPromoViewPages>(&m_store);
  EXPECT_FALSE(m_page->Create(nullptr, m_parent, &m_params));
  ASSERT_TRUE(m_page->Create(&m_seven, m_parent, &m_params));
  EXPECT_FALSE(m_page->Create(&m_seven, m_parent, &m_params)) << "a second Create";
}

TEST_F(CMissionsPageTest, ShowsTheFirstOpenPhaseWithItsProgressAndLabels) {
  ASSERT_TRUE(MakePage(m_seven));
  EXPECT_FALSE(m_page->Show(true)) << "Show answers false in every case";
  ASSERT_TRUE(m_page->IsShown());
  ASSERT_NE(Switch(), nullptr);
  EXPECT_TRUE(m_pageStage->FindObjectByName("msn")->IsVisible());
  EXPECT_EQ(m_page->GetCurrentSubPage(), 2);
  EXPECT_EQ(m_page->GetProgressIndex(), 1);
  EXPECT_EQ(m_page->GetSubPageCount(), 3);
  EXPECT_TRUE(m_page->HasContextPage());
  std::vector<TTndString<char>> labels;
  EXPECT_TRUE(m_page->GetProgressLabels(labels));
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(std::string(labels[2].c_str()), "3");
  ASSERT_EQ(m_details.size(), 1u);
  EXPECT_TRUE(m_details[0]->IsShown());
  EXPECT_EQ(m_details[0]->Text(), "Phase 3");
  EXPECT_EQ(m_details[0]->item, &m_seven);
  EXPECT_EQ(Switch()->GetCurrentPage(), 2);
  CTndVariant banner;
  ASSERT_TRUE(m_page->GetBannerTextures(banner));
  EXPECT_EQ(std::string(banner.GetVector()[0]->GetOrAdd("id")->ToString().c_str()), "missionsBanner");
}

TEST_F(CMissionsPageTest, DrawsTheOpenPhaseAndSlidesTheContextPageOverIt) {
  ASSERT_TRUE(MakePage(m_seven));
  m_page->Show(true);
  LayOut();
  platform::gpu::SRgbaImage frame = DrawPageStage();
  Keep(frame, "missions_page_phase3.png");
  EXPECT_EQ(BlueRows(frame, 400), 300) << "the details page's 300 rows";
  EXPECT_EQ(m_details[0]->Text(), "Phase 3");

  ASSERT_TRUE(m_page->ShowContextPage());
  Advance(0);
  Advance(200);
  LayOut();
  frame = DrawPageStage();
  Keep(frame, "missions_page_context.png");
  EXPECT_EQ(BlueRows(frame, 400), 300) << "the context page alone";
  EXPECT_EQ(m_context->Text(), "Phases");
  EXPECT_FALSE(m_details[0]->IsShown());
}

TEST_F(CMissionsPageTest, MissionsWithOneOrEveryPhaseDoneAndUnknownMissions) {
  CMissionItem one("missions8", "8");
  ASSERT_TRUE(MakePage(one));
  m_page->Show(true);
  EXPECT_FALSE(m_page->HasContextPage());
  EXPECT_EQ(m_page->GetSubPageCount(), 1);
  EXPECT_EQ(m_page->GetCurrentSubPage(), 0);

  CMissionItem done("missions9", "9");
  m_page->SelectItem(&done);
  EXPECT_EQ(m_page->GetCurrentSubPage(), -1) << "every phase done: no details page";
  EXPECT_TRUE(m_page->HasContextPage());
  for (const auto& page : m_details) EXPECT_FALSE(page->IsShown());

  CMissionItem unknown("missions40", "40");
  m_page->SelectItem(&unknown);
  EXPECT_FALSE(m_page->HasContextPage());
  EXPECT_EQ(m_page->GetSubPageCount(), 0);
  EXPECT_EQ(m_page->GetProgressIndex(), -1);
  std::vector<TTndString<char>> labels;
  m_page->GetProgressLabels(labels);
  EXPECT_TRUE(labels.empty());
}

TEST_F(CMissionsPageTest, StepsThroughPhasesWithAPoolOfTwo) {
  CMissionItem item("missions7", "7");
  item.custom = m_seven.custom;
  m_store.table.Add(R"({ missionid: 7, phases: [ { phase: 1, done: 0 }, { phase: 2, done: 0 },
                                                  { phase: 3, done: 0 } ] })");
  ASSERT_TRUE(MakePage(item));
  m_page->Show(true);
  LayOut();
  libvint::CPageSwitch* pageSwitch = Switch();
  ASSERT_NE(pageSwitch, nullptr);
  for (const int32_t phase : {1, 2, 0}) {
    m_page->ShowSubPage(phase);
    pageSwitch->AdvanceTime(300);
    EXPECT_EQ(m_page->OnMessage(pageSwitch, libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(phase)), -1);
    EXPECT_EQ(m_page->GetCurrentSubPage(), phase);
  }
  EXPECT_EQ(m_details.size(), 2u) << "the pool never grows past two pages";
  ASSERT_EQ(m_page->GetPoolKeys().size(), 2u);
  EXPECT_TRUE(m_page->GetPoolKeys()[0] == 0 || m_page->GetPoolKeys()[1] == 0);
  int shown = 0;
  for (const auto& page : m_details) shown += page->IsShown() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(PostedCounts()[VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED], 3);

  libvint::CPageSwitch other;
  EXPECT_EQ(m_page->OnMessage(&other, libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(1)), -1);
  EXPECT_EQ(m_page->GetCurrentSubPage(), 0) << "another page switch's selection is ignored";

  m_page->Show(false);
  EXPECT_EQ(pageSwitch->GetAdapter(), nullptr);
  EXPECT_EQ(m_page->OnMessage(pageSwitch, VRM_TNDPOKERLIB_MISSIONS_SELECTION, widgettest::Def(R"({ selection: 1 })")),
            -1)
      << "a selection while hidden is ignored";
}

TEST_F(CMissionsPageTest, SlidesTheContextPageDownAndTheDetailsInFromTheSide) {
  ShowContextOverPhaseThree();
  libvint::CDisplayObject* context = m_context->GetRootObject().get();
  libvint::CPageSwitch* pageSwitch = Switch();
  EXPECT_EQ(TopMargin(context), 0);
  EXPECT_FALSE(pageSwitch->IsVisible());
  EXPECT_EQ(m_page->GetSubPageCount(), 1) << "one page while the context page is shown";
  std::map<uint32_t, int> posted = PostedCounts();

  EXPECT_EQ(m_page->OnMessage(pageSwitch, VRM_TNDPOKERLIB_MISSIONS_SELECTION, widgettest::Def(R"({ selection: "1" })")),
            0);
  // 800 wide over an 800 wide viewport, in vw: 1.02 viewports.
  constexpr int32_t kDistance = 816;
  Advance(0);
  EXPECT_EQ(LeftMargin(context), 0);
  EXPECT_EQ(LeftMargin(pageSwitch), kDistance);
  Advance(100);
  // easeOutCubic at half time: 1 - 0.5^3 = 0.875 of the way.
  EXPECT_NEAR(LeftMargin(context), -714, 1);
  EXPECT_NEAR(LeftMargin(pageSwitch), 102, 1);
  EXPECT_TRUE(pageSwitch->IsVisible()) << "shown once the slide started";
  EXPECT_TRUE(m_page->IsSliding());
  Advance(100);
  EXPECT_EQ(LeftMargin(context), -kDistance);
  EXPECT_EQ(LeftMargin(pageSwitch), 0);
  EXPECT_FALSE(m_page->IsSliding());
  EXPECT_FALSE(m_page->IsContextPageShown());
  Advance(100);
  posted = PostedCounts();
  EXPECT_EQ(posted[VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED], 1);
  EXPECT_EQ(posted[VRM_TNDPOKERLIB_PROMOTIONS_VIEW_STEP_111244], 0);

  ASSERT_TRUE(m_page->ShowContextPage());
  LayOut();
  Advance(0);
  Advance(100);
  Advance(100);
  Advance(100);
  posted = PostedCounts();
  EXPECT_EQ(posted[VRM_TNDPOKERLIB_PROMOTIONS_VIEW_STEP_111244], 1);
  EXPECT_EQ(posted[VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED], 0);
  EXPECT_TRUE(m_page->IsContextPageShown());
  EXPECT_FALSE(pageSwitch->IsVisible());
  EXPECT_EQ(pageSwitch->GetAdapter(), nullptr) << "the details panel is emptied";
}

TEST_F(CMissionsPageTest, AnOrientationChangeFinishesTheSlideAndRestoresThePhase) {
  ShowContextOverPhaseThree();
  m_page->ShowSubPage(2);
  Advance(0);
  Advance(50);
  ASSERT_TRUE(m_page->IsSliding());
  m_page->SetOrientation(1);
  EXPECT_FALSE(m_page->IsSliding());
  EXPECT_EQ(LeftMargin(Switch()), 0) << "the end values are applied";
  EXPECT_FALSE(m_pageStage->FindObjectByName("msn")->IsVisible());
  EXPECT_EQ(m_context->hidden, 1) << "HideRoot, not a one-argument orientation change";
  EXPECT_EQ(PostedCounts()[VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED], 1);

  m_page->Resize(1, m_pageStage.get());
  EXPECT_EQ(m_context->rebound, 1);
  EXPECT_TRUE(m_pageStage->FindObjectByName("msn")->IsVisible());
  EXPECT_EQ(Switch()->GetCurrentPage(), 2);
  EXPECT_EQ(Switch()->GetAdapter().get() != nullptr, true);
  EXPECT_TRUE(Switch()->IsVisible());
}

TEST_F(CMissionsPageTest, AViewportWithoutSizeSlidesByOnePixel) {
  ShowContextOverPhaseThree();
  m_pageStage->SetSize(0, 0);
  m_page->ShowSubPage(1);
  Advance(0);
  EXPECT_EQ(LeftMargin(Switch()), 1);
  Advance(200);
  EXPECT_EQ(LeftMargin(m_context->GetRootObject().get()), -1);
}

// The render thread runs the slide handlers while the message thread picks
// phases; both sides hold the stage lock, so ASan and UBSan stay quiet.
TEST_F(CMissionsPageTest, HandlersOnTheRenderThreadWhileTheMessageThreadSelectsPhases) {
  ShowContextOverPhaseThree();
  std::atomic<bool> stop = false;
  std::thread render([&] {
    while (!stop) Advance(16);
  });
  for (int round = 0; round < 200; ++round) {
    const int32_t phase = round % 3;
    if (round % 2 == 0) {
      m_page->ShowContextPage();
    } else {
      m_page->OnMessage(Switch(), VRM_TNDPOKERLIB_MISSIONS_SELECTION,
                        widgettest::Def("{ selection: " + std::to_string(phase) + " }"));
    }
    m_page->OnMessage(Switch(), libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(phase));
  }
  stop = true;
  render.join();
  EXPECT_LE(m_details.size(), 2u);
}

TEST_F(CMissionsPageTest, DestroyedWhileASlideRunsCallsNothingLater) {
  ShowContextOverPhaseThree();
  m_page->ShowSubPage(1);
  Advance(0);
  Advance(50);
  m_page.reset();
  Advance(200);
  EXPECT_EQ(PostedCounts()[VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED], 0);
}

}  // namespace
}  // namespace tndpokerlib
