#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/promotions/views/generic_missions_promo_view_pages.h"
#include "tests/tndpokerlib/promotions/details/details_fixture.h"
#include "tests/tndpokerlib/promotions/details/missions_pages_fixture.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/generic_missions_promo_view_details_page.h"
#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace missionstest {

using namespace tndpokerlib;

// Rows of text, fields at index paths: progress container 0 holding the
// counter 0/0, action 1, description 2, expand arrow 3, done mark 4.
constexpr const char* kDetailsDefinitions = R"({
  mdLandscape: { type: "framelayout", name: "md", layout_width: 600, layout_height: 400,
    tag: { itemChildrenPatterns: { containerProgress: "0", textProgress: "0/0", textAction: "1",
                                   textDetailedDesc: "2", indicatorExpandDetails: "3", indicatorCompleted: "4" } },
    children: [
      { type: "linearlayout", name: "mdItemsContainer", orientation: "vertical", layout_width: 500,
        layout_height: 300 },
      { type: "text", name: "mdTextExpiredValue", font: "DejaVuSans", font_size: 12, text: "", layout_marginTop: 320 },
      { type: "text", name: "mdTextRewardValue", font: "DejaVuSans", font_size: 12, text: "", layout_marginTop: 340 },
      { type: "quad", name: "mdReadMoreLayout", tag: { linkId: "missionsInfo" }, layout_width: 80,
        layout_height: 20, layout_marginTop: 360 } ] },
  mdLandscapeItem: { type: "framelayout", layout_width: 500, layout_height: 40, children: [
      { type: "framelayout", layout_width: 60, layout_height: 20, children: [
          { type: "text", font: "DejaVuSans", font_size: 12, text: "" } ] },
      { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_marginLeft: 70 },
      { type: "text", font: "DejaVuSans", font_size: 10, text: "", layout_marginLeft: 70, layout_marginTop: 20 },
      { type: "quad", layout_width: 10, layout_height: 10, layout_gravity: "right" },
      { type: "quad", color: [255, 0, 200, 0], layout_width: 20, layout_height: 20, layout_gravity: "right",
        layout_marginRight: 20 } ] },
  mdVariables: { itemsColors: { colorTextProgressCompleted: 4278190335, colorTextProgressActive: "4294901760",
                                colorTextDescriptionCompleted: 4278255360, colorTextDescriptionActive: -3 },
                 expandDetailIndicatorRotationToOpen: 90, expandDetailIndicatorRotationToClose: "270" } })";

class CMissionsDetailsPageTest : public detailstest::CDetailsTest {
 protected:
  void SetUp() override {
    detailstest::CDetailsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    m_parent = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "mdParent", width: 600, height: 400 })"));
    m_stage->AddChild(m_parent);
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(widgettest::Def(R"({
      srv: { mission: { step: { name: { "11": "Play {0} hands", "12": "See {0} flops", "13": "Win {0} pots" },
                                desc: { "11": "Any table", "12": "Flops at {1}", "13": "Pots {0}" } },
                        phase: { prize: { "301": "A ticket", "302": "Two tickets", "303": "A seat" } } } } })"),
                                                                   "");
    m_params = widgettest::Def(kDetailsDefinitions);
    m_configuration = widgettest::Def(R"({ detailsPage: { containerDefPrefix: "md", variables: "mdVariables" } })");
  }
  void TearDown() override {
    m_page.reset();
    detailstest::CDetailsTest::TearDown();
  }
  bool MakePage() {
    m_page = std::make_shared<CGenericMissionsPromoViewDetailsPage>(&m_store);
    return m_page->Create(m_parent, &m_params, m_configuration);
  }
  // The page of mission 7's `phase`, shown as the owner shows it.
  void ShowPhase(int32_t phase) {
    ASSERT_TRUE(MakePage());
    m_page->SetMission(7, phase);
    m_page->SetItem(&m_item);
    m_page->Show(true);
    ASSERT_TRUE(m_page->IsShown());
    ASSERT_TRUE(m_page->GetRootObject());
  }
  const CGenericMissionsPromoViewDetailsPage::SRow& Row(size_t index) { return m_page->GetLayout()->rows.at(index); }
  libvint::CDisplayObject* Role(size_t row, size_t role) { return Row(row).roles.at(role); }
  std::string TextAt(size_t row, size_t role) {
    auto* field = dynamic_cast<libvint::CTextField*>(Role(row, role));
    return field != nullptr ? field->GetText().c_str() : "-";
  }
  static bool Shown(libvint::CDisplayObject* object) { return object != nullptr && object->IsVisible(); }
  size_t ShownRows() {
    size_t shown = 0;
    for (const auto& row : m_page->GetLayout()->rows) shown += row.root->IsVisible() ? 1 : 0;
    return shown;
  }

  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_params;
  CTndVariant m_configuration;
  CMissionsStore m_store;
  CLinkItem m_item;
  std::shared_ptr<CGenericMissionsPromoViewDetailsPage> m_page;
};

using DetailsRole = CGenericMissionsPromoViewDetailsPage::ERole;

TEST_F(CMissionsDetailsPageTest, CreateNeedsANamedContainerTheDetailsRecordAndTheMissionsTable) {
  auto unnamed = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout" })"));
  m_stage->AddChild(unnamed);
  CGenericMissionsPromoViewDetailsPage page(&m_store);
  EXPECT_FALSE(page.Create(unnamed, &m_params, m_configuration)) << "an unnamed container";
  EXPECT_FALSE(page.Create(m_parent, nullptr, m_configuration)) << "no definitions";
  EXPECT_FALSE(page.Create(nullptr, &m_params, m_configuration));
  for (const char* configuration : {"{}", "{ detailsPage: 3 }", "{ detailsPage: { variables: \"mdVariables\" } }",
                                    "{ contextPage: { containerDefPrefix: \"md\" } }"}) {
    m_configuration = widgettest::Def(configuration);
    EXPECT_FALSE(MakePage()) << configuration;
  }
  m_configuration = widgettest::Def(R"({ detailsPage: { containerDefPrefix: "md" } })");
  m_store.withTable = false;
  EXPECT_FALSE(MakePage()) << "no missions table";
  m_store.withTable = true;
  ASSERT_TRUE(MakePage());
  EXPECT_FALSE(m_page->Create(m_parent, &m_params, m_configuration)) << "bound once";
  EXPECT_EQ(m_page->GetLook().progressActive, 0xFFFFFFFFu) << "no variables keep the defaults";
  EXPECT_EQ(m_page->GetLook().rotationToClose, 180.0f);
}

// The variables entry replaces what it names: a negative colour keeps its
// default, a rotation may come as text.
TEST_F(CMissionsDetailsPageTest, TheVariablesEntryReplacesColoursAndRotations) {
  ASSERT_TRUE(MakePage());
  const auto& look = m_page->GetLook();
  EXPECT_EQ(look.progressCompleted, 0xFF0000FFu);
  EXPECT_EQ(look.progressActive, 0xFFFF0000u);
  EXPECT_EQ(look.descriptionCompleted, 0xFF00FF00u);
  EXPECT_EQ(look.descriptionActive, 0xFFFFFFFFu);
  EXPECT_EQ(look.rotationToOpen, 90.0f);
  EXPECT_EQ(look.rotationToClose, 270.0f);
  EXPECT_EQ(std::string(look.actionPrefix.c_str()), "srv.mission.step.name.");
}

// One phase over the step and progress shapes the server sends; the
// expected columns per row: action text, progress text, whether the
// description is open, the expand arrow shows, the done mark shows.
TEST_F(CMissionsDetailsPageTest, FillItemsShowsEachStepWithItsProgressAndTheFirstOpenStepExpanded) {
  struct SRowExpect {
    std::string action;
    std::string progress;
    bool open;
    bool arrow;
    bool doneMark;
  };
  struct SCase {
    const char* name;
    std::string steps;
    std::string progress;
    bool counters;
    std::vector<SRowExpect> rows;
  };
  const std::vector<SCase> cases = {
      {"done, current and a number argument",
       R"([ [ 11, 1, "5" ], [ 12, "0", "3", "B" ], [ 13, false, 9 ] ])",
       R"([ { step: 12, max: 3, current: "1" } ])",
       true,
       {{"Play 5 hands", "", false, false, true},
        {"See 3 flops", "1/3", true, true, false},
        {"Win  pots", "", false, true, false}}},
      {"every step done",
       R"([ [ 11, 1, "5" ], [ 12, true, "3" ], [ 13, "1", "2" ] ])",
       R"([ { step: 12, max: 3, current: 1 } ])",
       true,
       {{"Play 5 hands", "", false, false, true},
        {"See 3 flops", "1/3", false, false, true},
        {"Win 2 pots", "", false, false, true}}},
      {"max 0 or reached shows no counter anywhere",
       R"([ [ 11, 0, "5" ], [ 12, 0, "3" ] ])",
       R"([ { step: 11, max: 0, current: 0 }, { step: 12, max: 4, current: 4 } ])",
       false,
       {{"Play 5 hands", "", true, true, false}, {"See 3 flops", "", false, true, false}}},
      {"an index keeps the entry to its row",
       R"([ [ 12, 0, "3" ], [ 12, 0, "4" ], [ 12, 0, "5" ] ])",
       R"([ { step: 12, index: 1, max: 5, current: 2 }, { step: 12, max: 9, current: 1 } ])",
       true,
       {{"See 3 flops", "1/9", true, true, false},
        {"See 4 flops", "2/5", false, true, false},
        {"See 5 flops", "1/9", false, true, false}}},
  };
  for (const SCase& c : cases) {
    m_store.Apply(Mission(Phase(1, 301, c.steps, c.progress, 1781479800)));
    ShowPhase(1);
    ASSERT_GE(m_page->GetLayout()->rows.size(), c.rows.size()) << c.name;
    for (size_t j = 0; j < c.rows.size(); ++j) {
      const SRowExpect& want = c.rows[j];
      SCOPED_TRACE(std::string(c.name) + ", row " + std::to_string(j));
      EXPECT_TRUE(Shown(Row(j).root));
      EXPECT_EQ(TextAt(j, DetailsRole::kRoleTextAction), want.action);
      EXPECT_EQ(TextAt(j, DetailsRole::kRoleTextProgress), want.progress);
      EXPECT_EQ(Shown(Role(j, DetailsRole::kRoleTextDetailedDesc)), want.open);
      EXPECT_EQ(Shown(Role(j, DetailsRole::kRoleIndicatorExpandDetails)), want.arrow);
      EXPECT_EQ(Role(j, DetailsRole::kRoleIndicatorExpandDetails)->GetRotation(), want.open ? 270.0f : 90.0f);
      EXPECT_EQ(Shown(Role(j, DetailsRole::kRoleIndicatorCompleted)), want.doneMark);
      EXPECT_EQ(Shown(Role(j, DetailsRole::kRoleContainerProgress)), c.counters) << "one decision for the phase";
      const bool done = want.doneMark;
      EXPECT_EQ(Role(j, DetailsRole::kRoleTextAction)->GetColor(), done ? 0xFF00FF00u : 0xFFFFFFFFu);
      EXPECT_EQ(Role(j, DetailsRole::kRoleTextProgress)->GetColor(), done ? 0xFF0000FFu : 0xFFFF0000u);
    }
    EXPECT_EQ(std::string(m_page->GetLayout()->reward->GetText().c_str()), "A ticket") << c.name;
    EXPECT_EQ(std::string(m_page->GetLayout()->expiry->GetText().c_str()),
              "2026-06-15  00:30\xC2\xA0"
              "CET")
        << c.name;
    m_page.reset();
    m_parent->RemoveChildren(0, -1);
  }
}

TEST_F(CMissionsDetailsPageTest, AClickOnARowMovesOrClosesTheExpansionAndReadMoreIsLeftToItsListener) {
  m_item.link = "missionsRules";
  m_store.Apply(Mission(Phase(1, 301, R"([ [ 11, 0, "5" ], [ 12, 0, "3" ], [ 13, 0, "2" ] ])")));
  ShowPhase(1);
  EXPECT_EQ(m_page->GetExpandedStep(), 0);
  const struct {
    size_t row;
    int32_t expanded;
  } clicks[] = {{2, 2}, {2, -1}, {1, 1}, {0, 0}};
  for (const auto& click : clicks) {
    EXPECT_EQ(m_page->OnMessage(Row(click.row).root, 514, CTndVariant()), 0);
    EXPECT_EQ(m_page->GetExpandedStep(), click.expanded) << "after row " << click.row;
    for (size_t j = 0; j < 3; ++j) {
      EXPECT_EQ(Shown(Role(j, DetailsRole::kRoleTextDetailedDesc)), static_cast<int32_t>(j) == click.expanded);
    }
  }
  libvint::CDisplayObject* readMore = m_page->GetLayout()->readMore;
  ASSERT_NE(readMore, nullptr);
  EXPECT_EQ(std::string(readMore->GetTag().GetOrAdd("linkId")->ToString().c_str()), "missionsRules");
  EXPECT_EQ(m_page->OnMessage(readMore, 514, CTndVariant()), 0);
  EXPECT_EQ(m_page->GetExpandedStep(), 0) << "read-more leaves the rows";
  EXPECT_EQ(m_page->OnMessage(m_page->GetLayout()->root, 514, CTndVariant()), -1);
  m_page->Show(false);
  EXPECT_EQ(m_page->OnMessage(Row(1).root, 514, CTndVariant()), -1) << "a hidden page handles nothing";
}

// The owner pools two pages across phases: a page moved to a phase with
// fewer steps hides its extra rows, one with more grows them, and a step
// without its done flag hides its row.
TEST_F(CMissionsDetailsPageTest, APageMovedToAnotherPhaseGrowsOrHidesItsRows) {
  m_store.Apply(Mission(Phase(1, 301, R"([ [ 11, 1, "5" ], [ 12, 0, "3" ], [ 13, 0, "2" ] ])") + ", " +
                        Phase(2, 302, R"([ [ 13, 0, "4" ] ])") + ", " +
                        Phase(3, 303, R"([ [ 11, 0, "1" ], [ 12 ], [ 13, 0, "2" ], [ 11, 0, "6" ] ])")));
  ShowPhase(1);
  EXPECT_EQ(ShownRows(), 3u);
  m_page->SetMission(7, 2);
  EXPECT_EQ(ShownRows(), 1u);
  EXPECT_EQ(TextAt(0, DetailsRole::kRoleTextAction), "Win 4 pots");
  EXPECT_TRUE(Shown(Role(0, DetailsRole::kRoleTextDetailedDesc))) << "the open step of the new phase";
  EXPECT_EQ(std::string(m_page->GetLayout()->reward->GetText().c_str()), "Two tickets");
  m_page->SetMission(7, 3);
  ASSERT_EQ(m_page->GetLayout()->rows.size(), 4u);
  EXPECT_EQ(ShownRows(), 3u);
  EXPECT_FALSE(Shown(Row(1).root)) << "a step without its done flag";
  EXPECT_EQ(TextAt(3, DetailsRole::kRoleTextAction), "Play 6 hands");
  m_page->SetMission(7, 9);
  EXPECT_FALSE(Shown(m_page->GetLayout()->root)) << "no such phase";
}

// The table's change refreshes the shown phase, a mission gone hides the
// page, and a language change reads every text again.
TEST_F(CMissionsDetailsPageTest, TheMissionsTableAndTheLanguageRefreshTheShownPage) {
  m_store.Apply(Mission(Phase(1, 301, R"([ [ 11, 0, "5" ], [ 12, 0, "3" ] ])")));
  ShowPhase(1);
  EXPECT_EQ(std::string(m_page->GetLayout()->expiry->GetText().c_str()).substr(0, 17), "1970-01-01  01:00");
  m_store.Apply(Mission(Phase(1, 301, R"([ [ 11, 1, "5" ], [ 12, 0, "7" ] ])")));
  EXPECT_EQ(m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant()), -1);
  EXPECT_EQ(TextAt(1, DetailsRole::kRoleTextAction), "See 7 flops");
  EXPECT_TRUE(Shown(Role(0, DetailsRole::kRoleIndicatorCompleted)));

  libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(
      widgettest::Def(R"({ srv: { mission: { step: { name: { "12": "Watch {0} flops" }, desc: { "11": "Anywhere" } },
                                             phase: { prize: { "301": "A seat" } } } } })"),
      "");
  EXPECT_EQ(m_page->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant()), -1);
  EXPECT_EQ(TextAt(1, DetailsRole::kRoleTextAction), "Watch 7 flops");
  EXPECT_EQ(TextAt(0, DetailsRole::kRoleTextDetailedDesc), "Anywhere");
  EXPECT_EQ(std::string(m_page->GetLayout()->reward->GetText().c_str()), "A seat");

  m_store.Apply("[]");
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant());
  EXPECT_FALSE(Shown(m_page->GetLayout()->root));
}

// Portrait rows put the action first and the counter second; a turn to
// another stage builds that stage's landscape layout with its own paths,
// and the portrait root stays hidden on its stage.
TEST_F(CMissionsDetailsPageTest, ATurnToAnotherStageBuildsItsOwnLayoutWithItsOwnPaths) {
  m_params.SetKey("mdPortrait", widgettest::Def(R"({ type: "framelayout", name: "md", layout_width: 400,
    layout_height: 600, tag: { itemChildrenPatterns: { textAction: "0", containerProgress: "1",
      textProgress: "1/0", textDetailedDesc: "2" } },
    children: [ { type: "linearlayout", name: "mdItemsContainer", orientation: "vertical" },
                { type: "text", name: "mdTextRewardValue", font: "DejaVuSans", font_size: 12, text: "" } ] })"));
  m_params.SetKey("mdPortraitItem", widgettest::Def(R"({ type: "framelayout", children: [
      { type: "text", font: "DejaVuSans", font_size: 12, text: "" },
      { type: "framelayout", children: [ { type: "text", font: "DejaVuSans", font_size: 12, text: "" } ] },
      { type: "text", font: "DejaVuSans", font_size: 10, text: "" } ] })"));
  m_store.Apply(
      Mission(Phase(1, 301, R"([ [ 11, 1, "5" ], [ 12, 0, "3" ] ])", R"([ { step: 12, max: 3, current: 2 } ])")));
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationPortrait);
  ShowPhase(1);
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
  libvint::CDisplayObject* portraitRoot = m_page->GetLayout()->root;
  EXPECT_EQ(TextAt(1, DetailsRole::kRoleTextAction), "See 3 flops");
  EXPECT_EQ(TextAt(1, DetailsRole::kRoleTextProgress), "2/3");
  EXPECT_EQ(Role(1, DetailsRole::kRoleIndicatorCompleted), nullptr) << "portrait rows have no done mark";

  auto turned = std::make_shared<libvint::CStage>(Window(0).Get());
  turned->SetSize(600, 400);
  turned->AddChild(Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "mdParent" })")));
  m_page->HideRoot();
  EXPECT_FALSE(portraitRoot->IsVisible());
  EXPECT_TRUE(m_page->IsShown()) << "hidden for the turn, still shown";
  m_page->SetOrientation(libvint::kOrientationLandscape, turned.get());
  ASSERT_NE(m_page->GetLayout(), nullptr);
  EXPECT_NE(m_page->GetLayout()->root, portraitRoot);
  EXPECT_TRUE(m_page->GetLayout()->root->IsVisible());
  EXPECT_EQ(TextAt(1, DetailsRole::kRoleTextAction), "See 3 flops");
  EXPECT_EQ(TextAt(1, DetailsRole::kRoleTextProgress), "2/3");
  EXPECT_TRUE(Shown(Role(0, DetailsRole::kRoleIndicatorCompleted)));
  EXPECT_FALSE(portraitRoot->IsVisible());

  // Back on the portrait stage, a row made now still takes the portrait paths.
  m_store.Apply(Mission(Phase(1, 301, R"([ [ 11, 1, "5" ], [ 12, 0, "3" ], [ 13, 0, "2" ] ])")));
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant());
  m_page->HideRoot();
  m_page->SetOrientation(libvint::kOrientationPortrait, m_stage.get());
  EXPECT_EQ(m_page->GetLayout()->root, portraitRoot);
  ASSERT_EQ(m_page->GetLayout()->rows.size(), 3u);
  EXPECT_EQ(TextAt(2, DetailsRole::kRoleTextAction), "Win 2 pots");
  EXPECT_EQ(Role(2, DetailsRole::kRoleIndicatorCompleted), nullptr);
  m_page.reset();
}

// The missions view itself asks for the pages: it shows the first open
// phase, drawing the mark of its one done step, and pools two pages across
// the phases it pages to.
TEST_F(CMissionsDetailsPageTest, TheMissionsViewPoolsTwoPagesAcrossItsPhases) {
  m_params.SetKey("msnDefLandscape", widgettest::Def(R"({ type: "framelayout", name: "msn",
    layout_width: "match_parent", layout_height: "match_parent", children: [
      { type: "pageswitch", name: "msnDetailsPagesSwitch", layout_width: "match_parent",
        layout_height: "match_parent", pageChangeTime: 0 } ] })"));
  const STndPromotionDetailFactories saved = TndGetPromotionDetailFactories();
  std::vector<std::shared_ptr<CGenericMissionsPromoViewDetailsPage>> made;
  TndGetPromotionDetailFactories().missionsDetailsPage = [&] {
    made.push_back(std::make_shared<CGenericMissionsPromoViewDetailsPage>(&m_store));
    return made.back();
  };
  TndGetPromotionDetailFactories().missionsContextPage = nullptr;
  m_store.Apply(Mission(Phase(1, 301, R"([ [ 11, 1, "5" ], [ 12, 1, "3" ] ])", "[]", 0, 1) + ", " +
                        Phase(2, 302, R"([ [ 11, 1, "5" ], [ 12, 0, "3" ], [ 13, 0, "2" ] ])") + ", " +
                        Phase(3, 303, R"([ [ 13, 0, "4" ] ])")));
  struct CMissionItem : viewstest::CItem {
    CMissionItem() : TItem("missions7", 10, 0) {}
    bool GetServerId(TTndString<char>& out) override { return out = "7", true; }
  } item;
  item.mission = true;
  item.custom = widgettest::Def(R"({ view: { containerDefPrefix: "msnDef", containerId: "msn" },
                                     detailsPage: { containerDefPrefix: "md", variables: "mdVariables" } })");
  auto view = std::make_shared<CGenericMissionsPromoViewPages>(&m_store);
  ASSERT_TRUE(view->Create(&item, m_parent, &m_params));
  view->Show(true);
  ASSERT_EQ(made.size(), 1u);
  ASSERT_NE(made[0]->GetLayout(), nullptr);
  EXPECT_TRUE(made[0]->IsShown());
  EXPECT_EQ(made[0]->GetExpandedStep(), 1) << "phase 2's open step";
  const auto rewardOf = [](const std::shared_ptr<CGenericMissionsPromoViewDetailsPage>& page) {
    return std::string(page->GetLayout()->reward->GetText().c_str());
  };
  EXPECT_EQ(rewardOf(made[0]), "Two tickets");

  m_parent->Measure(widgettest::Exactly(600), widgettest::Exactly(400));
  m_parent->Layout(0, 0, 600, 400);
  const auto frame = Frame();
  Keep(frame, "missions_details_phase2.png");
  int green = 0;
  for (int32_t y = 0; y < frame.height; ++y) {
    for (int32_t x = 0; x < frame.width; ++x) {
      const SPixel pixel = PixelAt(frame, x, y);
      green += pixel.r == 0 && pixel.g == 200 && pixel.b == 0 ? 1 : 0;
    }
  }
  // One 20-pixel mark, not two: phase 2 has one step done.
  EXPECT_GE(green, 20 * 20);
  EXPECT_LT(green, 2 * 20 * 20);

  view->ShowSubPage(2);
  ASSERT_EQ(made.size(), 2u) << "the second pooled page";
  EXPECT_EQ(rewardOf(made[1]), "A seat");
  EXPECT_TRUE(made[1]->IsShown());
  view->ShowSubPage(0);
  ASSERT_EQ(made.size(), 2u) << "a pooled page is reused for phase 1";
  EXPECT_TRUE(rewardOf(made[0]) == "A ticket" || rewardOf(made[1]) == "A ticket")
      << rewardOf(made[0]) << " / " << rewardOf(made[1]);
  view.reset();
  TndGetPromotionDetailFactories() = saved;
}

TEST_F(CMissionsDetailsPageTest, RegisteredTheMissionsViewMakesThisPage) {
  const STndPromotionDetailFactories saved = TndGetPromotionDetailFactories();
  RegisterPromotionDetailPages();
  ASSERT_TRUE(TndGetPromotionDetailFactories().missionsDetailsPage);
  EXPECT_NE(
      dynamic_cast<CGenericMissionsPromoViewDetailsPage*>(TndGetPromotionDetailFactories().missionsDetailsPage().get()),
      nullptr);
  TndGetPromotionDetailFactories() = saved;
}

}  // namespace missionstest
