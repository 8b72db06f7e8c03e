#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/promotions/details/details_fixture.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/days_of_promo_view_page.h"
#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {
namespace {

using detailstest::CDaysOfItem;

// 2026-06-14 23:30 UTC: already the 15th in the user's zone (UTC+1).
constexpr int64_t kNow = 1781479800;
constexpr int kDays = 3;

// Missions `first` ... `last`: mission m's first step is m - 200 with the
// argument "m", its prize phase m; `done` marks the steps done.
std::string MissionsFrom(int first, int last, int done = 0) {
  std::string list = "[";
  for (int id = first; id <= last; ++id) {
    list += (id == first ? " " : ", ") + std::string("{ missionid: ") + std::to_string(id) +
            ", phaseid: " + std::to_string(id) + ", steps: [ [ " + std::to_string(id - 200) + ", " +
            (id == done ? "true" : "false") + ", \"" + std::to_string(id) + "\" ] ] }";
  }
  return list + " ]";
}

// The page "dop": three day items (calendar, day, symbol, step name and
// description, progress, reward label and text, check mark), the end, the
// read-more area and two goal slots; `dayCount` day items.
std::string PageDefinition(int dayCount = kDays) {
  const auto text = [](int top, const char* colour) {
    return std::string(R"({ type: "text", font: "DejaVuSans", font_size: 12, text: "", color: )") + colour +
           R"(, layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: )" +
           std::to_string(top) + " }";
  };
  std::string days;
  for (int n = 0; n < dayCount; ++n) {
    days += (n == 0 ? "" : ", ") + std::string(R"({ type: "framelayout", name: "dopItemDayMission)") +
            std::to_string(n) + R"(", visible: false, layout_width: 180, layout_height: 220, layout_marginLeft: )" +
            std::to_string(10 + n * 190) + R"(, children: [
      { type: "image", texture: "ui/white", scaletype: "fitxy", layout_width: 170, layout_height: 60 },
      )" + text(4, "[255, 0, 0, 0]") +
            R"(,
      { type: "image", layout_width: 40, layout_height: 40, layout_marginTop: 64 },
      )" + text(110, "[255, 255, 255, 255]") +
            ", " + text(128, "[255, 255, 255, 255]") + ", " + text(146, "[255, 255, 255, 255]") + ", " +
            text(164, "[255, 255, 255, 255]") + ", " + text(182, "[255, 255, 255, 255]") + R"(,
      { type: "image", texture: "ui/check", visible: false, layout_width: 30, layout_height: 30,
        layout_gravity: "right|top", layout_marginTop: 70 } ] })";
  }
  const auto goal = [&](int m) {
    return std::string(R"({ type: "framelayout", name: "dopContainerAdditionalMission)") + std::to_string(m) +
           R"(", layout_width: 280, layout_height: 80, layout_marginTop: 250, layout_marginLeft: )" +
           std::to_string(10 + m * 290) + ", children: [ " + text(0, "[255, 255, 255, 255]") + ", " +
           text(18, "[255, 255, 255, 255]") + ", " + text(36, "[255, 255, 255, 255]") + ", " +
           text(54, "[255, 255, 255, 255]") + " ] }";
  };
  return R"({ type: "framelayout", name: "dop", layout_width: 800, layout_height: 400, children: [ )" + days +
         R"(, { type: "text", name: "dopTextExpiredValue", font: "DejaVuSans", font_size: 12, text: "",
      layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: 340, layout_marginLeft: 10 },
    { type: "quad", name: "dopReadMoreLayout", tag: { linkId: "daysOfInfo" }, layout_width: 80, layout_height: 20,
      layout_marginTop: 360 }, )" +
         goal(0) + ", " + goal(1) + " ] }";
}

constexpr const char* kPatterns = R"({
  imageCalendar: "0", textDayOfMonth: "1", imageDaySymbol: "2", textStepName: "3", textStepDescription: "4",
  textStepProgress: "5", textRewardLabel: "6", textRewardDescription: "7", imageCheckmark: "8",
  additionalMissionTextDescription: "0", additionalMissionRewardLabel: "1",
  additionalMissionRewardDescription: "2", additionalMissionTextProgress: "3" })";

// Green when completed, red when active, blue by default.
constexpr const char* kColours = R"({ imageCalendarActive: 4294901760, imageCalendarCompleted: "4278255360",
  imageCalendarDefault: 4278190335, textStepActive: 4294967040, textStepCompleted: 4288716960,
  textRewardActive: "not a colour", textRewardCompleted: 4288716961,
  textRewardDescriptionActive: 4294967042, textRewardDescriptionCompleted: -5 })";

class CDaysOfPromoPageTest : public detailstest::CDetailsTest {
 protected:
  void SetUp() override {
    detailstest::CDetailsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    platform::clock::UseWallSourceForTests([] { return kNow; });
    m_parent = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "dopParent", width: 800, height: 600 })"));
    m_stage->AddChild(m_parent);
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(widgettest::Def(R"({
      srv: { mission: { step: { name: { "1": "Starter", "2": "Flop", "3": "Turn", "4": "River" },
                                desc: { "1": "Play {0} hands", "2": "See {0} flops", "3": "Win {0} pots",
                                        "4": "Fold {0} times" } },
                        phase: { prize: { "201": "One ticket", "202": "Two tickets", "203": "Three tickets",
                                          "204": "Four tickets" } } } },
      daysof: { goal: { first: { description: "Three days {0}", reward: "Ten euros" },
                        money: { description: "Money goal", reward: "Cash" } } } })"),
                                                                   "");
    m_item.campaign = widgettest::Def("{ missions: " + MissionsFrom(201, 204) + " }");
    m_item.current = 202;
    m_item.end = 0;
    m_item.custom = widgettest::Def(R"({ containerDefPrefix: "dop", cpViewBannerTextures: [ { id: "daysBanner" } ] })");
    m_interfaceHub.items.push_back(&m_item);
    Configure("");
  }
  void TearDown() override {
    m_page.reset();
    platform::clock::UseSystemWallSource();
    detailstest::CDetailsTest::TearDown();
  }
  void Configure(const std::string& extra) {
    m_params = widgettest::Def("{ dopLandscape: " + PageDefinition() + ", dopConfiguration: { colors: " + kColours +
                               ", itemChildrenPatterns: { landscape: " + kPatterns + " }" + extra + " } }");
  }
  bool MakePage() {
    m_page.reset();
    m_parent->RemoveChildren(0, -1);
    m_page = std::make_shared<CDaysOfPromoViewPage>();
    if (!m_page->Create(&m_item, m_parent, &m_params)) return false;
    m_page->SelectItem(&m_item);
    return true;
  }
  void ShowPage() {
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_page->Show(true));
    ASSERT_NE(m_page->GetParts(), nullptr);
    ASSERT_EQ(m_page->GetParts()->days.size(), static_cast<size_t>(kDays));
  }
  CDaysOfPromoViewPage::SDayParts& Day(size_t index) { return m_page->GetParts()->days.at(index); }
  CDaysOfPromoViewPage::SGoalParts& Goal(size_t index) { return m_page->GetParts()->goals.at(index); }
  static std::string TextOf(libvint::CTextField* field) { return field != nullptr ? field->GetText().c_str() : "-"; }
  static bool Shown(libvint::CDisplayObject* object) { return object != nullptr && object->IsVisible(); }

  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_params;
  CDaysOfItem m_item;
  std::shared_ptr<CDaysOfPromoViewPage> m_page;
};

// Registered, the page serves the promotions view's "daysofpromo" tab: the
// real view creates it in its pages container and shows it, without a header
// button.
TEST_F(CDaysOfPromoPageTest, TheViewShowsTheRegisteredPage) {
  const STndPromotionDetailFactories saved = TndGetPromotionDetailFactories();
  RegisterPromotionDetailPages();
  ASSERT_TRUE(TndGetPromotionDetailFactories().daysOfPromoPage);
  m_hub.items.push_back(&m_item);
  for (const char* key : {"dopLandscape", "dopConfiguration"}) m_definitions.SetKey(key, *TndFindKey(m_params, key));
  m_item.current = 201;
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  LayOutTabs();
  DeliverSelection();
  EXPECT_EQ(std::string(m_view->GetCurrentItemId().c_str()), "daysofpromo");
  auto* page = dynamic_cast<CDaysOfPromoViewPage*>(m_view->GetCurrentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsShown());
  ASSERT_NE(page->GetParts(), nullptr);
  EXPECT_EQ(page->GetParts()->root->GetParent(), Object("cpvPagesContainer"));
  EXPECT_EQ(TextOf(page->GetParts()->days[0].stepDescription), "Play 201 hands");
  EXPECT_FALSE(Object("cpvButtonCustomPromoPage")->IsVisible()) << "no header button";
  m_view.reset();
  TndGetPromotionDetailFactories() = saved;
}

TEST_F(CDaysOfPromoPageTest, CreateNeedsTheDaysOfItemTheConfigurationAndTheLandscapeLayout) {
  auto unnamed = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout" })"));
  m_stage->AddChild(unnamed);
  CDaysOfPromoViewPage page;
  EXPECT_FALSE(page.Create(&m_item, unnamed, &m_params)) << "an unnamed container";
  EXPECT_FALSE(page.Create(nullptr, m_parent, &m_params));
  EXPECT_FALSE(page.Create(&m_item, m_parent, nullptr));

  m_item.kindId.clear();
  EXPECT_FALSE(MakePage()) << "no item answers the days-of interface";
  m_item.kindId = kDaysOfPromoItemInterfaceId;

  const CTndVariant full = m_params;
  m_params = widgettest::Def("{ dopLandscape: " + PageDefinition() + " }");
  EXPECT_FALSE(MakePage()) << "no configuration";
  m_params = widgettest::Def("{ dopConfiguration: {} }");
  EXPECT_FALSE(MakePage()) << "no landscape layout";
  m_params = full;
  ASSERT_TRUE(MakePage()) << "the desktop needs no portrait layout";
  EXPECT_FALSE(m_page->Create(&m_item, m_parent, &m_params)) << "a second Create";
  EXPECT_EQ(m_page->GetCustomButtonMessage(), 0) << "no header button";

  // A prefix that is not a text names no entries.
  m_item.custom = widgettest::Def(R"({ containerDefPrefix: 7 })");
  EXPECT_FALSE(MakePage());
}

// Which day items show, and with which missions, by the current mission's
// place in the campaign.
TEST_F(CDaysOfPromoPageTest, DayItemsFollowTheCurrentMission) {
  struct SCase {
    const char* name;
    std::string campaign;
    int32_t current;
    std::vector<std::string> steps;  // each item's step description; "" for a hidden item
  };
  const std::vector<SCase> cases = {
      {"today first",
       "{ missions: " + MissionsFrom(201, 204) + " }",
       201,
       {"Play 201 hands", "See 202 flops", "Win 203 pots"}},
      {"second to last of four",
       "{ missions: " + MissionsFrom(201, 204) + " }",
       203,
       {"Win 203 pots", "Fold 204 times", ""}},
      {"no current mission", "{ missions: " + MissionsFrom(201, 204) + " }", 0, {"", "", ""}},
      {"no missions", "{ end: 5 }", 201, {"", "", ""}},
      {"an empty list", "{ missions: [] }", 201, {"", "", ""}},
      {"not a list", "{ missions: { missionid: 201 } }", 201, {"", "", ""}},
  };
  for (const SCase& c : cases) {
    m_item.campaign = widgettest::Def(c.campaign);
    m_item.current = c.current;
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    for (size_t d = 0; d < c.steps.size(); ++d) {
      EXPECT_EQ(Shown(Day(d).root), !c.steps[d].empty()) << c.name << ", day " << d;
      if (!c.steps[d].empty()) {
        EXPECT_EQ(TextOf(Day(d).stepDescription), c.steps[d]) << c.name << ", day " << d;
      }
    }
    EXPECT_EQ(TextOf(m_page->GetParts()->expiry).substr(0, 17), "1970-01-01  01:00") << c.name;
  }
}

// A current mission the campaign does not list shows today's item as it was
// and leaves the coming days alone.
TEST_F(CDaysOfPromoPageTest, AnUnlistedCurrentMissionKeepsTheItems) {
  m_item.current = 201;
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  m_item.current = 250;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
  EXPECT_TRUE(Shown(Day(0).root));
  EXPECT_EQ(TextOf(Day(0).stepDescription), "Play 201 hands");
  EXPECT_TRUE(Shown(Day(2).root));
  EXPECT_EQ(TextOf(Day(2).stepDescription), "Win 203 pots");
}

// Today's step: name, description with its arguments, progress, prize and
// check mark in the done or active colours; the days by the UTC date.
TEST_F(CDaysOfPromoPageTest, TodaysStepInTheDoneOrActiveLook) {
  struct SCase {
    const char* name;
    int done;
    const char* progress;
    std::string shownProgress;  // "" hidden
  };
  const SCase cases[] = {
      {"active, counted", 0, "{ current: 2, max: 5 }", "2/5"},
      {"active, all counted", 0, "{ current: 5, max: 5 }", ""},
      {"active, no maximum", 0, "{ current: 2, max: 0 }", ""},
      {"done", 202, "{ current: 5, max: 5 }", ""},
  };
  for (const SCase& c : cases) {
    m_item.campaign = widgettest::Def("{ missions: " + MissionsFrom(201, 204, c.done) + " }");
    m_item.progress = widgettest::Def(c.progress);
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    const bool done = c.done != 0;
    EXPECT_EQ(TextOf(Day(0).stepName), "Flop:") << c.name;
    EXPECT_EQ(TextOf(Day(0).stepDescription), "See 202 flops") << c.name;
    EXPECT_EQ(Day(0).stepName->GetColor(), done ? 4288716960u : 4294967040u) << c.name;
    EXPECT_EQ(Day(0).stepDescription->GetColor(), done ? 4288716960u : 4294967040u) << c.name;
    EXPECT_EQ(Shown(Day(0).stepProgress), !c.shownProgress.empty()) << c.name;
    if (!c.shownProgress.empty()) {
      EXPECT_EQ(TextOf(Day(0).stepProgress), c.shownProgress) << c.name;
    }
    EXPECT_EQ(TextOf(Day(0).rewardDescription), "Two tickets") << c.name;
    // A malformed colour keeps the default, read without throwing.
    EXPECT_EQ(Day(0).rewardLabel->GetColor(), done ? 4288716961u : 0xFFFFFFFFu) << c.name;
    EXPECT_EQ(Day(0).rewardDescription->GetColor(), done ? 0xFFFFFFFFu : 4294967042u) << c.name;
    EXPECT_EQ(Day(0).dayOfMonth->GetColor(), done ? 4278255360u : 4294901760u) << c.name;
    EXPECT_EQ(Day(0).calendar->GetColor(), done ? 4278255360u : 4294901760u) << c.name;
    EXPECT_EQ(Shown(Day(0).checkmark), done) << c.name;
    EXPECT_EQ(TextOf(Day(0).dayOfMonth), "14") << "the server's UTC date, not the user's";
    EXPECT_EQ(TextOf(Day(1).dayOfMonth), "15");
    EXPECT_EQ(TextOf(Day(2).dayOfMonth), "16");
    EXPECT_EQ(TextOf(Day(1).stepName), "Turn:");
    EXPECT_EQ(TextOf(Day(1).rewardDescription), "Three tickets");
    EXPECT_EQ(Day(1).stepName->GetColor(), 0xFFFFFFFFu) << "the coming days keep their colours";
  }
}

// Steps the page cannot name leave the day's texts; a phase-less mission
// hides its prize; a language without the step's name shows the colon.
TEST_F(CDaysOfPromoPageTest, StepsWithoutAnIdOrTextLeaveTheDay) {
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  struct SCase {
    const char* name;
    const char* today;
    const char* stepName;
    const char* description;
    bool prize;
  };
  const SCase cases[] = {
      {"step id 0", R"({ missionid: 202, phaseid: 9, steps: [ [ 0, true ] ] })", "Flop:", "See 202 flops", true},
      {"a step of one value", R"({ missionid: 202, steps: [ [ 7 ] ] })", "Flop:", "See 202 flops", true},
      {"no steps", R"({ missionid: 202, steps: "none" })", "Flop:", "See 202 flops", true},
      {"an unknown step", R"({ missionid: 202, steps: [ [ 77, false ] ] })", ":", "", false},
  };
  for (const SCase& c : cases) {
    m_item.campaign = widgettest::Def(std::string("{ missions: [ { missionid: 201 }, ") + c.today + " ] }");
    m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
    EXPECT_EQ(TextOf(Day(0).stepName), c.stepName) << c.name;
    EXPECT_EQ(TextOf(Day(0).stepDescription), c.description) << c.name;
    EXPECT_EQ(Shown(Day(0).rewardDescription), c.prize) << c.name;
    EXPECT_TRUE(Shown(Day(0).root)) << c.name;
  }
}

// Day symbols: the configured entry of each day's mission position, as a
// texture id; entries the page cannot use leave the image, and a file that
// climbs out of the content is never asked for.
TEST_F(CDaysOfPromoPageTest, DaySymbolsComeFromTheConfiguredEntries) {
  // All three pictures loaded: a refused entry is not asked for even so.
  int64_t request = 0;
  ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
  for (int day = 0; day < 3; ++day) {
    ASSERT_TRUE(m_assets->QueueTextureFromFile(request, AssetFile("media/avatars/default.png").c_str(),
                                               "days/" + std::to_string(day), "", true, false, false));
  }
  ASSERT_TRUE(m_assets->StartLoading());
  const auto loaded = Window(0).WaitFor(m_baseline + 1);
  ASSERT_EQ(loaded.back().id, libvint::VRM_LIBVINT_ASSETS_LOADED);
  m_baseline = loaded.size();
  Configure(R"(, daySymbolImages: [ { id: "days/0", file: "days/0.png" }, { id: "days/1", file: "days/1.png" },
    { id: "days/2", file: "../../secret.png" }, "not a record", { file: "days/4.png" } ])");
  m_item.campaign = widgettest::Def("{ missions: " + MissionsFrom(201, 206) + " }");
  struct SCase {
    int32_t current;
    std::vector<std::string> symbols;
  };
  const SCase cases[] = {
      {201, {"days/0", "days/1", ""}},  // the third's file climbs out of the cache
      {203, {"", "", ""}},              // no usable entry from position 2 on
      {205, {"", "", ""}},              // past the list
  };
  for (const SCase& c : cases) {
    m_item.current = c.current;
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    for (size_t d = 0; d < c.symbols.size(); ++d) {
      if (d >= 2 && c.current == 205) continue;  // past the campaign: hidden
      EXPECT_EQ(std::string(Day(d).symbol->GetTextureName().c_str()), c.symbols[d]) << c.current << ", day " << d;
    }
    EXPECT_FALSE(Day(0).symbol->GetBWState()) << "today's symbol is in colour, found or not";
  }
  const struct {
    const char* file;
    bool accepted;
  } names[] = {{"days/0.png", true},
               {"app:/assets/promotions/missions/day0.png", true},
               {"cache:app:/d.png", true},
               {"../a.png", false},
               {"days/../a.png", false},
               {"app:/../../etc/passwd", false},
               {"/etc/passwd", false},
               {"c:\\a.png", false},
               {"http://x/a.png", false},
               {"file:/etc/passwd", false},
               {"", false}};
  for (const auto& name : names) EXPECT_EQ(TndIsAcceptedDaySymbolFile(name.file), name.accepted) << name.file;
}

// The extra goals on the page: the days-of policy of the shared rule
// (monetary-only goals follow the item's market), progress in the page's
// calendar colours, and the description never read as a format.
TEST_F(CDaysOfPromoPageTest, AdditionalGoalsFollowTheDaysOfPolicy) {
  Configure(R"(, additionalMissions: [
    { prefixLangId: "daysof.goal.money", monetaryOnly: true, missionsComplete: 0 },
    { prefixLangId: "daysof.goal.first", missionsComplete: 3, hideIfNotPossibleToComplete: true } ])");
  struct SCase {
    const char* name;
    bool monetary;
    int32_t completed;
    int32_t current;
    std::vector<std::string> descriptions;
    std::string progress;
    uint32_t progressColour;
  };
  const SCase cases[] = {
      {"monetary", true, 1, 202, {"Money goal", "Three days {0}"}, "1/3", 4278190335u},
      {"not monetary", false, 1, 202, {"Three days {0}"}, "", 0},
      {"reached", false, 4, 202, {"Three days {0}"}, "3/3", 4278255360u},
      // 0 + (204 - 203 + 1) < 3: the page applies the test with nothing completed.
      {"out of reach", false, 0, 203, {}, "", 0},
  };
  for (const SCase& c : cases) {
    m_item.monetary = c.monetary;
    m_item.completed = c.completed;
    m_item.current = c.current;
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    ASSERT_EQ(m_page->GetParts()->goals.size(), 2u);
    for (size_t g = 0; g < 2; ++g) {
      const bool used = g < c.descriptions.size();
      EXPECT_EQ(Shown(Goal(g).root), used) << c.name << ", goal " << g;
      if (used) {
        EXPECT_EQ(TextOf(Goal(g).description), c.descriptions[g]) << c.name << ", goal " << g;
      }
    }
    const size_t counted = c.descriptions.size() - 1;
    if (!c.progress.empty()) {
      EXPECT_EQ(TextOf(Goal(counted).progress), c.progress) << c.name;
      EXPECT_EQ(Goal(counted).progress->GetColor(), c.progressColour) << c.name;
      EXPECT_EQ(TextOf(Goal(counted).rewardDescription), "Ten euros") << c.name;
    }
    if (c.monetary) {
      EXPECT_FALSE(Shown(Goal(0).progress)) << "a goal without a count has no progress";
    }
  }
}

// 4108 and 108730 refresh a shown page without a sender and are never
// consumed; a new language's texts are read again.
TEST_F(CDaysOfPromoPageTest, LanguageAndCampaignMessagesRefreshTheShownPage) {
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(
      widgettest::Def(R"({ srv: { mission: { step: { name: { "2": "Flop FR" } } } } })"), "");
  EXPECT_EQ(m_page->OnMessage(m_parent.get(), libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant()), -1);
  EXPECT_EQ(TextOf(Day(0).stepName), "Flop:") << "a sender's message is not the language's";
  EXPECT_EQ(m_page->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant()), -1);
  EXPECT_EQ(TextOf(Day(0).stepName), "Flop FR:");
  m_item.current = 203;
  EXPECT_EQ(m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant()), -1);
  EXPECT_EQ(TextOf(Day(0).stepName), "Turn:");
  ASSERT_TRUE(m_page->Show(false));
  m_item.current = 201;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
  EXPECT_EQ(TextOf(Day(0).stepName), "Turn:") << "a hidden page waits for its next Show";
  EXPECT_FALSE(m_page->Show(false));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(TextOf(Day(0).stepName), "Starter:");
}

// An orientation change hides the shown root and clears the day symbols;
// the rebuild on the new stage fills and shows it again.
TEST_F(CDaysOfPromoPageTest, OrientationChangeHidesAndTheRebuildShows) {
  Configure(R"(, daySymbolImages: [ { id: "avatar_default" }, { id: "avatar_default" } ])");
  m_item.current = 201;
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  EXPECT_TRUE(Day(0).symbol->GetTexture()) << "a loaded texture is set at once";
  m_page->SetOrientation(2);
  EXPECT_FALSE(Shown(m_page->GetParts()->root));
  EXPECT_TRUE(m_page->IsShown());
  EXPECT_FALSE(Day(0).symbol->GetTexture());
  m_page->Resize(2, m_stage.get());
  EXPECT_TRUE(Shown(m_page->GetParts()->root));
  EXPECT_TRUE(Day(0).symbol->GetTexture());
  m_page->ReleaseResources();
  EXPECT_FALSE(Day(0).symbol->GetTexture());
  EXPECT_EQ(m_page->GetTextureRequestId(), 0) << "the next request takes a new id";
}

// A day symbol still loading comes back as 4099 with the page's texture
// request negated, which no loader's id is: that refreshes the shown page,
// the request's own number does not.
TEST_F(CDaysOfPromoPageTest, TheSymbolsArrivalRefreshesThePage) {
  auto textures = std::make_shared<CTndPokerTextureServices>();
  ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kTndPokerTextureServicesGuid, textures));
  Configure(R"(, daySymbolImages: [ { id: "daysOfPromo/loading", file: "days/loading.png" } ])");
  m_item.current = 201;
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  const int64_t request = m_page->GetTextureRequestId();
  ASSERT_GT(request, 0) << "the symbol was asked for";
  m_item.current = 202;
  m_page->OnMessage(nullptr, libvint::VRM_LIBVINT_ASSETS_LOADED, CTndVariant().SetInt64(request));
  EXPECT_EQ(TextOf(Day(0).stepName), "Starter:") << "a loader's id";
  m_page->OnMessage(nullptr, libvint::VRM_LIBVINT_ASSETS_LOADED, CTndVariant().SetInt64(-request));
  EXPECT_EQ(TextOf(Day(0).stepName), "Flop:");
  m_page.reset();
  textures->Shutdown();
}

// The portrait layout through the device seam: built from its own record on
// the stage the page shows on, and the landscape one on the stage of the
// turn, each with its orientation's patterns.
TEST_F(CDaysOfPromoPageTest, EachOrientationBuildsItsOwnLayout) {
  m_params = widgettest::Def("{ dopLandscape: " + PageDefinition() + ", dopPortrait: " + PageDefinition(2) +
                             ", dopConfiguration: { colors: " + kColours + ", itemChildrenPatterns: [ " + kPatterns +
                             ", " + kPatterns + " ] } }");
  m_item.current = 201;
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationPortrait);
  ASSERT_TRUE(MakePage());
  ASSERT_TRUE(m_page->Show(true));
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
  ASSERT_NE(m_page->GetParts(), nullptr);
  EXPECT_EQ(m_page->GetParts()->days.size(), 2u) << "the portrait record";
  EXPECT_EQ(TextOf(Day(1).stepDescription), "See 202 flops") << "the list's first patterns";
  libvint::CDisplayObject* portraitRoot = m_page->GetParts()->root;

  auto turned = std::make_shared<libvint::CStage>(Window(0).Get());
  turned->SetSize(800, 600);
  turned->AddChild(Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "dopParent" })")));
  m_page->SetOrientation(libvint::kOrientationLandscape);
  EXPECT_FALSE(portraitRoot->IsVisible()) << "hidden for the turn";
  m_page->Resize(libvint::kOrientationLandscape, turned.get());
  ASSERT_NE(m_page->GetParts(), nullptr);
  EXPECT_EQ(m_page->GetParts()->days.size(), static_cast<size_t>(kDays));
  EXPECT_NE(m_page->GetParts()->root, portraitRoot);
  EXPECT_TRUE(m_page->GetParts()->root->IsVisible());
  EXPECT_EQ(TextOf(Day(2).stepDescription), "Win 203 pots");
  EXPECT_FALSE(portraitRoot->IsVisible()) << "the old stage's root stays hidden";
  m_page.reset();
}

// The read-more area opens its configured link through the shared listener.
TEST_F(CDaysOfPromoPageTest, ReadMoreAreaKeepsItsLink) {
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  libvint::CDisplayObject* readMore = m_page->GetParts()->readMore;
  ASSERT_NE(readMore, nullptr);
  CTndVariant* link = nullptr;
  ASSERT_TRUE(readMore->GetTag().TryGet("linkId", &link));
  EXPECT_EQ(std::string(link->ToString().c_str()), "daysOfInfo");
}

// The page drawn: today's check mark over the completed calendar, the
// coming days, the end date with its no-break space.
TEST_F(CDaysOfPromoPageTest, DrawnStripShowsTodaysCheckMark) {
  m_item.campaign = widgettest::Def("{ missions: " + MissionsFrom(201, 204, 202) + " }");
  m_item.end = 1782864000;  // 2026-07-01 00:00 UTC
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  EXPECT_EQ(TextOf(m_page->GetParts()->expiry),
            "2026-07-01  01:00\xC2\xA0"
            "CET");
  m_parent->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_parent->Layout(0, 0, 800, 600);
  const auto frame = Frame();
  Keep(frame, "promotions_days_of_page.png");
  const SPixel calendar = PixelAt(frame, 40, 40);
  EXPECT_TRUE(calendar.g > 150 && calendar.r < 60) << "today's calendar in the completed green";
  const SPixel coming = PixelAt(frame, 230, 40);
  EXPECT_TRUE(coming.g > 150 && coming.r > 150) << "the next day's calendar untinted";
  const auto drawnIn = [&](int32_t left) {
    int count = 0;
    for (int32_t y = 70; y < 100; ++y) {
      for (int32_t x = left; x < left + 30; ++x) count += IsBlack(PixelAt(frame, x, y)) ? 0 : 1;
    }
    return count;
  };
  EXPECT_GT(drawnIn(160), 40) << "today's check mark";
  EXPECT_EQ(drawnIn(350), 0) << "no check mark on a coming day";
}

}  // namespace
}  // namespace tndpokerlib
