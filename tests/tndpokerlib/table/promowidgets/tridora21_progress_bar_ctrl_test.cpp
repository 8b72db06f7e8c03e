#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/ianimation.h"
#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/tridora21_progress_bar_ctrl.h"
#include "tndpokerlib/table/promowidgets/tridora21_table_progress_nudge.h"

namespace {

using jackpottest::ParseJson;
using tndpokerlib::CTridora21ProgressBarCtrl;
using tndpokerlib::STridora21ProgressUpdate;

constexpr uint32_t kNormalLook = 0xFF800000u;
constexpr uint32_t kHotLook = 0xFFFF5722u;

// The token wheel's item with the steps the server announced: a step shown
// at a bar is consumed and its multiplier becomes the collected one.
class CStepsItem : public promotest::CTridora21ItemDouble {
 public:
  int32_t GetCollectedMultiplier() override { return collected; }
  bool GetProgressUpdate(uint64_t id, STridora21ProgressUpdate& out) override {
    const auto found = steps.find(id);
    if (found == steps.end()) return false;
    out = found->second;
    return true;
  }
  bool ConsumeProgressUpdate(uint64_t id) override {
    consumed.push_back(id);
    const auto found = steps.find(id);
    if (found != steps.end()) collected = found->second.collectedMultiplier;
    steps.erase(id);
    return false;
  }
  void Add(uint64_t id, int32_t from, int32_t gained, int32_t tier = -1, const char* instance = "jp0000q1",
           bool bust = false) {
    STridora21ProgressUpdate step;
    step.id = id;
    step.startFrom = from;
    step.multiplier = gained;
    step.collectedMultiplier = bust ? 0 : from + gained;
    step.bust = bust;
    step.instance = instance;
    step.winToken = tier;
    steps[id] = step;
  }

  int32_t collected = 0;
  std::map<uint64_t, STridora21ProgressUpdate> steps;
  std::vector<uint64_t> consumed;
};

// The bar: 500 x 40 at the stage's top left, its fill, picture, thumb and
// text as the configuration's child paths give them; the thumb's 20 x 40
// picture below the bar's row (y 60-100) so that the fill's edge is read alone.
constexpr const char* kBar = R"({"type": "framelayout", "name": "tokenBar", "layout_width": 500, "layout_height": 100,
  "tag": {"configurationDefId": "tokenBarConfig"}, "children": [
  {"type": "image", "texture": "table/lottery_waiting_panel", "scale_area": [8, 8, 8, 8], "color": 4286578688, "layout_width": 500,
   "layout_height": 40},
  {"type": "tweenanimation", "layout_width": 500, "layout_height": 40, "children": [
    {"type": "image", "texture": "table/lottery_waiting_panel", "scale_area": [8, 8, 8, 8], "layout_width": 500, "layout_height": 40}]},
  {"type": "tweenanimation", "layout_width": 500, "layout_height": 40, "layout_marginTop": 60, "children": [
    {"type": "image", "texture": "table/lottery_waiting_panel", "scale_area": [8, 8, 8, 8], "layout_width": 20, "layout_height": 40}]},
  {"type": "tweenanimation", "layout_width": 60, "layout_height": 20, "children": [
    {"type": "text", "font": "DejaVuSans", "font_size": 14, "layout_width": 60, "layout_height": 20}]}]})";

constexpr const char* kConfig = R"({"tokenBarConfig": {
  "hotModeMultiplierThreshold": 17, "limitProgressBarFillRatio": 0.8,
  "childrenPatterns": {"landscape": {"imgProgressBar": "0", "progressFill": "1", "imageThumb": "2",
                                     "textThumbMultiplierValue": "3"}},
  "propsProgressFill": {"normal": {"color": 4286578688}, "hot": {"color": 4294924066}},
  "tweensDef": {
    "normalProgress": {
      "progressFill": [{"time": 0, "cliparearight": "var/clipRightStart"},
                       {"time": 400, "cliparearight": "var/clipRightEnd"}],
      "thumb": [{"time": 0, "relativex": "var/marginLeftStart"}, {"time": 400, "relativex": "var/marginLeftEnd"}],
      "timerTextMultiplierValue": 200},
    "tokenProgress": {
      "progressFill": [{"time": 0, "cliparearight": "var/clipRightStart"},
                       {"time": 400, "cliparearight": "var/clipRightEnd"}],
      "thumb": [{"time": 0, "relativex": "var/marginLeftStart"}, {"time": 400, "relativex": "var/marginLeftEnd"}],
      "timerThumb": 300},
    "bustProgress": {}}}})";

class CTridora21ProgressBarTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_hub->items = {&m_item};
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    m_config = ParseJson(kConfig);
    m_stage->Lock();
    m_root = Place<libvint::CDisplayObject>(kBar, 0, 0, 500, 100);
    m_stage->Unlock();
    ASSERT_TRUE(m_root);
    m_bar = std::make_shared<CTridora21ProgressBarCtrl>();
    ASSERT_TRUE(m_bar->Create(m_root, m_config));
    m_bar->SetInstanceId("jp0000q1");
    Posted();
  }
  libvint::CDisplayObject* Child(const char* path) {
    return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(m_root.get(), path).get());
  }
  libvint::CDisplayObject* Fill() { return Child("1/0"); }
  libvint::CDisplayObject* Thumb() { return Child("2/0"); }
  std::string ThumbText() {
    auto* text = dynamic_cast<libvint::CTextField*>(Child("3/0"));
    return text ? std::string(text->GetText().c_str()) : "(none)";
  }
  uint32_t Look() { return Child("0")->GetColor(); }
  // The frame with the bar laid out again, as the stage's layout pass does.
  platform::gpu::SRgbaImage Drawn() {
    m_stage->Lock();
    m_root->Measure(widgettest::Exactly(500), widgettest::Exactly(100));
    m_root->Layout(0, 0, 500, 100);
    platform::gpu::SRgbaImage frame = Frame();
    m_stage->Unlock();
    return frame;
  }
  // The right end of the blue picture in a row (the bar's own is tinted red).
  static int32_t RightEdge(const platform::gpu::SRgbaImage& frame, int32_t y) {
    for (int32_t x = frame.width - 1; x >= 0; --x) {
      if (PixelAt(frame, x, y).b > 30) return x + 1;
    }
    return -1;
  }
  void Step(uint64_t key) {
    m_bar->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY,
                     CTndVariant(static_cast<int32_t>(key)));
  }
  // Frames until the fill's animation stopped; true when it posted its end.
  bool PlayFill() {
    for (int frame = 0; frame < 100; ++frame) {
      m_stage->Lock();
      m_stage->AdvanceTime(10);
      m_stage->Unlock();
    }
    for (const SPosted& posted : Posted()) {
      if (posted.id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE) return true;
    }
    return false;
  }
  // The window hands the fill's end to the bar.
  void EndFill() { m_bar->OnMessage(Child("1"), libvint::VRM_LIBVINT_ANIMATION_COMPLETE, CTndVariant()); }
  std::vector<SPosted> PostedOf(uint32_t id) {
    std::vector<SPosted> found;
    for (const SPosted& posted : Posted()) {
      if (posted.id == id) found.push_back(posted);
    }
    return found;
  }

  std::shared_ptr<promotest::CPromotionsHubDouble> m_hub = std::make_shared<promotest::CPromotionsHubDouble>();
  CStepsItem m_item;
  CTndVariant m_config;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTridora21ProgressBarCtrl> m_bar;
};

TEST_F(CTridora21ProgressBarTest, CreateReadsTheThresholdAndTheFillLimitWithinTheirBounds) {
  const struct {
    const char* config;
    int32_t threshold;
    float limit;
    const char* why;
  } cases[] = {
      {R"({})", 1700, 1.0f, "absent keys keep the defaults"},
      {R"({"hotModeMultiplierThreshold": 15, "limitProgressBarFillRatio": 0.5})", 1500, 0.5f, "as given"},
      {R"({"hotModeMultiplierThreshold": 25})", 1700, 1.0f, "beyond 20 the default, not the full scale"},
      {R"({"hotModeMultiplierThreshold": -3})", 0, 1.0f, "negative gives 0"},
      {R"({"hotModeMultiplierThreshold": "12"})", 0, 1.0f, "another type gives 0"},
      {R"({"limitProgressBarFillRatio": 1.5})", 1700, 1.0f, "above 1 gives 1"},
      {R"({"limitProgressBarFillRatio": -0.1})", 1700, 1.0f, "below 0 gives 1"},
  };
  for (const auto& c : cases) {
    CTndVariant definitions;
    definitions.SetKey("tokenBarConfig", ParseJson(c.config));
    CTridora21ProgressBarCtrl bar;
    ASSERT_TRUE(bar.Create(m_root, definitions)) << c.why;
    EXPECT_EQ(bar.GetHotModeThreshold(), c.threshold) << c.why;
    EXPECT_FLOAT_EQ(bar.GetFillRatioLimit(), c.limit) << c.why;
  }
  CTridora21ProgressBarCtrl bar;
  EXPECT_FALSE(bar.Create(nullptr, m_config));
  EXPECT_FALSE(bar.Create(m_root, CTndVariant())) << "no definitions";
  EXPECT_FALSE(bar.Create(m_root, ParseJson(R"({"other": {}})"))) << "no configuration of that name";
  auto loose = std::make_shared<libvint::CDisplayObject>();
  loose->SetName("tokenBar");
  EXPECT_FALSE(bar.Create(loose, m_config)) << "not on a stage";
  EXPECT_FALSE(m_bar->Create(m_root, m_config)) << "made once";
  EXPECT_FALSE(m_root->IsVisible()) << "hidden until shown";
}

TEST_F(CTridora21ProgressBarTest, TheMultiplierTextIsWholeOrOneDecimalAndCompactDropsFractionsAndHundreds) {
  libvint::CTextField text;
  const struct {
    int32_t value;
    bool compact;
    const char* shown;
  } cases[] = {
      {1700, false, "17"}, {1750, false, "17.5"}, {1750, true, ""}, {9900, true, "99"},
      {10000, true, ""},   {10000, false, "100"}, {0, false, "0"},  {10, false, "0.1"},
      {5, false, ""},      {2, false, ""},        {-2, false, ""},
  };
  for (const auto& c : cases) {
    m_bar->SetMultiplierText(&text, c.value, c.compact);
    EXPECT_EQ(std::string(text.GetText().c_str()), c.shown) << c.value << (c.compact ? " compact" : "");
  }
}

TEST_F(CTridora21ProgressBarTest, ShownTheBarStandsAtTheCollectedMultipliersShareOfTheLimitedScale) {
  m_hub->items.clear();
  EXPECT_FALSE(m_bar->Show(true)) << "no token wheel: nothing to show";
  m_hub->items = {&m_item};
  m_item.collected = 1050;
  ASSERT_TRUE(m_bar->Show(true));
  EXPECT_FALSE(m_bar->Show(true)) << "unchanged";
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(ThumbText(), "10.5");
  EXPECT_FLOAT_EQ(Fill()->GetClipRectArea().right, 0.6f) << "10.5 of 21 times 0.8 is 0.4 of the bar";
  EXPECT_FLOAT_EQ(Thumb()->GetLayoutParams()->m_relativeX, 0.4f);
  EXPECT_EQ(Look(), kNormalLook);
  const platform::gpu::SRgbaImage frame = Drawn();
  Keep(frame, "tridora21_progress_bar.png");
  EXPECT_NEAR(RightEdge(frame, 20), 200, 1) << "the fill's right edge at 0.4 of the bar's 500 px";
  EXPECT_NEAR(RightEdge(frame, 80), 220, 1) << "the thumb's 20 px from the same place";
  EXPECT_TRUE(Posted().empty()) << "showing posts nothing";

  m_item.collected = 1800;
  m_bar->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
  EXPECT_EQ(Look(), kHotLook) << "from the threshold on, the hot look";
  EXPECT_EQ(ThumbText(), "18");
  ASSERT_TRUE(m_bar->Show(false));
  EXPECT_FALSE(m_root->IsVisible());
}

TEST_F(CTridora21ProgressBarTest, AStepAnimatesEndsOnTheFillsEndAndTurnsHotWhenItCrossesTheThreshold) {
  m_item.collected = 1500;
  ASSERT_TRUE(m_bar->Show(true));
  m_item.Add(7, 1500, 300);
  m_item.Add(8, 1800, 100);
  Step(7);
  Step(8);
  EXPECT_TRUE(m_bar->IsPlayingStep());
  EXPECT_EQ(Look(), kNormalLook) << "the hot look waits for the step's end";
  ASSERT_TRUE(PlayFill()) << "the fill's animation ran to its end";
  EXPECT_NEAR(Fill()->GetClipRectArea().right, 1.0f - 1800.0f / 2100.0f * 0.8f, 1e-4f) << "at the step's end";
  EXPECT_NEAR(Thumb()->GetLayoutParams()->m_relativeX, 1800.0f / 2100.0f * 0.8f, 1e-4f);
  m_bar->OnMessage(Child("3/0"), platform::kMsgTimer, CTndVariant());
  EXPECT_EQ(ThumbText(), "18") << "the text timer shows the collected multiplier";
  EXPECT_TRUE(m_item.consumed.empty());
  EndFill();
  EXPECT_EQ(Look(), kHotLook) << "15 -> 18 crossed 17";
  EXPECT_EQ(m_item.consumed, std::vector<uint64_t>{7});
  EXPECT_TRUE(m_bar->IsPlayingStep()) << "the second step follows in order";
  ASSERT_TRUE(PlayFill());
  EndFill();
  EXPECT_EQ(m_item.consumed, (std::vector<uint64_t>{7, 8}));
  EXPECT_FALSE(m_bar->IsPlayingStep());
  Step(99);
  EXPECT_FALSE(m_bar->IsPlayingStep()) << "a key the item does not know is passed over";
}

// The bar shows what the wheel last held; a game's step that starts
// elsewhere (the game began at 5x) shows its start with the thumb standing
// there, not the stale value, until its text timer shows where it ends.
TEST_F(CTridora21ProgressBarTest, AStepShowsItsStartUntilItsTextTimerShowsItsEnd) {
  m_item.collected = 200;
  ASSERT_TRUE(m_bar->Show(true));
  ASSERT_EQ(ThumbText(), "2");
  m_item.Add(4, 500, 300);
  Step(4);
  ASSERT_TRUE(m_bar->IsPlayingStep());
  EXPECT_EQ(ThumbText(), "5") << "the step's start";
  m_bar->OnMessage(Child("3/0"), platform::kMsgTimer, CTndVariant());
  EXPECT_EQ(ThumbText(), "8") << "the step's end";
  m_item.Add(6, 800, 400, -1, "jp0000q1", true);
  Step(6);
  ASSERT_TRUE(PlayFill());
  EndFill();
  ASSERT_TRUE(m_bar->IsPlayingStep()) << "a bust follows";
  EXPECT_EQ(ThumbText(), "8") << "a bust starts where the bar stands too";
}

TEST_F(CTridora21ProgressBarTest, ATokenAtTheOwnTableAsksForTheWinFromTheThumbAnotherTablesStaysPending) {
  m_item.collected = 1000;
  ASSERT_TRUE(m_bar->Show(true));
  m_item.Add(1, 1000, 500, 2);
  Step(1);
  EXPECT_GT(Thumb()->GetTimerInterval(), 0) << "the thumb's timer runs";
  ASSERT_TRUE(PlayFill());
  Drawn();
  m_bar->OnMessage(Thumb(), platform::kMsgTimer, CTndVariant());
  const std::vector<SPosted> reached = PostedOf(tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED);
  ASSERT_EQ(reached.size(), 1u);
  libvint::SRect bounds;
  Thumb()->GetBounds(nullptr, bounds);
  EXPECT_EQ(TndRecord::Int32Member(reached[0].data, "x", -1), bounds.left);
  EXPECT_EQ(TndRecord::Int32Member(reached[0].data, "y", -1), bounds.top);
  EXPECT_EQ(TndRecord::Int32Member(reached[0].data, "tier", -1), 2);
  EXPECT_EQ(bounds.left, static_cast<int32_t>(500 * 1500 / 2100.0 * 0.8)) << "where the thumb stands";
  EndFill();
  EXPECT_EQ(m_item.consumed, std::vector<uint64_t>{1});

  m_item.Add(2, 1500, 200, 1, "jp0000r9");
  Step(2);
  ASSERT_TRUE(PlayFill());
  m_bar->OnMessage(Thumb(), platform::kMsgTimer, CTndVariant());
  EXPECT_EQ(PostedOf(tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_PROGRESS_STEP).size(), 1u) << "another table's token";
  EndFill();
  EXPECT_EQ(m_item.consumed, std::vector<uint64_t>{1}) << "left for that table's bar";
  EXPECT_EQ(m_item.steps.count(2), 1u);
}

TEST_F(CTridora21ProgressBarTest, AStepWhoseFillNeverEndsIsEndedByTheWatchdog) {
  // A bust without key frames: nothing plays, so no end arrives.
  m_item.collected = 1200;
  ASSERT_TRUE(m_bar->Show(true));
  m_item.Add(5, 1200, 600, -1, "jp0000q1", true);
  Step(5);
  ASSERT_TRUE(m_bar->IsPlayingStep());
  EXPECT_GT(m_root->GetTimerInterval(), 0) << "the watchdog runs on the root";
  m_bar->OnMessage(m_root.get(), platform::kMsgTimer, CTndVariant());
  EXPECT_FALSE(m_bar->IsPlayingStep());
  EXPECT_EQ(m_item.consumed, std::vector<uint64_t>{5});
  EXPECT_EQ(m_bar->OnMessage(m_root.get(), platform::kMsgTimer, CTndVariant()), 0)
      << "idle: the root's timer is only taken";
  EXPECT_TRUE(m_item.consumed.size() == 1u);
}

TEST_F(CTridora21ProgressBarTest, ADisconnectionDropsTheItemAndTheQueuedSteps) {
  ASSERT_TRUE(m_bar->Show(true));
  m_item.Add(3, 0, 100);
  Step(3);
  ASSERT_TRUE(m_bar->IsPlayingStep());
  m_bar->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(m_bar->IsPlayingStep());
  EndFill();
  EXPECT_TRUE(m_item.consumed.empty()) << "no item to tell";
}

}  // namespace

namespace {

// The jackpot definition's token nudge with its multiplier bar on the
// views' stage.
class CTridora21NudgeBarTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_hub->items = {&m_item};
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    m_stage->Lock();
    ASSERT_TRUE(PlaceList("tridoraPromotionWidgetsUIObjects", 800, 600));
    for (const char* name : {"tridoraBoostPromoPrizePopup", "tridoraPlayAgainPopup", "tridora21TokenWinAnimation"}) {
      dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name))->SetVisible(false);
    }
    m_stage->Unlock();
    ASSERT_TRUE(m_nudge.Create(m_stage->FindObjectByNameShared("tridora21TableProgressNudge"), m_definitions));
    m_nudge.SetInstanceId("jp0000q1");
    Posted();
  }
  libvint::CDisplayObject* Object(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }

  std::shared_ptr<promotest::CPromotionsHubDouble> m_hub = std::make_shared<promotest::CPromotionsHubDouble>();
  CStepsItem m_item;
  tndpokerlib::CTridora21TableProgressNudge m_nudge;
};

TEST_F(CTridora21NudgeBarTest, TheNudgeShowsItsBarAndHandsItTheStepsOfTheTable) {
  CTridora21ProgressBarCtrl* bar = m_nudge.GetProgressBar();
  ASSERT_NE(bar, nullptr) << "made from the root's progressCtrlObjId";
  m_item.collected = 1400;
  ASSERT_TRUE(m_nudge.Show(true));
  EXPECT_TRUE(bar->IsShown());
  EXPECT_TRUE(Object("tridora21TableProgressNudgeBar")->IsVisible());
  m_item.Add(4, 1400, 400, 0);
  m_nudge.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY, CTndVariant(4));
  EXPECT_TRUE(bar->IsPlayingStep()) << "the nudge passed the step on";
  for (int frame = 0; frame < 100; ++frame) {
    m_stage->Lock();
    m_stage->AdvanceTime(10);
    m_stage->Unlock();
  }
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "tridora21_nudge_bar.png");
  // The fill (cyan) reaches 18 of 21 times 0.95 of the 220 px bar from x
  // 262 (the nudge in the top's middle, its bar 12 px in and 44 down).
  const int32_t end = 262 + static_cast<int32_t>(220 * 1800 / 2100.0 * 0.95);
  int32_t right = -1;
  for (int32_t x = 0; x < 800; ++x) {
    const SPixel p = PixelAt(frame, x, 8 + 44 + 20);
    if (p.g > 12 && p.b > 12 && p.r < p.g / 2) right = x + 1;
  }
  EXPECT_NEAR(right, end, 2);
  auto* thumb = dynamic_cast<libvint::CDisplayObject*>(
      libvint::TndGetChildByIndexPath(Object("tridora21TableProgressNudgeBar"), "2/0").get());
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(m_nudge.OnMessage(thumb, platform::kMsgTimer, CTndVariant()), 0)
      << "the bar's timer, taken through the nudge";
  bool reached = false;
  for (const SPosted& posted : Posted()) reached |= posted.id == tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED;
  EXPECT_TRUE(reached) << "a token at the nudge's own table";
  ASSERT_TRUE(m_nudge.Show(false));
  EXPECT_FALSE(bar->IsShown());
}

}  // namespace
