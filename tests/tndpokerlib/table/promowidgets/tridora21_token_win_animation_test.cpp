#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"
#include "tndpokerlib/table/promowidgets/tridora21_token_win_animation.h"

namespace {

using jackpottest::ParseJson;
using tndpokerlib::CTridora21TokenWinAnimation;
using EPart = CTridora21TokenWinAnimation::EPart;

// Four coloured cycles of 250 ms, the grey token's and the win's frames.
constexpr const char* kDefinitions = R"({"winAnimTweenDefinitions": {
  "greyTokenTweens": [{"time": 0, "frame": 0}, {"time": 250, "frame": 10}],
  "coloredTokenTweenDefinitions": [
    [{"time": 0, "frame": 0}, {"time": 250, "frame": 10}], [{"time": 0, "frame": 1}, {"time": 250, "frame": 10}],
    [{"time": 0, "frame": 2}, {"time": 250, "frame": 10}], [{"time": 0, "frame": 3}, {"time": 250, "frame": 10}]],
  "glowWinAnimationTweens": [{"time": 0, "color": 1, "alpha": 1}, {"time": 200, "alpha": 0.5}, {"alpha": 0}],
  "tierWinTextAnimationTweens": [{"time": 0, "alpha": 0}, {"time": 300, "alpha": 1}]},
  "winAnimVariables": {"tierGlowColors": [4278190335, 4278255360, 4294901760, 4294967040],
                       "tierPrizeTextColors": [1, 2, 3, 4], "numberOfSlowdownColorIterations": 3}})";

class CTokenWinAnimationTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_stage->Lock();
    m_root = Place<libvint::CDisplayObject>(R"({"type": "framelayout", "name": "winAnim"})", 0, 0, 100, 100);
    m_stage->Unlock();
    ASSERT_TRUE(m_root);
    m_definitions = ParseJson(kDefinitions);
    Posted();
  }
  // The animation built on the test's definitions with one change.
  std::unique_ptr<CTridora21TokenWinAnimation> Make(const char* key = nullptr, const char* json = nullptr) {
    CTndVariant definitions = m_definitions;
    definitions.DeepCopyFrom(m_definitions);
    if (key != nullptr) definitions.GetOrAdd("winAnimTweenDefinitions")->SetKey(key, ParseJson(json));
    auto animation = std::make_unique<CTridora21TokenWinAnimation>();
    if (!animation->Create(m_root, definitions)) return nullptr;
    animation->SeedRandom(7);
    return animation;
  }
  static std::vector<int32_t> Times(const TndVariantVector& frames) {
    std::vector<int32_t> times;
    for (const TndVariantPtr& frame : frames) times.push_back(TndRecord::Int32Member(*frame, "time", -1));
    return times;
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
};

TEST_F(CTokenWinAnimationTest, TheFastCyclesFollowTheSpinTimeRoundedHalfUp) {
  const struct {
    int32_t spin;
    size_t cycles;
  } cases[] = {{1000, 4}, {1125, 5}, {1124, 4}, {0, 0}};
  for (const auto& c : cases) {
    auto animation = Make();
    ASSERT_TRUE(animation);
    animation->SetSpinTime(c.spin);
    animation->SetTier(1);
    animation->BuildSpin(false);
    const TndVariantVector& glow = animation->GetBuilt(EPart::kGlow);
    ASSERT_GE(glow.size(), c.cycles) << c.spin;
    for (size_t i = 0; i < c.cycles; ++i) {
      EXPECT_EQ(TndRecord::Int32Member(*glow[i], "time", -1), 900 + 250 * static_cast<int32_t>(i))
          << "fast glow step " << i << " of " << c.spin << " ms, after the 900 ms intro";
    }
    const TndVariantVector& metal = animation->GetBuilt(EPart::kMetal);
    ASSERT_FALSE(metal.empty());
    EXPECT_EQ(TndRecord::Int32Member(*metal.back(), "frame", -1), 11) << "the won metal token's ending";
    EXPECT_FALSE(TndRecord::BoolMember(*metal.back(), "visible", true));
    const std::vector<int32_t> times = Times(metal);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << c.spin << ": the slow-down follows the fast phase";
  }
}

TEST_F(CTokenWinAnimationTest, ACycleOfAFractionOfAMillisecondMakesAtMostAThousandFastCycles) {
  auto animation = Make("coloredTokenTweenDefinitions", R"([[{"time": 0}, {"time": 0.5}], [{"time": 0.5}],
                                                            [{"time": 0.5}], [{"time": 0.5}]])");
  ASSERT_TRUE(animation);
  animation->SetSpinTime(1000);
  animation->SetTier(0);
  animation->BuildSpin(false);
  const size_t glow = animation->GetBuilt(EPart::kGlow).size();
  EXPECT_GE(glow, 1000u) << "the fast steps, capped";
  EXPECT_LE(glow, 1000u + 4u) << "and at most the slow-down's four glow frames";
}

TEST_F(CTokenWinAnimationTest, TierThreeEndsOnTheDiamondAndTheWinGlowsInTheTiersColour) {
  auto animation = Make();
  ASSERT_TRUE(animation);
  animation->SetSpinTime(1000);
  animation->SetTier(3);
  animation->BuildSpin(false);
  const TndVariantVector& diamond = animation->GetBuilt(EPart::kDiamondPart);
  ASSERT_GE(diamond.size(), 2u);
  EXPECT_EQ(TndRecord::Int32Member(*diamond.back(), "frame", -1), 11);
  EXPECT_TRUE(TndRecord::BoolMember(*diamond[diamond.size() - 2], "visible", false)) << "shown until its end";
  EXPECT_EQ(TndRecord::Int32Member(*diamond.back(), "time", 0) -
                TndRecord::Int32Member(*diamond[diamond.size() - 2], "time", 0),
            1000)
      << "the winning token stays for its display time";
  EXPECT_NE(TndRecord::Int32Member(*animation->GetBuilt(EPart::kMetal).back(), "frame", -1), 11)
      << "the metal token shows grey under the diamond";
  const TndVariantVector& glow = animation->GetBuilt(EPart::kGlow);
  ASSERT_FALSE(glow.empty());
  const TndVariantVector& text = animation->GetBuilt(EPart::kText);
  EXPECT_EQ(text.size(), 2u) << "the tier text's frames, stretched past the fast phase";
  // The win's glow frame that has a colour takes the tier's.
  const CTndVariant* colour = TndRecord::MemberPointer(*glow[glow.size() - 2], "color");
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(colour->ToInt64()), animation->GetGlowColour(3));
  EXPECT_EQ(glow.back()->GetOrAdd("color")->ToInt64(), 0) << "a frame without a colour gets none";
}

TEST_F(CTokenWinAnimationTest, DefinitionsThatCannotBuildASpinAreRefused) {
  EXPECT_TRUE(Make());
  EXPECT_FALSE(Make("coloredTokenTweenDefinitions", R"([[{"time": 0}, {"time": 250}]])")) << "fewer than four";
  EXPECT_FALSE(Make("coloredTokenTweenDefinitions", R"([[{"time": 0}], [], [], []])")) << "no cycle length";
  CTridora21TokenWinAnimation animation;
  EXPECT_FALSE(animation.Create(m_root, ParseJson(R"({"winAnimVariables": {}})"))) << "no tween definitions";
  CTndVariant fewColours = m_definitions;
  fewColours.DeepCopyFrom(m_definitions);
  fewColours.GetOrAdd("winAnimVariables")->SetKey("tierGlowColors", ParseJson("[1, 2, 3]"));
  EXPECT_FALSE(animation.Create(m_root, fewColours)) << "a tier's glow colour would be missing";
}

TEST_F(CTokenWinAnimationTest, AStartWithoutAValidTierEndsAtOnce) {
  auto animation = Make();
  ASSERT_TRUE(animation);
  for (const char* payload : {R"({"tier": -1})", R"({})", R"({"tier": 4})"}) {
    animation->Start(ParseJson(payload));
    EXPECT_FALSE(animation->IsShown()) << payload;
    EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_STARTED,
                        tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE}),
              std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE})
        << payload;
  }
  animation->Start(ParseJson(R"({"tier": 2, "x": 10, "y": 20})"));
  EXPECT_TRUE(animation->IsShown());
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_STARTED}),
            std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_STARTED});
  animation->Start(ParseJson(R"({"tier": 1})"));
  EXPECT_FALSE(animation->IsShown()) << "a second start ends the running one";
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_STARTED,
                      tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE}),
            std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE});
}

TEST_F(CTokenWinAnimationTest, ASlowdownKeyFrameIsStretchedAndAnUnknownTransitionIsLinear) {
  auto animation = Make();
  ASSERT_TRUE(animation);
  // linear: z = 1 - (t - 100) / S.
  EXPECT_DOUBLE_EQ(animation->SlowdownTime("linear", 750.0, 100.0), 100.0);
  EXPECT_NEAR(animation->SlowdownTime("linear", 750.0, 475.0), 475.0 / 0.5, 0.01);
  EXPECT_NEAR(animation->SlowdownTime("noSuchEasing", 750.0, 475.0), 475.0 / 0.3, 0.01)
      << "called directly with a name without easing: the slowest";
  EXPECT_NEAR(animation->SlowdownTime("linear", 750.0, 700.0), 700.0 / 0.3, 0.01) << "at most the minimum speed";
  m_factories = {};
  tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
  EXPECT_TRUE(m_factories.tridora21TokenWinAnimation) << "the table's factory entry";
}

}  // namespace

namespace {

// The jackpot definition's token win on the views' stage.
class CTokenWinOnTheTableTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_stage->Lock();
    ASSERT_TRUE(PlaceList("tridoraPromotionWidgetsUIObjects", 800, 600));
    for (const char* name : {"tridoraBoostPromoPrizePopup", "tridora21TableProgressNudge", "tridoraPlayAgainPopup",
                             "tridora21TokenWinAnimation"}) {
      dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name))->SetVisible(false);
    }
    m_stage->Unlock();
    tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
    m_animation = m_factories.tridora21TokenWinAnimation(m_table);
    ASSERT_TRUE(m_animation);
    ASSERT_TRUE(m_animation->Create(m_stage->FindObjectByNameShared("tridora21TokenWinAnimation"), m_definitions));
    Posted();
  }
  libvint::CDisplayObject* Object(const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByName((std::string("tridora21TokenWinAnimation") + suffix).c_str()));
  }

  std::shared_ptr<tndpokerlib::ITridora21TokenWinAnimation> m_animation;
};

TEST_F(CTokenWinOnTheTableTest, TheWinSpinsToTheTiersTokenAndEndsWhenTheLaterTokenIsDone) {
  m_animation->Start(ParseJson(R"({"tier": 2, "x": 120, "y": 500})"));
  ASSERT_TRUE(m_animation->IsShown());
  EXPECT_TRUE(Object("")->IsVisible());
  EXPECT_TRUE(Object("IntroFlyAnimation")->IsVisible());
  auto* text = dynamic_cast<libvint::CTextField*>(Object("WinTierText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text->GetText().c_str()), "Gold token won!");
  EXPECT_EQ(text->GetColor(), 0xFFFFD54Fu) << "the tier's prize text colour";
  for (int frame = 0; frame < 150; ++frame) {
    m_stage->Lock();
    m_stage->AdvanceTime(10);
    m_stage->Unlock();
  }
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "tridora21_token_win.png");
  int32_t gold = 0;
  for (int32_t y = 540; y < 580; ++y) {
    for (int32_t x = 200; x < 600; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      gold += p.r > 200 && p.g > 170 && p.b < 140 ? 1 : 0;
    }
  }
  EXPECT_GT(gold, 100) << "the won tier's text in gold under the tokens";
  EXPECT_FALSE(IsBlack(PixelAt(frame, 400, 300))) << "the tokens in the middle";
  const std::vector<SPosted> posted = Posted();
  EXPECT_EQ(posted.front().id, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_STARTED);
  // The intro's end hides it; the metal token's end, with the diamond done, ends all.
  EXPECT_EQ(m_animation->OnMessage(Object("IntroFlyAnimation"), 4096, CTndVariant()), 0);
  EXPECT_FALSE(Object("IntroFlyAnimation")->IsVisible());
  auto* diamond = static_cast<libvint::IAnimation*>(
      Object("JumbotronSpinAnimationDiamond")->QueryKind(libvint::kQueryKindAnimation));
  ASSERT_NE(diamond, nullptr);
  diamond->SetPlaying(false);
  EXPECT_EQ(m_animation->OnMessage(Object("JumbotronSpinAnimationMetal"), 4096, CTndVariant()), 0);
  EXPECT_FALSE(m_animation->IsShown());
  EXPECT_FALSE(Object("")->IsVisible());
  bool done = false;
  for (const SPosted& message : Posted()) done |= message.id == tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE;
  EXPECT_TRUE(done);
}

}  // namespace
