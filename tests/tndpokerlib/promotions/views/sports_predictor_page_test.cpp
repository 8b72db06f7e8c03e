#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/image.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/promotions/views/font_views_fixture.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/isports_predictor_promo_predictions_view.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/promotions/views/sports_predictor_promo_view_page.h"

namespace tndpokerlib {
namespace {

using tndpokerlib::testing::ToJson;
using SSet = CSportsPredictorPromoViewPage::SDisplayObjectsSet;

constexpr int64_t kPredictorNow = 1700000000;
constexpr uint32_t kActive = 0xFF00FF00;
constexpr uint32_t kExpired = 0xFFFF0000;

// The campaign the test sets; counts campaign requests and shared locks.
class CSportsItem : public viewstest::TItem<ISportsPredictorPromotionProviderItem> {
 public:
  CSportsItem() : TItem("sportspredictor", 10, kPredictorNow + 86400) { kindId = kSportsPredictorItemInterfaceId; }
  TTndString<char> GetThemedText(const TTndString<char>& prefix, const TTndString<char>& key) override {
    const auto found = texts.find(std::string(key.c_str()));
    return found != texts.end() ? TTndString<char>(found->second.c_str()) : prefix + "." + key;
  }
  const TTndString<char>& PeekCampaignId() override { return m_campaign; }
  TTndString<char> GetCampaignId() override { return m_campaign; }
  TTndString<char> GetTheme() override { return theme.c_str(); }
  int32_t GetLegCount() override { return static_cast<int32_t>(prizes.size()); }
  int32_t GetCampaignType() override { return 0; }
  const std::vector<std::pair<int32_t, int32_t>>& PeekLegPrizes(int32_t leg) override {
    EXPECT_GT(locked, 0) << "peeked outside the reader lock";
    return prizes.at(static_cast<size_t>(leg));
  }
  std::vector<std::pair<int32_t, int32_t>> GetLegPrizes(int32_t leg) override { return prizes.at(leg); }
  const std::pair<int32_t, int32_t>& PeekLegCorrectPredictions(int32_t leg) override {
    EXPECT_GT(locked, 0) << "peeked outside the reader lock";
    static const std::pair<int32_t, int32_t> none{-1, -1};
    return static_cast<size_t>(leg) < correct.size() ? correct[static_cast<size_t>(leg)] : none;
  }
  std::pair<int32_t, int32_t> GetLegCorrectPredictions(int32_t leg) override {
    return static_cast<size_t>(leg) < correct.size() ? correct[leg] : std::pair<int32_t, int32_t>{-1, -1};
  }
  int32_t GetLegEventCount(int32_t) override { return 0; }
  bool GetLegEvents(int32_t, std::vector<SSportsPredictorEvent>&) override { return false; }
  uint64_t GetLegStartTime(int32_t) override { return 0; }
  uint64_t GetLegEndTime(int32_t) override { return 0; }
  uint64_t GetLegLastEventTime(int32_t) override { return 0; }
  bool IsLegSettled(int32_t) override { return false; }
  bool HasUnsettledLegs() override { return unsettled; }
  bool GetMissionState(SSportsPredictorMissionState& out) override { return hasMission && (out = mission, true); }
  int64_t GetMissionExpiry() override { return missionEnd; }
  bool IsLegMissionExpired(int32_t) override { return false; }
  bool RequestCampaigns() override { return ++campaignRequests, true; }
  bool RequestLeg(int32_t) override { return false; }
  bool SendPredictions(int32_t, const std::vector<std::pair<int32_t, int32_t>>&) override { return false; }
  void LockShared() override { ++locked; }
  void UnlockShared() override { --locked; }

  std::map<std::string, std::string> texts{{"text.correctXColon", "{0} correct:"},
                                           {"text.legXColon", "Leg {0}:"},
                                           {"text.correctPredictions", "Correct predictions"},
                                           {"text.legXMission", "Leg {0} mission:"},
                                           {"text.prizesTitleLeg1", "Leg 1 prizes"},
                                           {"text.prizesTitleLeg2", "Leg 2 prizes"}};
  std::string theme = "Football";
  // Kept by falling correct predictions, as the provider's record holds them.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> prizes{{{10, 3}, {8, 2}, {6, 1}}, {{5, 9}}};
  std::vector<std::pair<int32_t, int32_t>> correct{{4, 10}, {1, 5}};
  bool unsettled = true;
  bool hasMission = true;
  SSportsPredictorMissionState mission;
  int64_t missionEnd = kPredictorNow + 23 * 3600 + 59 * 60;
  int campaignRequests = 0;
  int locked = 0;

 private:
  TTndString<char> m_campaign{"c1"};
};

// The predictions view: records what the page asks of it.
class CPredictionsView : public ISportsPredictorPromoPredictionsView {
 public:
  explicit CPredictionsView(std::vector<std::string>* sharedLog) : log(sharedLog) {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    log->push_back("create");
    return parent != nullptr && createSucceeds;
  }
  bool IsShown() override { return shown; }
  bool Show(bool show) override {
    log->push_back(show ? "show" : "hide");
    shown = show;
    return true;
  }
  void SetOrientation(int32_t o, int32_t) override { log->push_back("orientation " + std::to_string(o)); }
  void Resize(int32_t o, libvint::IStage*) override { log->push_back("resize " + std::to_string(o)); }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }
  void SetItem(ISportsPredictorPromotionProviderItem* item) override { log->push_back(item ? "item" : "no item"); }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    log->push_back("msg " + std::to_string(id));
    return id == 4242 ? 0 : -1;
  }

  std::vector<std::string>* log;
  bool createSucceeds = true;
  bool shown = false;
};

const char* kPredictorDefinitions = R"({
  sportsPage: { langIdPageHeaderCustomButtonLabel: "sportspredictor.button", pageContainerDefPrefix: "spPage",
    childrenPatterns: [ { legPrizesItemTextTitle: "0" },
                        { legPrizesItemTextTitle: "0", legPrizesItemImageExpand: "1", legPrizesItemTextPrizes: "2" } ],
    customButtonInHeaderProperties: [ { alpha: 0.25 }, { alpha: 0.75 } ], legPrizesItemDefPrefix: "spLeg",
    colorDigitsMissionExpired: 4294901760, colorDigitsMissionActive: "4278255360" },
  spLegLandscape: { type: "framelayout", layout_width: 300, layout_height: 80, children: [
    { type: "text", font: "DejaVuSans", font_size: 14, color: [255, 255, 255, 255], text: "",
      layout_width: "wrap_content", layout_height: "wrap_content" },
    { type: "image", texture: "ui/check", layout_marginLeft: 250, layout_width: 20, layout_height: 20 },
    { type: "text", visible: false, font: "DejaVuSans", font_size: 12, color: [255, 255, 255, 255], text: "",
      layout_marginTop: 20, layout_width: "wrap_content", layout_height: "wrap_content" } ] },
  spPageLandscape: { type: "framelayout", name: "sp", children: [
    { type: "linearlayout", name: "spContainerLegsPrizes", orientation: "vertical", layout_width: 300 },
    { type: "framelayout", name: "spContainerMission", visible: false, layout_marginLeft: 320, children: [
      { type: "text", name: "spTextMissionLegNo", font: "DejaVuSans", font_size: 14, text: "",
        layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "text", name: "spTextMissionAction", font: "DejaVuSans", font_size: 14, text: "", layout_marginTop: 20,
        layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "text", name: "spTextMissionProgress", font: "DejaVuSans", font_size: 14, text: "", layout_marginTop: 40,
        layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "text", name: "spTextMissionDeadlines", font: "DejaVuSans", font_size: 14, text: "Until Sunday",
        layout_marginTop: 60, layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "quad", name: "spIndicatorMissionCompleted", visible: false, color: [255, 0, 200, 0],
        layout_marginLeft: 400, layout_width: 20, layout_height: 20 },
      { type: "text", name: "spTextMissionTimeLeftTimer", visible: false, font: "DejaVuSans", font_size: 14, text: "",
        layout_marginTop: 80, layout_width: "wrap_content", layout_height: "wrap_content" },
      { type: "framelayout", name: "spContainerTimeLeftDigits", layout_marginTop: 100, children: [
        { type: "digitaldigit", name: "spMissionTimeLeftDigit0", stickTexture: "controls/digit_stick", alphaStickOff: 0.2, layout_width: 30, layout_height: 60 },
        { type: "digitaldigit", name: "spMissionTimeLeftDigit1", stickTexture: "controls/digit_stick", alphaStickOff: 0.2, layout_marginLeft: 35, layout_width: 30, layout_height: 60 },
        { type: "quad", name: "spMissionTimeLeftDigitSeparator0", layout_marginLeft: 70, layout_marginTop: 25, layout_width: 6, layout_height: 6 },
        { type: "digitaldigit", name: "spMissionTimeLeftDigit2", stickTexture: "controls/digit_stick", alphaStickOff: 0.2, layout_marginLeft: 80, layout_width: 30, layout_height: 60 },
        { type: "digitaldigit", name: "spMissionTimeLeftDigit3", stickTexture: "controls/digit_stick", alphaStickOff: 0.2, layout_marginLeft: 115, layout_width: 30, layout_height: 60 } ] } ] },
    { type: "text", name: "spTextCorrectPredictions", font: "DejaVuSans", font_size: 14, text: "", layout_marginTop: 300,
      layout_width: "wrap_content", layout_height: "wrap_content" },
    { type: "text", name: "spTextExpiredValue", font: "DejaVuSans", font_size: 14, text: "", layout_marginTop: 380,
      layout_width: "wrap_content", layout_height: "wrap_content" } ] }
})";

class CSportsPredictorPageTest : public viewstest::CFontViewsTest {
 protected:
  void SetUp() override {
    viewstest::CFontViewsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    platform::clock::UseWallSourceForTests([] { return kPredictorNow; });
    m_params = widgettest::Def(kPredictorDefinitions);
    m_host = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "pagesHost" })"));
    m_stage->AddChild(m_host);
    m_predictionsHost = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "group", name: "sportsPredictorPromoPredictionsView" })"));
    m_stage->AddChild(m_predictionsHost);
    m_item.custom = widgettest::Def(R"({ pageConfigurationDefId: "sportsPage",
        cpViewBannerTextures: { football: [ { id: "footballBanner" } ] } })");
    m_item.mission.legIndex = 1;
    m_item.mission.current = 2;
    m_item.mission.max = 5;
    m_item.mission.step = 12;
    m_item.mission.stepDetails = widgettest::Def(R"(["3", 50])").GetVector();
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(
        widgettest::Def(R"({ srv: { mission: { step: { desc: { "12": "Play {0} hands at {1} tables" } } } },
          sportspredictor: { button: "Predict", prizes: { prize1: "Ticket", prize2: "Bonus", prize3: "Jackpot",
                                                          prize9: "Cap" } },
          units: { day: "day", days: "days", hour: "hour", hours: "hours" } })"),
        "");
    m_saved = TndGetPromotionDetailFactories().sportsPredictionsView;
    TndGetPromotionDetailFactories().sportsPredictionsView = [this] {
      ++m_viewsMade;
      auto view = std::make_shared<CPredictionsView>(&m_viewLog);
      view->createSucceeds = m_viewCreates;
      return view;
    };
  }
  void TearDown() override {
    TndGetPromotionDetailFactories().sportsPredictionsView = m_saved;
    platform::clock::UseSystemWallSource();
    viewstest::CFontViewsTest::TearDown();
  }
  void ShowPage(CSportsPredictorPromoViewPage& page) {
    ASSERT_TRUE(page.Create(&m_item, m_host, &m_params));
    page.SelectItem(&m_item);
    ASSERT_TRUE(page.Show(true));
    ASSERT_NE(page.GetSet(), nullptr);
  }
  static std::string FirstId(const CTndVariant& list) {
    if (list.GetType() != CTndVariant::TYPE_VECTOR || list.Count() == 0) return "<not a list>";
    return list.GetVector()[0]->GetOrAdd("id")->ToString().c_str();
  }
  static std::string Text(libvint::CTextField* field) { return field != nullptr ? field->GetText().c_str() : "<none>"; }
  static std::string Digits(const SSet& set) {
    std::string digits;
    for (CDigitalDigitCell* cell : set.digits) digits += cell->GetChar();
    return digits;
  }

  CTndVariant m_params;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  std::shared_ptr<libvint::CDisplayObject> m_predictionsHost;
  CSportsItem m_item;
  std::vector<std::string> m_viewLog;
  int m_viewsMade = 0;
  bool m_viewCreates = true;
  std::function<std::shared_ptr<ISportsPredictorPromoPredictionsView>()> m_saved;
};

// A shown page asks for the campaigns and shows a prize item per leg, the
// mission box, the correct predictions per leg and the end date.
TEST_F(CSportsPredictorPageTest, ShowsLegsMissionAndPredictions) {
  CSportsPredictorPromoViewPage page;
  ShowPage(page);
  EXPECT_EQ(m_item.campaignRequests, 1);
  SSet& set = *page.GetSet();
  ASSERT_EQ(set.legItems.size(), 2u);
  EXPECT_EQ(Text(set.legItems[0].title), "Leg 1 prizes");
  EXPECT_EQ(Text(set.legItems[1].title), "Leg 2 prizes");
  EXPECT_FALSE(set.legItems[0].prizes->IsVisible()) << "collapsed";
  EXPECT_TRUE(set.mission->IsVisible());
  EXPECT_EQ(Text(set.missionLegNo), "Leg 2 mission: ");
  EXPECT_TRUE(set.missionLegNo->IsVisible());
  EXPECT_EQ(Text(set.missionAction), "Play 3 hands at 50 tables");
  EXPECT_EQ(Text(set.missionProgress), "2/5");
  EXPECT_FALSE(set.missionCompleted->IsVisible());
  EXPECT_EQ(Text(set.missionDescription), "<none>") << "no such object in this layout";
  EXPECT_EQ(Text(set.correctPredictions), "Correct predictions\nLEG 1: 4/10\nLEG 2: 1/5");
  EXPECT_EQ(Text(set.expiry),
            "2023-11-15  23:13\xC2\xA0"
            "CET");
  EXPECT_EQ(m_item.locked, 0) << "every reader lock released";
  EXPECT_EQ(page.GetCustomButtonText(), "Predict");
  EXPECT_EQ(page.GetCustomButtonMessage(), 110354);
  CTndVariant properties = page.GetCustomButtonProperties();
  EXPECT_EQ(properties.GetOrAdd("alpha")->ToDouble(), 0.75) << "the landscape entry";
  m_item.unsettled = false;
  EXPECT_EQ(page.GetCustomButtonProperties().GetType(), CTndVariant::TYPE_EMPTY) << "only while a leg is open";
  CTndVariant banner;
  ASSERT_TRUE(page.GetBannerTextures(banner));
  EXPECT_EQ(FirstId(banner), "footballBanner") << "by the theme in lower case";

  // A click on a leg expands its prizes, fewest correct predictions first.
  EXPECT_EQ(page.OnMessage(set.legItems[0].item, 514, CTndVariant()), 0);
  EXPECT_EQ(Text(set.legItems[0].prizes), "6 correct: Ticket\n8 correct: Bonus\n10 correct: Jackpot");
  EXPECT_TRUE(set.legItems[0].prizes->IsVisible());
  EXPECT_TRUE(set.legItems[0].expand->IsFlipTextureV());
  m_host->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_host->Layout(0, 0, 800, 600);
  const auto frame = Frame();
  Keep(frame, "promotions_sports_predictor_page.png");
  // A "2": its top and upper right sticks lit in the active colour, the upper left not.
  const SPixel top = PixelAt(frame, 335, 101);
  const SPixel upperRight = PixelAt(frame, 347, 110);
  const SPixel upperLeft = PixelAt(frame, 323, 110);
  EXPECT_TRUE(top.g > 150 && top.r < 60 && upperRight.g > 150 && upperRight.r < 60);
  EXPECT_TRUE(upperLeft.r < 100 && upperLeft.g < 100) << "unlit, dimmed";
  const SPixel separator = PixelAt(frame, 392, 127);
  EXPECT_TRUE(separator.g > 150 && separator.r < 60) << "the separator in the active colour";
  EXPECT_EQ(page.OnMessage(set.legItems[0].item, 514, CTndVariant()), 0);
  EXPECT_EQ(Text(set.legItems[0].prizes), "");
  EXPECT_FALSE(set.legItems[0].expand->IsFlipTextureV());
}

// The time left: digits of hours and minutes under a day, days and hours
// from a day on, zeros once the mission ended; the minute timer runs.
TEST_F(CSportsPredictorPageTest, MissionTimeLeft) {
  struct SCase {
    int64_t left;
    const char* digits;
    uint32_t colour;
    const char* timer;
  };
  const SCase cases[] = {
      {23 * 3600 + 59 * 60, "2359", kActive, nullptr},
      {59, "0000", kActive, nullptr},
      {25 * 3600, nullptr, 0, "1 day  1 hour"},
      {3 * 86400 + 5 * 3600 + 10, nullptr, 0, "3 days  5 hours"},
      {0, "0000", kExpired, nullptr},
      {-600, "0000", kExpired, nullptr},
  };
  CSportsPredictorPromoViewPage page;
  ShowPage(page);
  SSet& set = *page.GetSet();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.left);
    m_item.missionEnd = kPredictorNow + c.left;
    EXPECT_EQ(page.OnMessage(set.mission, 275, CTndVariant()), -1);
    EXPECT_EQ(set.mission->GetTimerInterval(), 60000);
    if (c.digits != nullptr) {
      EXPECT_EQ(Digits(set), c.digits);
      EXPECT_TRUE(set.timeLeftDigits->IsVisible());
      EXPECT_FALSE(set.timeLeftTimer->IsVisible());
      EXPECT_EQ(set.separators[0]->GetColor(), c.colour);
    } else {
      EXPECT_EQ(Text(set.timeLeftTimer), c.timer);
      EXPECT_TRUE(set.timeLeftTimer->IsVisible());
      EXPECT_FALSE(set.timeLeftDigits->IsVisible());
    }
  }
  m_item.missionEnd = 0;
  page.OnMessage(set.mission, 275, CTndVariant());
  EXPECT_EQ(set.mission->GetTimerInterval(), 0) << "no end, no timer";
  ASSERT_TRUE(page.Show(false));
  EXPECT_EQ(Text(set.missionDeadlines), "");
}

// One leg: no leg line in the mission and no break after the title; the
// list stops at the first leg the server sent nothing for; an empty leg
// mission text falls back to its English form.
TEST_F(CSportsPredictorPageTest, LegLinesFollowTheCampaign) {
  m_item.prizes = {{{3, 1}}};
  m_item.correct = {{2, 4}};
  CSportsPredictorPromoViewPage page;
  ShowPage(page);
  SSet& set = *page.GetSet();
  EXPECT_FALSE(set.missionLegNo->IsVisible());
  EXPECT_EQ(Text(set.correctPredictions), "Correct predictionsLEG 1: 2/4");

  m_item.prizes = {{{3, 1}}, {{3, 1}}, {{3, 1}}};
  m_item.correct = {{2, 4}, {-1, -1}, {5, 5}};
  m_item.texts["text.legXMission"] = "";
  page.OnMessage(nullptr, VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED, CTndVariant());
  ASSERT_EQ(set.legItems.size(), 3u) << "items added as legs appear";
  EXPECT_TRUE(set.legItems[2].item->IsVisible());
  EXPECT_EQ(Text(set.correctPredictions), "Correct predictions\nLEG 1: 2/4");
  EXPECT_EQ(Text(set.missionLegNo), "LEG 2 MISSION: ");
  bool changed = false;
  for (const auto& message : PostedMessages()) changed |= message.id == VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PAGE_CHANGED;
  EXPECT_TRUE(changed) << "the view re-reads the header button";

  m_item.prizes = {{{3, 1}}};
  m_item.correct = {};
  m_item.hasMission = false;
  page.OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant());
  EXPECT_FALSE(set.legItems[1].item->IsVisible()) << "surplus items hide";
  EXPECT_FALSE(set.correctPredictions->IsVisible());
  EXPECT_FALSE(set.mission->IsVisible());
}

// Expanded legs stay expanded across a change of layout.
TEST_F(CSportsPredictorPageTest, ExpandedLegsSurviveALayoutChange) {
  CSportsPredictorPromoViewPage page;
  ShowPage(page);
  SSet& set = *page.GetSet();
  page.OnMessage(set.legItems[1].item, 514, CTndVariant());
  page.SetOrientation(2);
  EXPECT_FALSE(set.root->IsVisible());
  EXPECT_EQ(Text(set.legItems[1].prizes), "") << "texts cleared while turned";
  set.legItems[1].item->SetSelected(false);
  page.Resize(2, m_stage.get());
  EXPECT_TRUE(set.root->IsVisible());
  EXPECT_FALSE(set.legItems[0].item->IsSelected());
  EXPECT_TRUE(set.legItems[1].item->IsSelected());
  EXPECT_EQ(Text(set.legItems[1].prizes), "5 correct: Cap");
}

// The header button makes the predictions view once and shows it at each
// press, the first one included; unconsumed messages go on to it; a failed Create is tried again.
TEST_F(CSportsPredictorPageTest, HeaderButtonOpensThePredictionsViewOnce) {
  CSportsPredictorPromoViewPage page;
  ShowPage(page);
  m_viewCreates = false;
  EXPECT_EQ(page.OnMessage(m_host.get(), 110354, CTndVariant()), 0);
  EXPECT_EQ(page.GetPredictionsView(), nullptr);
  m_viewCreates = true;
  EXPECT_EQ(page.OnMessage(m_host.get(), 110354, CTndVariant()), 0);
  EXPECT_EQ(page.OnMessage(m_host.get(), 110354, CTndVariant()), 0);
  EXPECT_EQ(m_viewsMade, 2);
  EXPECT_EQ(m_viewLog, (std::vector<std::string>{"item", "create", "item", "create", "show", "show"}))
      << "shown as soon as it is made";
  m_viewLog.clear();
  EXPECT_EQ(page.OnMessage(nullptr, 4242, CTndVariant()), 0) << "the view's answer";
  EXPECT_EQ(page.OnMessage(nullptr, VRM_TNDPOKERLIB_SPORTS_PREDICTOR_RESULTS_UPDATED, CTndVariant()), -1);
  page.SetOrientation(2);
  page.Resize(2, m_stage.get());
  ASSERT_TRUE(page.Show(false));
  EXPECT_EQ(page.OnMessage(nullptr, 4242, CTndVariant()), 0) << "also while hidden";
  EXPECT_EQ(m_viewLog,
            (std::vector<std::string>{"msg 4242", "msg 108754", "orientation 2", "resize 2", "hide", "msg 4242"}));
}

TEST_F(CSportsPredictorPageTest, CreateNeedsTheConfiguration) {
  CSportsPredictorPromoViewPage page;
  m_item.custom = widgettest::Def(R"({ pageConfigurationDefId: "missing" })");
  EXPECT_FALSE(page.Create(&m_item, m_host, &m_params));
  m_item.custom = widgettest::Def(R"({})");
  EXPECT_FALSE(page.Create(&m_item, m_host, &m_params));
  m_item.custom = widgettest::Def(R"({ pageConfigurationDefId: "sportsPage" })");
  EXPECT_FALSE(page.Create(&m_item, nullptr, &m_params));
  EXPECT_TRUE(page.Create(&m_item, m_host, &m_params));
  EXPECT_TRUE(page.Show(true)) << "builds before an item is selected";
  EXPECT_EQ(m_item.campaignRequests, 0);
  EXPECT_EQ(Text(page.GetSet()->expiry), "") << "nothing to show yet";
}

// The asset set's page: every part the page looks for is in its layout, and
// the legs, the mission and the predictions draw.
TEST_F(CSportsPredictorPageTest, TheAssetSetsPageHasEveryPart) {
  CTndVariant definitions;
  ASSERT_NO_FATAL_FAILURE(
      LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", definitions, {{"fonts", "fonts"}, {"textures", "textures"}}));
  m_item.custom = widgettest::Def(R"({ pageConfigurationDefId: "sportsPredictorPromoViewConfiguration" })");
  CSportsPredictorPromoViewPage page;
  ASSERT_TRUE(page.Create(&m_item, m_host, &definitions));
  page.SelectItem(&m_item);
  ASSERT_TRUE(page.Show(true));
  SSet& set = *page.GetSet();
  ASSERT_EQ(set.legItems.size(), 2u);
  for (const auto& leg : set.legItems) {
    EXPECT_NE(leg.title, nullptr);
    EXPECT_NE(leg.expand, nullptr);
    EXPECT_NE(leg.prizes, nullptr);
  }
  EXPECT_EQ(set.digits.size(), 4u);
  EXPECT_EQ(set.separators.size(), 1u);
  for (const void* part :
       {static_cast<const void*>(set.missionLegNo), static_cast<const void*>(set.missionAction),
        static_cast<const void*>(set.missionProgress), static_cast<const void*>(set.missionCompleted),
        static_cast<const void*>(set.timeLeftTimer), static_cast<const void*>(set.correctPredictions),
        static_cast<const void*>(set.readMore), static_cast<const void*>(set.expiry),
        static_cast<const void*>(set.missionDescription), static_cast<const void*>(set.timeLeft)}) {
    EXPECT_NE(part, nullptr);
  }
  EXPECT_EQ(page.GetCustomButtonText(), "Predict");
  page.OnMessage(set.legItems[0].item, 514, CTndVariant());
  m_host->Measure(widgettest::Exactly(1248), widgettest::Exactly(184));
  m_host->Layout(0, 0, 1248, 184);
  const auto frame = Frame();
  Keep(frame, "promotions_sports_predictor_asset_page.png");
  const auto light = [&](int32_t left, int32_t right) {
    int32_t count = 0;
    for (int32_t y = 0; y < 184 && y < frame.height; ++y) {
      for (int32_t x = left; x < right && x < frame.width; ++x) {
        const SPixel p = PixelAt(frame, x, y);
        count += p.r > 150 && p.g > 150 && p.b > 150 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(light(24, 384), 200) << "the legs' titles and the expanded prizes";
  EXPECT_GT(light(420, 840), 200) << "the mission";
  // A closed leg's mark points down, the opened one's up: the lit pixels of
  // the mark's upper half against its lower half.
  const auto upperShare = [&](libvint::CImage* mark) {
    libvint::SRect box{};
    mark->GetBounds(nullptr, box);
    int32_t upper = 0;
    int32_t lower = 0;
    for (int32_t y = std::max(0, box.top); y < box.bottom && y < frame.height; ++y) {
      for (int32_t x = std::max(0, box.left); x < box.right && x < frame.width; ++x) {
        const SPixel p = PixelAt(frame, x, y);
        if (p.r < 150 || p.g < 150 || p.b < 150) continue;
        (2 * y < box.top + box.bottom ? upper : lower) += 1;
      }
    }
    return upper + lower == 0 ? 0.0 : static_cast<double>(upper) / (upper + lower);
  };
  EXPECT_LT(upperShare(set.legItems[0].expand), 0.4) << "the opened leg's mark points up";
  EXPECT_GT(upperShare(set.legItems[1].expand), 0.6) << "the closed leg's mark points down";
  // The right column lies beyond the test window's 800 pixels.
  EXPECT_EQ(Text(set.correctPredictions), "Correct predictions\nLEG 1: 4/10\nLEG 2: 1/5");
}

}  // namespace
}  // namespace tndpokerlib
