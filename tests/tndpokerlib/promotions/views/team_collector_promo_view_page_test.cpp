#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/promotions/views/views_doubles.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/promotions/views/iteam_collector_promo_full_view_popup.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/promotions/views/team_collector_promo_view_page.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tndpokerlib {
namespace {

class CCollectorMissionsTable : public ITndPokerDBMissionsTable {
 public:
  void Add(const std::string& json) {
    auto record = std::make_shared<CTndPokerMissionRecord>(widgettest::Def(json));
    missions[record->GetMissionId()] = record;
  }
  TndMissionRecordPtr GetMission(uint32_t id) override {
    ++reads;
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
  int reads = 0;
};

class CCollectorStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) == kMissionsTableGuid && withMissions) return *out = &table, true;
    if (std::string(guid) == kPokerTokenDataTableGuid) return *out = static_cast<ITndPokerTokenData*>(&session), true;
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "sg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

  CCollectorMissionsTable table;
  CTndPokerTokenData session;
  bool withMissions = true;
};

class CCollectorItem : public viewstest::CItem {
 public:
  explicit CCollectorItem(std::string missionKey)
      : viewstest::CItem("teamcollector", 10, 0), key(std::move(missionKey)) {
    custom = widgettest::Def(R"({ containerDefPrefix: "tcDef", cpViewBannerTextures: [ { id: "tcBanner" } ] })");
  }
  bool GetServerId(TTndString<char>& out) override { return out = key.c_str(), !key.empty(); }
  std::string key;
};

// Counts what the page asks of its full view.
class CCollectorFullView : public ITeamCollectorPromoFullViewPopup {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    received.push_back(id);
    return -1;
  }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant* params) override {
    ++created;
    onStageObject = object != nullptr;
    return params != nullptr && createAnswer;
  }
  void SetMissionId(uint32_t id) override { missionId = id; }
  bool Show(bool show) override {
    shows.push_back(show);
    return true;
  }
  void SetOrientation(uint32_t) override { ++orientations; }
  void Resize(uint32_t, libvint::IStage*) override { ++resizes; }

  bool createAnswer = true;
  int created = 0;
  bool onStageObject = false;
  uint32_t missionId = 0;
  std::vector<bool> shows;
  std::vector<uint32_t> received;
  int orientations = 0;
  int resizes = 0;
};

// The application whose brand code the description may name.
class CBrandApp : public CTndPokerLibApp {
 public:
  bool Initialize() override { return true; }
  void GetVersion(TTndString<char>& out) override { out = "1.0"; }
};

class CMonetaryHub : public viewstest::CHub {
 public:
  bool IsMonetary(const TTndString<char>&) override { return monetary; }
  bool monetary = true;
};

// Phase 1 done (two steps), phase 2 open: step 7 done with its progress,
// step 8 open with a format argument, step 9 open; phase 3 open.
constexpr const char* kMissionTwelve = R"({ missionid: 12, phases: [
  { phase: 1, phaseid: 31, done: 1, expires: 1767139200, steps: [ [ 7, 1 ], [ 8, 1, "2" ] ] },
  { phase: 2, phaseid: 32, done: 0, expires: 1767268800,
    steps: [ [ 7, 1 ], [ 8, 0, "3" ], [ 9, 0 ] ],
    stepProgress: [ { step: 8, current: 1, max: 3 }, { step: 9, current: 2 } ] },
  { phase: 3, phaseid: 33, done: 0, steps: [ [ 10, 0 ] ] },
  { phase: 4, phaseid: 34, done: 0, steps: [] } ] })";

// The page's frame: three step items in a row (icon, progress, task, a green
// check mark), the prize, the expiry, the description and the button.
constexpr const char* kPage = R"({ type: "framelayout", name: "tc", layout_width: 800, layout_height: 400,
  children: [
  { type: "quad", color: [255, 20, 30, 60], layout_width: "match_parent", layout_height: "match_parent" },
  { type: "linearlayout", orientation: "horizontal", layout_width: "match_parent", layout_height: 200, children: [
    ITEM0, ITEM1, ITEM2 ] },
  { type: "text", name: "tcRewardText", font: "mono", font_size: 20, text: "", color: [255, 255, 255, 255],
    layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: 220, layout_marginLeft: 10 },
  { type: "text", name: "tcTextExpiredValue", font: "mono", font_size: 14, text: "",
    layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: 260, layout_marginLeft: 10 },
  { type: "text", name: "tcDescription", font: "mono", font_size: 14, text: "",
    layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: 300, layout_marginLeft: 10 },
  { type: "quad", name: "tcOpenFullViewButton", color: [255, 200, 200, 0], layout_width: 80, layout_height: 30,
    layout_marginTop: 350, layout_marginLeft: 700 } ] })";

constexpr const char* kItem = R"({ type: "framelayout", name: "teamCollectorPromoViewItemN", layout_width: 260,
  layout_height: 200, layout_marginLeft: 6, visible: false, children: [
  { type: "image", layout_width: 64, layout_height: 64, layout_gravity: "center_horizontal|top" },
  { type: "text", font: "mono", font_size: 14, text: "", layout_width: "wrap_content",
    layout_height: "wrap_content", layout_marginTop: 80 },
  { type: "text", font: "mono", font_size: 14, text: "", layout_width: "wrap_content",
    layout_height: "wrap_content", layout_marginTop: 110 },
  { type: "quad", color: [255, 0, 255, 0], layout_width: 20, layout_height: 20, layout_gravity: "right|top",
    visible: false } ] })";

std::string CollectorPageDefinition() {
  std::string page = kPage;
  for (int n = 0; n < 3; ++n) {
    std::string item = kItem;
    item.replace(item.find("ItemN"), 5, "Item" + std::to_string(n));
    page.replace(page.find("ITEM" + std::to_string(n)), 5, item);
  }
  return page;
}

constexpr const char* kConfiguration = R"({ colors: { textTaskCompleted: 4287137928, textTaskActive: 4294967040 },
  descriptionLangIdPrefix: "tc.desc.", completedImageAlpha: 0.9, nonCompletedImageAlpha: 0.3,
  childrenPatterns: {
    landscape: { imageItemIcon: "0", textItemProgress: "1", textItemDescription: "2", imageItemCheckmark: "3" },
    portrait: { imageItemIcon: "0", textItemProgress: "1", textItemDescription: "2", imageItemCheckmark: "3" } } })";

class CTeamCollectorPageTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    m_parent = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "tcParent", width: 800, height: 400 })"));
    m_stage->AddChild(m_parent);
    // The teams' icons: the default avatar under each step's name.
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    for (int team = 7; team <= 10; ++team) {
      ASSERT_TRUE(m_assets->QueueTextureFromFile(request, AssetFile("media/avatars/default.png").c_str(),
                                                 "teamCollector/" + std::to_string(team), "", true, false, false));
    }
    ASSERT_TRUE(m_assets->StartLoading());
    const auto loaded = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(loaded.back().id, libvint::VRM_LIBVINT_ASSETS_LOADED);
    m_baseline = loaded.size();
    SetConfiguration(kConfiguration);
    m_store.table.Add(kMissionTwelve);
    m_store.session.Parse(widgettest::Def(R"({ jurisdiction: "mt" })"));
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(widgettest::Def(R"({ srv: { mission: {
      step: { name: { "7": "Lions", "8": "Bears", "9": "Hawks" },
              desc: { "7": "Win a hand", "8": "Win {0} hands", "9": "Play" } },
      phase: { prize: { "31": "Five euros", "32": "Ten euros" } } } },
      tc: { desc: { "mid-12": "Twelve's rules", default: "The rules" } } })"),
                                                                   "");
    m_saved = TndGetPromotionDetailFactories();
    TndGetPromotionDetailFactories().teamCollectorFullViewPopup = [this] {
      auto view = std::make_shared<CCollectorFullView>();
      view->createAnswer = m_fullViewCreates;
      m_fullViews.push_back(view);
      return view;
    };
  }
  void TearDown() override {
    m_page.reset();
    TndGetPromotionDetailFactories() = m_saved;
    controlstest::CControlsTest::TearDown();
  }
  void SetConfiguration(const std::string& configuration) {
    const std::string page = CollectorPageDefinition();
    m_params = widgettest::Def("{ tcDefLandscape: " + page + ", tcDefPortrait: " + page +
                               ", tcDefConfiguration: " + configuration + " }");
  }
  // One collector page at a time, as in the view: the last one's tree goes.
  bool MakePage(CCollectorItem& item) {
    m_page.reset();
    m_parent->RemoveChildren(0, -1);
    m_page = std::make_shared<CTeamCollectorPromoViewPage>(&m_store);
    if (!m_page->Create(&item, m_parent, &m_params)) return false;
    m_page->SelectItem(&item);
    return true;
  }
  void LayOut() {
    m_parent->Measure(widgettest::Exactly(800), widgettest::Exactly(400));
    m_parent->Layout(0, 0, 800, 400);
  }
  CTeamCollectorPromoViewPage::SItemParts& ItemAt(size_t index) { return m_page->GetParts()->items.at(index); }
  static std::string TextOf(libvint::CTextField* field) { return field != nullptr ? field->GetText().c_str() : "-"; }
  static std::string Texture(const CTeamCollectorPromoViewPage::SItemParts& item) {
    return item.icon->GetTextureName().c_str();
  }
  std::vector<std::string> Labels() {
    std::vector<TTndString<char>> labels;
    EXPECT_TRUE(m_page->GetProgressLabels(labels));
    std::vector<std::string> out;
    for (const auto& label : labels) out.emplace_back(label.c_str());
    return out;
  }

  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_params;
  CCollectorStore m_store;
  CCollectorItem m_twelve{"12"};
  std::shared_ptr<CTeamCollectorPromoViewPage> m_page;
  std::vector<std::shared_ptr<CCollectorFullView>> m_fullViews;
  bool m_fullViewCreates = true;
  STndPromotionDetailFactories m_saved;
};

TEST_F(CTeamCollectorPageTest, CreateNeedsTheTableTheDefinitionsTheConfigurationAndAMission) {
  ASSERT_TRUE(MakePage(m_twelve));
  EXPECT_EQ(m_page->GetMissionId(), 12u);
  EXPECT_EQ(m_stage->FindObjectByName("tc"), nullptr) << "nothing is built before Show";
  EXPECT_FALSE(m_page->Create(&m_twelve, m_parent, &m_params)) << "a second Create";

  CCollectorItem noKey("");
  EXPECT_FALSE(MakePage(noKey));
  CCollectorItem otherPrefix("12");
  otherPrefix.custom = widgettest::Def(R"({ containerDefPrefix: "other" })");
  EXPECT_FALSE(MakePage(otherPrefix));
  m_params = widgettest::Def("{ tcDefLandscape: " + CollectorPageDefinition() + " }");
  EXPECT_FALSE(MakePage(m_twelve)) << "no configuration";
  SetConfiguration(kConfiguration);
  m_store.withMissions = false;
  EXPECT_FALSE(MakePage(m_twelve)) << "no missions table";
}

TEST_F(CTeamCollectorPageTest, ShowsTheOpenPhaseStepByStepAndMovesBetweenPhases) {
  ASSERT_TRUE(MakePage(m_twelve));
  EXPECT_EQ(m_page->GetCurrentSubPage(), -2) << "before the first Show";
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_FALSE(m_page->Show(true));
  ASSERT_NE(m_page->GetParts(), nullptr);
  ASSERT_EQ(m_page->GetParts()->items.size(), 3u);
  EXPECT_TRUE(m_stage->FindObjectByName("tc")->IsVisible());
  EXPECT_EQ(m_page->GetCurrentSubPage(), 1);
  EXPECT_EQ(m_page->GetSubPageCount(), 4);
  EXPECT_EQ(m_page->GetProgressIndex(), 0);

  EXPECT_EQ(Texture(ItemAt(0)), "teamCollector/7");
  EXPECT_EQ(TextOf(ItemAt(0).task), "Lions: Win a hand");
  EXPECT_FLOAT_EQ(ItemAt(0).icon->GetAlpha(), 0.9f);
  EXPECT_EQ(ItemAt(0).task->GetColor(), 4287137928u);
  EXPECT_TRUE(ItemAt(0).checkmark->IsVisible());
  EXPECT_FALSE(ItemAt(0).progress->IsVisible()) << "no progress entry for step 7";
  EXPECT_EQ(TextOf(ItemAt(1).task), "Bears: Win 3 hands");
  EXPECT_FLOAT_EQ(ItemAt(1).icon->GetAlpha(), 0.3f);
  EXPECT_EQ(ItemAt(1).task->GetColor(), 4294967040u);
  EXPECT_FALSE(ItemAt(1).checkmark->IsVisible());
  EXPECT_EQ(TextOf(ItemAt(1).progress), "1/3");
  EXPECT_TRUE(ItemAt(1).progress->IsVisible());
  EXPECT_FALSE(ItemAt(2).progress->IsVisible()) << "an entry without max";
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(ItemAt(i).root->IsVisible()) << i;
  EXPECT_EQ(TextOf(m_page->GetParts()->reward), "Ten euros");
  EXPECT_NE(TextOf(m_page->GetParts()->expiry).find("2026-01-01"), std::string::npos);

  ASSERT_TRUE(m_page->ShowSubPage(0));
  EXPECT_EQ(m_page->GetCurrentSubPage(), 0);
  EXPECT_EQ(TextOf(ItemAt(1).task), "Bears: Win 2 hands");
  EXPECT_TRUE(ItemAt(1).checkmark->IsVisible());
  EXPECT_TRUE(ItemAt(2).root->IsVisible()) << "items beyond the steps are left alone";
  EXPECT_EQ(TextOf(ItemAt(2).task), "Hawks: Play");
  EXPECT_EQ(TextOf(m_page->GetParts()->reward), "Five euros");

  ASSERT_TRUE(m_page->Show(false));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(m_page->GetCurrentSubPage(), 0) << "a later Show keeps the phase chosen";
  ASSERT_TRUE(m_page->ShowSubPage(9));
  EXPECT_EQ(m_page->GetCurrentSubPage(), 9);
  EXPECT_EQ(TextOf(m_page->GetParts()->reward), "Five euros") << "a phase the mission lacks changes nothing";
}

TEST_F(CTeamCollectorPageTest, StepShapesSetWhatTheyHoldAndLeaveTheRest) {
  struct SCase {
    const char* step;
    float alpha;
    uint32_t colour;
    bool check;
  };
  // Each runs after a step [7, 1] marked the item done (alpha 0.9, grey, check).
  const SCase cases[] = {
      {"[ 7 ]", 0.9f, 4287137928u, true},
      {"[ 7, 1 ]", 0.9f, 4287137928u, true},
      {"[ 7, 0 ]", 0.3f, 4294967040u, false},
      {R"([ 7, "1" ])", 0.3f, 4294967040u, false},
  };
  for (const SCase& c : cases) {
    m_store.table.missions.clear();
    m_store.table.Add(R"({ missionid: 12, phases: [ { phase: 1, steps: [ [ 7, 1 ] ] },
                                                   { phase: 2, steps: [ )" +
                      std::string(c.step) + " ] } ] }");
    ASSERT_TRUE(MakePage(m_twelve));
    ASSERT_TRUE(m_page->Show(true));
    ASSERT_TRUE(m_page->ShowSubPage(0));
    ASSERT_TRUE(m_page->ShowSubPage(1));
    EXPECT_EQ(Texture(ItemAt(0)), "teamCollector/7") << c.step;
    EXPECT_EQ(TextOf(ItemAt(0).task), "Lions: Win a hand") << c.step;
    EXPECT_FLOAT_EQ(ItemAt(0).icon->GetAlpha(), c.alpha) << c.step;
    EXPECT_EQ(ItemAt(0).task->GetColor(), c.colour) << c.step;
    EXPECT_EQ(ItemAt(0).checkmark->IsVisible(), c.check) << c.step;
  }
}

TEST_F(CTeamCollectorPageTest, LabelsCountFromTheConfiguredFirstOne) {
  struct SCase {
    const char* first;
    std::vector<std::string> labels;
  };
  const SCase cases[] = {
      {R"("1")", {"1", "2", "3", "4"}}, {R"("A")", {"A", "B", "C", "D"}}, {nullptr, {"A", "B", "C", "D"}},
      {R"("0")", {"0", "1", "2", "3"}}, {R"("")", {"A", "B", "C", "D"}},  {"5", {"A", "B", "C", "D"}},
  };
  for (const SCase& c : cases) {
    SetConfiguration(c.first == nullptr
                         ? std::string("{}")
                         : std::string("{ progressiveDetailPagesAbbreviationsFirstIndex: ") + c.first + " }");
    ASSERT_TRUE(MakePage(m_twelve));
    EXPECT_EQ(Labels(), c.labels) << (c.first != nullptr ? c.first : "none");
  }
}

TEST_F(CTeamCollectorPageTest, AMissionAllDoneStartsAtPhaseOneAndAMissingOneShowsNothing) {
  m_store.table.Add(R"({ missionid: 13, phases: [ { phase: 1, phaseid: 31, done: 1, steps: [ [ 7, 1 ] ] },
                                                 { phase: 2, phaseid: 32, done: 1, steps: [ [ 8, 1 ] ] } ] })");
  CCollectorItem thirteen("13");
  ASSERT_TRUE(MakePage(thirteen));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(m_page->GetCurrentSubPage(), 0);
  EXPECT_EQ(m_page->GetProgressIndex(), -2);
  EXPECT_EQ(TextOf(m_page->GetParts()->reward), "Five euros");

  CCollectorItem missing("99");
  ASSERT_TRUE(MakePage(missing));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(m_page->GetSubPageCount(), 0);
  EXPECT_EQ(m_page->GetProgressIndex(), -1);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(TextOf(m_page->GetParts()->reward), "");
  EXPECT_EQ(m_page->GetCurrentSubPage(), -2);

  // The mission arrives: the update reads it again.
  m_store.table.Add(R"({ missionid: 99, phases: [ { phase: 1, phaseid: 32, done: 0, steps: [ [ 9, 0 ] ] } ] })");
  EXPECT_EQ(m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant()), -1);
  EXPECT_EQ(TextOf(m_page->GetParts()->reward), "Ten euros");
  EXPECT_EQ(TextOf(ItemAt(0).task), "Hawks: Play");
}

TEST_F(CTeamCollectorPageTest, TheDescriptionFollowsTheMissionAndTheJurisdictionNotTheLanguage) {
  struct SCase {
    const char* key;
    const char* langId;
  };
  const SCase cases[] = {{"12", "tc.desc.mid-12"}, {"13", "tc.desc.default"}, {"112", "tc.desc.default"}};
  m_store.table.Add(R"({ missionid: 13, phases: [ { phase: 1 } ] })");
  m_store.table.Add(R"({ missionid: 112, phases: [ { phase: 1 } ] })");
  for (const SCase& c : cases) {
    CCollectorItem item(c.key);
    ASSERT_TRUE(MakePage(item));
    ASSERT_TRUE(m_page->Show(true));
    EXPECT_EQ(std::string(m_page->GetParts()->description->GetLangIdText().c_str()), c.langId) << c.key;
  }
  libvint::CTextField* description = m_page->GetParts()->description;
  description->SetLangIdText("marker");
  m_page->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant());
  EXPECT_EQ(std::string(description->GetLangIdText().c_str()), "marker") << "a language change alone";
  m_store.session.Parse(widgettest::Def(R"({ jurisdiction: "fr" })"));
  m_page->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant());
  EXPECT_EQ(std::string(description->GetLangIdText().c_str()), "tc.desc.default") << "a new jurisdiction";
}

// The description's suffix, first match: the mission's own, the brand's,
// the non-monetary one where the promotions are not monetary, the default.
TEST_F(CTeamCollectorPageTest, TheDescriptionTakesTheFirstSuffixThatHasAText) {
  CBrandApp app;
  app.SetBrandCode("morvikfr");
  CMonetaryHub hub;
  // The container forgets the hub before it goes, whatever ends the test.
  struct SRelease {
    ~SRelease() { TndReleasePokerServiceContainer(); }
  } release;
  ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(
      kPromotionsHelperServiceGuid, std::shared_ptr<ITndPokerLibService>(&hub, [](ITndPokerLibService*) {})));
  struct SCase {
    const char* name;
    std::vector<std::string> texts;
    bool monetary;
    const char* suffix;
  };
  const SCase cases[] = {
      {"the mission's own", {"mid-12", "morvikfr", "nonMonetary", "default"}, false, "mid-12"},
      {"another mission's", {"mid-13", "default"}, false, "default"},
      {"the brand's", {"morvikfr", "nonMonetary", "default"}, false, "morvikfr"},
      {"not monetary", {"nonMonetary", "default"}, false, "nonMonetary"},
      {"monetary", {"nonMonetary", "default"}, true, "default"},
      {"no texts", {}, false, "default"},
  };
  int round = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A prefix of its own per case: the others' texts do not count.
    const std::string prefix = "tcs" + std::to_string(round++) + ".";
    std::string configuration = kConfiguration;
    configuration.replace(configuration.find("tc.desc."), 8, prefix);
    SetConfiguration(configuration);
    for (const std::string& suffix : c.texts) {
      libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(
          widgettest::Def("{ \"" + prefix + suffix + "\": \"x\" }"), "");
    }
    hub.monetary = c.monetary;
    ASSERT_TRUE(MakePage(m_twelve));
    ASSERT_TRUE(m_page->Show(true));
    EXPECT_EQ(std::string(m_page->GetParts()->description->GetLangIdText().c_str()), prefix + c.suffix);
  }
}

TEST_F(CTeamCollectorPageTest, TheButtonOpensOneFullViewForTheMission) {
  ASSERT_TRUE(MakePage(m_twelve));
  libvint::CDisplayObject* button = nullptr;
  EXPECT_EQ(m_page->OnMessage(m_parent.get(), 514, CTndVariant()), -1) << "hidden";
  ASSERT_TRUE(m_page->Show(true));
  button = m_page->GetParts()->openFullViewButton;
  ASSERT_NE(button, nullptr);
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(button, 514, CTndVariant()), 0);
  EXPECT_EQ(m_page->OnMessage(button, 514, CTndVariant()), 0);
  int steps = 0;
  for (const auto& message : PostedMessages()) steps += message.id == VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP ? 1 : 0;
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(m_fullViews.empty()) << "the click only posts";

  m_page->OnMessage(button, VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP, CTndVariant());
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP, CTndVariant());
  ASSERT_EQ(m_fullViews.size(), 1u);
  const std::shared_ptr<CCollectorFullView> view = m_fullViews[0];
  EXPECT_EQ(view->created, 1);
  EXPECT_EQ(view->missionId, 12u);
  EXPECT_EQ(view->shows, (std::vector<bool>{true, true}));
  EXPECT_EQ(view->received,
            (std::vector<uint32_t>{VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP, VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP}));
  m_page->SetOrientation(1);
  m_page->Resize(2, m_stage.get());
  EXPECT_EQ(view->orientations, 1);
  EXPECT_EQ(view->resizes, 1);
  ASSERT_TRUE(m_page->Show(false));
  EXPECT_EQ(view->shows.back(), false);
}

TEST_F(CTeamCollectorPageTest, AFullViewThatFailsIsMadeAgainAtTheNextRequest) {
  m_fullViewCreates = false;
  ASSERT_TRUE(MakePage(m_twelve));
  ASSERT_TRUE(m_page->Show(true));
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP, CTndVariant());
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_TEAM_COLLECTOR_STEP, CTndVariant());
  ASSERT_EQ(m_fullViews.size(), 2u);
  EXPECT_EQ(m_page->GetFullView(), nullptr);
  EXPECT_TRUE(m_fullViews[0]->shows.empty());
}

TEST_F(CTeamCollectorPageTest, DrawsTheDoneStepsCheckMarksAndThePhaseTexts) {
  ASSERT_TRUE(MakePage(m_twelve));
  ASSERT_TRUE(m_page->Show(true));
  LayOut();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "team_collector_page.png");
  const auto green = [&](libvint::CDisplayObject* object) {
    libvint::SRect box;
    object->GetBounds(m_stage.get(), box);
    const SPixel pixel = PixelAt(frame, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    return pixel.r == 0 && pixel.g == 255 && pixel.b == 0;
  };
  const auto drawn = [&](libvint::CDisplayObject* object) {
    libvint::SRect box;
    object->GetBounds(m_stage.get(), box);
    int count = 0;
    for (int32_t y = box.top; y < box.bottom; ++y) {
      for (int32_t x = box.left; x < box.right; ++x) {
        const SPixel pixel = PixelAt(frame, x, y);
        count += pixel.r == 20 && pixel.g == 30 && pixel.b == 60 ? 0 : 1;
      }
    }
    return count;
  };
  for (size_t i = 0; i < 3; ++i) EXPECT_GT(drawn(ItemAt(i).icon), 64 * 64 / 4) << "team icon " << i;
  EXPECT_TRUE(green(ItemAt(0).checkmark));
  EXPECT_FALSE(green(ItemAt(1).checkmark));
  EXPECT_FALSE(green(ItemAt(2).checkmark));
  // The prize's text draws light pixels on the dark page.
  libvint::SRect reward;
  m_page->GetParts()->reward->GetBounds(m_stage.get(), reward);
  int light = 0;
  for (int32_t y = reward.top; y < reward.bottom; ++y) {
    for (int32_t x = reward.left; x < reward.right; ++x) light += PixelAt(frame, x, y).r > 200 ? 1 : 0;
  }
  EXPECT_GT(light, 20);
  EXPECT_GT(reward.right - reward.left, 60) << "\"Ten euros\" laid out";
}

}  // namespace
}  // namespace tndpokerlib
