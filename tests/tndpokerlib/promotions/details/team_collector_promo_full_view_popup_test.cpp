#include "tndpokerlib/promotions/details/team_collector_promo_full_view_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tests/tndpokerlib/promotions/views/font_views_fixture.h"
#include "tndpokerlib/data/poker_db_missions_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kGold = 0xFFFFD700;

std::string Item() {
  return R"({ type: "framelayout", children: [ { type: "image", texture: "ui/white" },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "old" } ] })";
}

std::string Group(int index, bool titled, int items) {
  std::string children = titled ? R"({ type: "text", font: "DejaVuSans", font_size: 14, text: "" },)" : "";
  for (int i = 0; i < items; ++i) children += Item() + ",";
  return "{ type: \"framelayout\", name: \"tcpGroup" + std::to_string(index) + "\"" +
         (titled ? ", tag: { indexOfGroupText: 0 }" : "") + ", children: [ " + children + " ] },";
}

// Five groups: 0 titled with three items, 1 untitled with two, 2 titled
// with two, 3 and 4 titled with one.
std::string Popup() {
  return R"({ type: "framelayout", name: "tcp", visible: false, tag: { configurationDefId: "tcpConfig" },
      children: [
      { type: "quad", name: "tcpOuterQuad", touchable: true, width: 800, height: 600 },
      { type: "quad", name: "tcpButtonClose", touchable: true, width: 40, height: 40 },
      { type: "text", name: "tcpDescription", font: "DejaVuSans", font_size: 12, text: "" },)" +
         Group(0, true, 3) + Group(1, false, 2) + Group(2, true, 2) + Group(3, true, 1) + Group(4, true, 1) + " ] }";
}

std::string CollectorDefinitions(const std::string& prefix = "tc.desc.") {
  return R"({ tcpConfig: {
    childrenPatterns: { landscape: { imageItemIcon: "0", textItemCountryAbbreviation: "1" },
                        portrait: { imageItemIcon: "1", textItemCountryAbbreviation: "0" } },
    colors: { textTaskCompleted: 4278255360, textTaskActive: "4286611584", textGroupCompleted: 4294956800 },
    descriptionLangIdPrefix: ")" +
         prefix + R"(", completedImageAlpha: 0.9, nonCompletedImageAlpha: 0.25 } })";
}

// Mission 12: phase 1 with three steps (a done flag as a number and as
// texts), phase 2 done with two, phase 3 with one full and one short step.
constexpr const char* kMission = R"({ missions: [ { missionid: 12, phases: [
    { phase: 1, phaseid: 501, done: 0, steps: [ [ 7, 1 ], [ 8, "false" ], [ 9, "yes" ] ] },
    { phase: 2, phaseid: 502, done: 1, steps: [ [ 10, 0 ], [ 11, "0" ] ] },
    { phase: 3, phaseid: 503, done: 0, steps: [ [ 12, 1 ], [ 13 ] ] } ] } ] })";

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

class CTeamCollectorPopupTest : public viewstest::CFontViewsTest {
 protected:
  void SetUp() override {
    viewstest::CFontViewsTest::SetUp();
    if (HasFatalFailure()) return;
    std::shared_ptr<ITndPokerLibService> hub(&m_hub, [](ITndPokerLibService*) {});
    ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kPromotionsHelperServiceGuid, hub));
    m_store.tables[kMissionsTableGuid] = static_cast<ITndPokerDBMissionsTable*>(&m_missions);
    m_missions.ApplyMissions(widgettest::Def(kMission));
    m_root = Creator().CreateFromDefinition(widgettest::Def(Popup()));
    ASSERT_NE(m_root, nullptr);
    m_stage->AddChild(m_root);
    m_definitions = widgettest::Def(CollectorDefinitions());
    Texts()->AddTexts(widgettest::Def(R"({ srv: { mission: { phase: { name: { "501": "Group stage",
        "502": "Quarter finals", "503": "Final" } } } },
        mission: { step: { abbrev: { "7": "FRA", "8": "GER", "9": "ITA", "10": "ESP", "11": "POR", "12": "NED" } } } })"),
                      "");
  }
  void TearDown() override {
    m_popup.reset();
    TndReleasePokerServiceContainer();
    viewstest::CFontViewsTest::TearDown();
  }
  static libvint::CLangLocalizer* Texts() { return libvint::CBoss::GetInstance()->GetLocalizer(nullptr); }
  void ShowPopup() {
    m_popup = std::make_shared<CTeamCollectorPromoFullViewPopup>(&m_store);
    ASSERT_TRUE(m_popup->Create(m_root, &m_definitions));
    m_popup->SetMissionId(12);
    ASSERT_TRUE(m_popup->Show(true));
    ASSERT_NE(m_popup->GetLayout(), nullptr);
    ASSERT_EQ(m_popup->GetLayout()->groups.size(), 5u);
  }
  libvint::CDisplayObject* Child(size_t group, int32_t child) {
    return m_popup->GetLayout()->groups[group]->GetChildObjectAt(child);
  }
  libvint::CTextField* Title(size_t group) { return dynamic_cast<libvint::CTextField*>(Child(group, 0)); }
  libvint::CImage* Icon(size_t group, int32_t child) {
    return dynamic_cast<libvint::CImage*>(Child(group, child)->GetChildObjectAt(0));
  }
  libvint::CTextField* Abbreviation(size_t group, int32_t child) {
    return dynamic_cast<libvint::CTextField*>(Child(group, child)->GetChildObjectAt(1));
  }
  std::string Description() { return m_popup->GetLayout()->description->GetLangIdText().c_str(); }

  CMonetaryHub m_hub;
  tndpokerlib::testing::CPromotionStore m_store;
  CTndPokerDBMissionsTable m_missions{&m_store, nullptr};
  std::shared_ptr<libvint::CDisplayObject> m_root;
  CTndVariant m_definitions;
  std::shared_ptr<CTeamCollectorPromoFullViewPopup> m_popup;
};

TEST_F(CTeamCollectorPopupTest, CreateNeedsTheMissionsTableAndTheTagsConfigurationName) {
  CTeamCollectorPromoFullViewPopup withoutTable(&m_store);
  m_store.tables.clear();
  EXPECT_FALSE(withoutTable.Create(m_root, &m_definitions));
  m_store.tables[kMissionsTableGuid] = static_cast<ITndPokerDBMissionsTable*>(&m_missions);
  const auto untagged = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "tcq" })"));
  m_stage->AddChild(untagged);
  CTeamCollectorPromoFullViewPopup noTag(&m_store);
  EXPECT_FALSE(noTag.Create(untagged, &m_definitions));
  CTeamCollectorPromoFullViewPopup popup(&m_store);
  ASSERT_TRUE(popup.Create(m_root, &m_definitions));
  EXPECT_EQ(popup.GetLook().taskActive, kGrey) << "a colour as decimal text";
  EXPECT_EQ(popup.GetLook().groupActive, kWhite) << "the default";
  EXPECT_FALSE(popup.Create(m_root, &m_definitions)) << "only once";
}

// Each group shows its phase; items take the steps in order, bright when
// done ("false" and "0" are not), faded otherwise.
TEST_F(CTeamCollectorPopupTest, GroupsShowTheirPhasesNameAndItemsBrightWhenCollected) {
  ASSERT_NO_FATAL_FAILURE(ShowPopup());
  EXPECT_TRUE(m_root->IsVisible());
  struct SItem {
    size_t group;
    int32_t child;
    const char* texture;
    const char* abbreviation;
    bool done;
  };
  const SItem items[] = {
      {0, 1, "teamCollector/7", "FRA", true},   {0, 2, "teamCollector/8", "GER", false},
      {0, 3, "teamCollector/9", "ITA", true},   {1, 0, "teamCollector/10", "ESP", false},
      {1, 1, "teamCollector/11", "POR", false}, {2, 1, "teamCollector/12", "NED", true},
  };
  for (const SItem& item : items) {
    SCOPED_TRACE(item.texture);
    EXPECT_EQ(Icon(item.group, item.child)->GetTextureName(), item.texture);
    EXPECT_FLOAT_EQ(Icon(item.group, item.child)->GetAlpha(), item.done ? 0.9f : 0.25f);
    EXPECT_EQ(Abbreviation(item.group, item.child)->GetText(), item.abbreviation);
    EXPECT_EQ(Abbreviation(item.group, item.child)->GetColor(), item.done ? kGreen : kGrey);
  }
  EXPECT_EQ(Title(0)->GetText(), "Group stage");
  EXPECT_EQ(Title(0)->GetColor(), kWhite);
  EXPECT_EQ(Title(2)->GetText(), "Final");
  EXPECT_EQ(Icon(2, 2)->GetTextureName(), "ui/white") << "a step without its flag";
  EXPECT_EQ(Abbreviation(2, 2)->GetText(), "old");
  EXPECT_EQ(Title(3)->GetText(), "") << "no fourth phase: the group stays";
  EXPECT_EQ(Abbreviation(3, 1)->GetText(), "old");
}

TEST_F(CTeamCollectorPopupTest, ADonePhasesNameTakesTheCompletedColour) {
  m_missions.ApplyMissions(widgettest::Def(R"({ missions: [ { missionid: 12, phases: [
      { phase: 1, phaseid: 501, done: 1, steps: [ [ 7, 1 ] ] } ] } ] })"));
  ASSERT_NO_FATAL_FAILURE(ShowPopup());
  EXPECT_EQ(Title(0)->GetColor(), kGold);
}

TEST_F(CTeamCollectorPopupTest, TheDescriptionTakesTheFirstSuffixThatHasAText) {
  CBrandApp app;
  app.SetBrandCode("morvikfr");
  struct SCase {
    const char* name;
    std::vector<std::string> texts;
    bool monetary;
    const char* suffix;
  };
  const SCase cases[] = {
      {"the mission's own", {"mid-12", "morvikfr", "nonMonetary"}, false, "mid-12"},
      {"the brand's", {"morvikfr", "nonMonetary"}, false, "morvikfr"},
      {"not monetary", {"nonMonetary"}, false, "nonMonetary"},
      {"monetary", {"nonMonetary"}, true, "default"},
      {"no texts", {}, false, "default"},
  };
  int round = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A prefix of its own per case: the texts of the others do not count.
    const std::string prefix = "tc" + std::to_string(round++) + ".";
    m_definitions = widgettest::Def(CollectorDefinitions(prefix));
    for (const std::string& suffix : c.texts) {
      Texts()->AddTexts(widgettest::Def("{ \"" + prefix + suffix + "\": \"x\" }"), "");
    }
    m_hub.monetary = c.monetary;
    // The stage's description as a first showing finds it.
    dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName("tcpDescription"))->SetLangIdText("");
    ASSERT_NO_FATAL_FAILURE(ShowPopup());
    EXPECT_EQ(Description(), prefix + c.suffix);
  }
}

// The suffix is chosen again only when the jurisdiction changed.
TEST_F(CTeamCollectorPopupTest, AJurisdictionChangeChoosesTheDescriptionAgain) {
  Texts()->AddTexts(widgettest::Def(R"({ "tc.desc.nonMonetary": "Points only" })"), "");
  m_store.Login(R"({"jurisdiction": "eu"})");
  ASSERT_NO_FATAL_FAILURE(ShowPopup());
  EXPECT_EQ(Description(), "tc.desc.default");
  m_hub.monetary = false;
  m_popup->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant());
  EXPECT_EQ(Description(), "tc.desc.default") << "the same jurisdiction";
  m_store.Login(R"({"jurisdiction": "fr"})");
  m_popup->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant());
  EXPECT_EQ(Description(), "tc.desc.nonMonetary");
}

TEST_F(CTeamCollectorPopupTest, TheCloseButtonAndTheOuterQuadCloseItAndSayItHid) {
  for (const char* closer : {"tcpButtonClose", "tcpOuterQuad"}) {
    SCOPED_TRACE(closer);
    ASSERT_NO_FATAL_FAILURE(ShowPopup());
    PostedMessages();
    auto* object = m_stage->FindObjectByName(closer);
    EXPECT_EQ(m_popup->OnMessage(object, 514, CTndVariant()), 0);
    EXPECT_FALSE(m_popup->IsShown());
    EXPECT_FALSE(m_root->IsVisible());
    std::vector<uint32_t> ids;
    for (const auto& message : PostedMessages()) ids.push_back(message.id);
    EXPECT_EQ(ids, std::vector<uint32_t>{VRM_TNDPOKERLIB_TEAM_COLLECTOR_FULL_VIEW_POPUP_HIDDEN});
    EXPECT_EQ(m_popup->OnMessage(object, 514, CTndVariant()), -1) << "hidden";
  }
}

TEST_F(CTeamCollectorPopupTest, AMissionThatLeavesTheTableIsNoLongerDrawn) {
  ASSERT_NO_FATAL_FAILURE(ShowPopup());
  m_missions.ApplyMissions(widgettest::Def(R"({ missions: [ { missionid: 12, phases: [
      { phase: 1, phaseid: 501, done: 0, steps: [ [ 9, 1 ] ] } ] } ] })"));
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant());
  EXPECT_EQ(Icon(0, 1)->GetTextureName(), "teamCollector/9");
  m_missions.ApplyMissions(widgettest::Def(R"({ missions: [] })"));
  Icon(0, 1)->SetTextureByName("ui/white");
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant());
  EXPECT_EQ(Icon(0, 1)->GetTextureName(), "ui/white");
}

}  // namespace
}  // namespace tndpokerlib
