#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/promotions/details/details_fixture.h"
#include "tests/tndpokerlib/promotions/details/missions_pages_fixture.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/generic_missions_promo_view_context_page.h"
#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace missionstest {

namespace {

// 2026-06-15 00:30 and 01:30 in the user's zone (UTC+1).
constexpr int64_t kFirstExpiry = 1781479800;
constexpr int64_t kSecondExpiry = 1781483400;

std::string Overview(int number, int phaseId, int done, int doneSteps, int totalSteps, const std::string& steps,
                     int64_t expires) {
  return "{ phase: " + std::to_string(number) + ", phaseid: " + std::to_string(phaseId) +
         ", done: " + std::to_string(done) + ", doneSteps: " + std::to_string(doneSteps) +
         ", totalSteps: " + std::to_string(totalSteps) + ", steps: " + steps +
         (expires != 0 ? ", expires: " + std::to_string(expires) : std::string()) + " }";
}

// Row roles at index paths: progress 0, phase number 1, action 2, reward 3,
// reward title 4, select mark 5, done mark 6.
constexpr const char* kContextDefinitions = R"({
  mcLandscape: { type: "framelayout", name: "mc", layout_width: 600, layout_height: 400,
    tag: { itemChildrenPatterns: { textProgress: "0", textPhaseNo: "1", textPhaseDesc: "2", textRewardDesc: "3",
                                   textRewardTitle: "4", selectIndicator: "5", completeIndicator: "6" } },
    children: [
      { type: "linearlayout", name: "mcItemsContainer", orientation: "vertical", layout_width: 500,
        layout_height: 300 },
      { type: "text", name: "mcTextExpiredValue", font: "DejaVuSans", font_size: 12, text: "", layout_marginTop: 320 },
      { type: "quad", name: "mcReadMoreLayout", layout_width: 80, layout_height: 20, layout_marginTop: 360 } ] },
  mcLandscapeItem: { type: "framelayout", layout_width: 500, layout_height: 40, children: [
      { type: "text", font: "DejaVuSans", font_size: 12, text: "" },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_marginLeft: 50 },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "Kept", layout_marginLeft: 120 },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_marginLeft: 300 },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "Prize", layout_marginLeft: 250 },
      { type: "quad", color: [255, 0, 0, 200], layout_width: 20, layout_height: 20, layout_gravity: "right" },
      { type: "quad", color: [255, 0, 200, 0], layout_width: 20, layout_height: 20, layout_gravity: "right",
        layout_marginRight: 30 } ] },
  mcVariables: { itemsColors: { colorTextProgressNormal: 4278190335, colorTextProgressActive: 4294901760,
                                colorTextPhaseNoTitleActive: "4278255360", colorTextRewardDescNormal: "red" } } })";

class CMissionsContextPageTest : public detailstest::CDetailsTest {
 protected:
  void SetUp() override {
    detailstest::CDetailsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    m_parent = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "mcParent", width: 600, height: 400 })"));
    m_stage->AddChild(m_parent);
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(widgettest::Def(R"({
      srv: { mission: { step: { name: { "11": "Play {0} hands", "12": "See {0} flops" } },
                        phase: { prize: { "301": "A ticket", "302": "Two tickets", "303": "A seat" } } } },
      promotionsView: { text: { phaseWithNo: "Phase {0}", missionPhaseCompleted: "Completed" } } })"),
                                                                   "");
    m_params = widgettest::Def(kContextDefinitions);
    m_configuration = widgettest::Def(R"({ contextPage: { containerDefPrefix: "mc", variables: "mcVariables" } })");
  }
  void TearDown() override {
    m_page.reset();
    detailstest::CDetailsTest::TearDown();
  }
  void ShowMission() {
    m_page = std::make_shared<CGenericMissionsPromoViewContextPage>(&m_store);
    ASSERT_TRUE(m_page->Create(m_parent, &m_params, m_configuration));
    m_page->SetMission(7);
    m_page->SetItem(&m_item);
    m_page->Show(true);
    ASSERT_TRUE(m_page->IsShown());
  }
  libvint::CDisplayObject* Role(size_t row, size_t role) { return m_page->GetLayout()->rows.at(row).roles.at(role); }
  std::string TextAt(size_t row, size_t role) {
    auto* field = dynamic_cast<libvint::CTextField*>(Role(row, role));
    return field != nullptr ? field->GetText().c_str() : "-";
  }
  std::string Expiry() { return m_page->GetLayout()->expiry->GetText().c_str(); }
  static bool Shown(libvint::CDisplayObject* object) { return object != nullptr && object->IsVisible(); }

  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_params;
  CTndVariant m_configuration;
  CMissionsStore m_store;
  CLinkItem m_item;
  std::shared_ptr<CGenericMissionsPromoViewContextPage> m_page;
};

using ContextRole = CGenericMissionsPromoViewContextPage::ERole;

TEST_F(CMissionsContextPageTest, CreateReadsTheContextRecordAndItsColours) {
  m_page = std::make_shared<CGenericMissionsPromoViewContextPage>(&m_store);
  EXPECT_FALSE(m_page->Create(m_parent, &m_params, widgettest::Def(R"({ detailsPage: { containerDefPrefix: "mc" } })")))
      << "the details page's record";
  ASSERT_TRUE(m_page->Create(m_parent, &m_params, m_configuration));
  const auto& look = m_page->GetLook();
  EXPECT_EQ(look.progress[0], 0xFF0000FFu);
  EXPECT_EQ(look.progress[1], 0xFFFF0000u);
  EXPECT_EQ(look.phaseTitle[0], 0xFF999999u);
  EXPECT_EQ(look.phaseTitle[1], 0xFF00FF00u);
  EXPECT_EQ(look.rewardDescription[0], 0xFF999999u) << "a colour that is no number keeps its default";
}

// Each row against the phase it shows; columns: progress, phase number,
// action, reward, the select and done marks, whether it is the current one.
TEST_F(CMissionsContextPageTest, EachPhaseRowShowsItsProgressNextActionAndRewardTheCurrentOneHighlighted) {
  struct SRowExpect {
    std::string progress;
    std::string action;
    std::string reward;
    bool doneMark;
    bool current;
  };
  struct SCase {
    const char* name;
    std::string phases;
    std::vector<SRowExpect> rows;
    std::string expiry;
  };
  const std::vector<SCase> cases = {
      {"done, current and coming",
       Overview(1, 301, 1, 2, 2, R"([ [ 11, 1, "5" ] ])", kFirstExpiry) + ", " +
           Overview(2, 302, 0, 1, 3, R"([ [ 11, 1, "5" ], [ 12, 0, "4" ] ])", kSecondExpiry) + ", " +
           Overview(3, 303, 0, 0, 2, R"([ [ 11, 0, 8 ] ])", kFirstExpiry),
       {{"2/2", "Completed", "A ticket", true, false},
        {"1/3", "See 4 flops", "Two tickets", false, true},
        {"0/2", "Play  hands", "A seat", false, false}},
       "2026-06-15  01:30"},
      {"every phase done: totals on both sides, the last phase's expiry",
       Overview(1, 301, 1, 0, 2, "[]", kSecondExpiry) + ", " + Overview(2, 302, 1, 1, 3, "[]", kFirstExpiry),
       {{"2/2", "Completed", "A ticket", true, false}, {"3/3", "Completed", "Two tickets", true, false}},
       "2026-06-15  00:30"},
      {"the current phase without expiry falls back to the last other one",
       Overview(1, 301, 1, 2, 2, "[]", kSecondExpiry) + ", " + Overview(2, 302, 0, 3, 3, R"([ [ 12, 1, "4" ] ])", 0) +
           ", " + Overview(3, 303, 0, 0, 1, "[]", kFirstExpiry),
       {{"2/2", "Completed", "A ticket", true, false},
        {"3/3", "Kept", "Two tickets", false, true},
        {"0/1", "Kept", "A seat", false, false}},
       "2026-06-15  00:30"},
  };
  for (const SCase& c : cases) {
    m_store.Apply("[ { missionid: 7, phases: [ " + c.phases + " ] } ]");
    m_parent->RemoveChildren(0, -1);
    ShowMission();
    ASSERT_GE(m_page->GetLayout()->rows.size(), c.rows.size()) << c.name;
    for (size_t j = 0; j < c.rows.size(); ++j) {
      const SRowExpect& want = c.rows[j];
      SCOPED_TRACE(std::string(c.name) + ", row " + std::to_string(j));
      EXPECT_EQ(TextAt(j, ContextRole::kRoleTextProgress), want.progress);
      EXPECT_EQ(TextAt(j, ContextRole::kRoleTextPhaseNo), "Phase " + std::to_string(j + 1));
      EXPECT_EQ(TextAt(j, ContextRole::kRoleTextPhaseDesc), want.action);
      EXPECT_EQ(TextAt(j, ContextRole::kRoleTextRewardDesc), want.reward);
      EXPECT_EQ(TextAt(j, ContextRole::kRoleTextRewardTitle), "Prize") << "the definition's text";
      EXPECT_EQ(Shown(Role(j, ContextRole::kRoleCompleteIndicator)), want.doneMark);
      EXPECT_EQ(Shown(Role(j, ContextRole::kRoleSelectIndicator)), !want.doneMark);
      EXPECT_EQ(Role(j, ContextRole::kRoleTextProgress)->GetColor(), want.current ? 0xFFFF0000u : 0xFF0000FFu);
      EXPECT_EQ(Role(j, ContextRole::kRoleTextPhaseNo)->GetColor(), want.current ? 0xFF00FF00u : 0xFF999999u);
    }
    EXPECT_EQ(Expiry(), c.expiry +
                            "\xC2\xA0"
                            "CET")
        << c.name;
    m_page.reset();
  }
}

// Rows follow the mission's phase count; a phase the record cannot read
// (numbers with a gap) hides its row only.
TEST_F(CMissionsContextPageTest, RowsFollowThePhasesAndAnUnreadablePhaseHidesItsRowOnly) {
  m_store.Apply("[ { missionid: 7, phases: [ " + Overview(1, 301, 0, 0, 1, "[]", 0) + ", " +
                Overview(2, 302, 0, 0, 1, "[]", 0) + " ] } ]");
  ShowMission();
  ASSERT_EQ(m_page->GetLayout()->rows.size(), 2u);
  m_store.Apply("[ { missionid: 7, phases: [ " + Overview(1, 301, 0, 0, 1, "[]", 0) + ", " +
                Overview(4, 304, 0, 0, 1, "[]", 0) + ", " + Overview(3, 303, 0, 0, 1, "[]", 0) + " ] } ]");
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant());
  ASSERT_EQ(m_page->GetLayout()->rows.size(), 3u);
  const bool shown[] = {true, false, true};
  for (size_t j = 0; j < 3; ++j) EXPECT_EQ(Shown(m_page->GetLayout()->rows[j].root), shown[j]) << "row " << j;
  m_store.Apply("[ { missionid: 7, phases: [ " + Overview(1, 301, 0, 0, 1, "[]", 0) + " ] } ]");
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant());
  EXPECT_TRUE(Shown(m_page->GetLayout()->rows[0].root));
  EXPECT_FALSE(Shown(m_page->GetLayout()->rows[1].root));
  EXPECT_FALSE(Shown(m_page->GetLayout()->rows[2].root));
  m_page->SetMission(8);
  EXPECT_FALSE(Shown(m_page->GetLayout()->root)) << "an unknown mission";
}

// A click on row i asks the owner for phase i (rows from 0, phases from 1)
// through the stage's window; read-more is the shared listener's.
TEST_F(CMissionsContextPageTest, AClickOnAPhaseRowPostsItsSelectionThroughTheStage) {
  m_store.Apply("[ { missionid: 7, phases: [ " + Overview(1, 301, 1, 1, 1, "[]", 0) + ", " +
                Overview(2, 302, 0, 0, 1, "[]", 0) + " ] } ]");
  ShowMission();
  EXPECT_EQ(m_page->OnMessage(m_page->GetLayout()->readMore, 514, CTndVariant()), -1);
  for (int32_t row : {1, 0}) {
    EXPECT_EQ(m_page->OnMessage(m_page->GetLayout()->rows[static_cast<size_t>(row)].root, 514, CTndVariant()), 0);
    const auto messages = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(messages.size(), m_baseline + 1);
    m_baseline = messages.size();
    EXPECT_EQ(messages.back().id, VRM_TNDPOKERLIB_MISSIONS_SELECTION);
    EXPECT_EQ(const_cast<CTndVariant&>(messages.back().data).GetOrAdd("selection")->ToInt32(), row);
  }
}

// The list drawn: the done phase's mark and the select marks of the two
// still open, the expiry under them.
TEST_F(CMissionsContextPageTest, TheDrawnListMarksDoneAndOpenPhases) {
  m_store.Apply("[ { missionid: 7, phases: [ " + Overview(1, 301, 1, 2, 2, R"([ [ 11, 1, "5" ] ])", kFirstExpiry) +
                ", " + Overview(2, 302, 0, 1, 3, R"([ [ 11, 1, "5" ], [ 12, 0, "4" ] ])", kSecondExpiry) + ", " +
                Overview(3, 303, 0, 0, 2, R"([ [ 11, 0, "8" ] ])", kFirstExpiry) + " ] } ]");
  ShowMission();
  m_parent->Measure(widgettest::Exactly(600), widgettest::Exactly(400));
  m_parent->Layout(0, 0, 600, 400);
  const auto frame = Frame();
  Keep(frame, "missions_context_page.png");
  int done = 0;
  int open = 0;
  for (int32_t y = 0; y < frame.height; ++y) {
    for (int32_t x = 0; x < frame.width; ++x) {
      const SPixel pixel = PixelAt(frame, x, y);
      done += pixel.r == 0 && pixel.g == 200 && pixel.b == 0 ? 1 : 0;
      open += pixel.r == 0 && pixel.g == 0 && pixel.b == 200 ? 1 : 0;
    }
  }
  EXPECT_EQ(done / 400, 1) << "one phase done";
  EXPECT_EQ(open / 400, 2) << "two phases to select";
}

TEST_F(CMissionsContextPageTest, RegisteredTheMissionsViewMakesThisPage) {
  const STndPromotionDetailFactories saved = TndGetPromotionDetailFactories();
  RegisterPromotionDetailPages();
  ASSERT_TRUE(TndGetPromotionDetailFactories().missionsContextPage);
  EXPECT_NE(
      dynamic_cast<CGenericMissionsPromoViewContextPage*>(TndGetPromotionDetailFactories().missionsContextPage().get()),
      nullptr);
  TndGetPromotionDetailFactories() = saved;
}

}  // namespace

}  // namespace missionstest
