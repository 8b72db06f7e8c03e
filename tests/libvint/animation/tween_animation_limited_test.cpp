#include "libvint/animation/tween_animation_limited.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/animation/frame_animation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "tests/libvint/widgets/widget_test_support.h"

namespace {

using libvint::CDisplayObject;
using libvint::CStage;
using libvint::CTweenAnimationLimited;

using widgettest::Def;

// A card-like animation with a property of its own, id 18, applied to its
// children like the base properties.
class CGlowAnimation : public CTweenAnimationLimited {
 public:
  static constexpr int32_t kGlow = kFirstDerivedPropertyId;

  int32_t GetPropertyId(const char* name) override {
    if (std::string(name) == "glow") return kGlow;
    return CTweenAnimationLimited::GetPropertyId(name);
  }
  bool GetPropertyValue(int32_t id, CDisplayObject* target, CTndVariant& value) override {
    if (id != kGlow) return CTweenAnimationLimited::GetPropertyValue(id, target, value);
    value.SetFloat(m_glow);
    return true;
  }
  bool SetPropertyValue(int32_t id, CDisplayObject* target, const CTndVariant& value) override {
    if (id != kGlow) return CTweenAnimationLimited::SetPropertyValue(id, target, value);
    m_glow = value.ToFloat();
    return true;
  }

  float m_glow = 0.0f;
};

class CTweenAnimationLimitedTest : public testing::Test {
 protected:
  void TearDown() override { m_stage->Unlock(); }

  template <class TAnimation = CTweenAnimationLimited>
  std::shared_ptr<TAnimation> Make(const std::string& keyFrames, const std::string& extraKeys = "",
                                   std::shared_ptr<CDisplayObject> child = nullptr) {
    auto animation = std::make_shared<TAnimation>();
    animation->LoadDefinition(Def("{tweens: " + keyFrames + extraKeys + "}"));
    m_child = child ? child : std::make_shared<CDisplayObject>();
    animation->AddChild(m_child);
    m_stage->AddChild(animation);
    return animation;
  }

  std::shared_ptr<CStage> m_stage = [] {
    auto stage = std::make_shared<CStage>(nullptr);
    stage->Lock();
    return stage;
  }();
  std::shared_ptr<CDisplayObject> m_child;
};

TEST_F(CTweenAnimationLimitedTest, PropertiesAreReadAndWrittenByTheirTypes) {
  auto animation = Make("[{time: 0, alpha: 0.0, rot: 0.0}, {time: 500, alpha: 1.0, rotation: 90.0, rot: 180.0}]");
  animation->SetCurrentFrame(250);
  EXPECT_FLOAT_EQ(m_child->GetAlpha(), 0.5f);
  // "rot" and "rotation" share a track, added in key order: at 500 the
  // later key ("rotation") holds, and 0 leads towards the earlier one.
  animation->SetCurrentFrame(500);
  EXPECT_FLOAT_EQ(m_child->GetRotation(), 90.0f);
  animation->SetCurrentFrame(250);
  EXPECT_FLOAT_EQ(m_child->GetRotation(), 90.0f);
  animation->SetCurrentFrame(100);
  EXPECT_FLOAT_EQ(m_child->GetRotation(), 36.0f);

  struct SVisible {
    int32_t time;
    bool visible;
  };
  auto blink = Make("[{time: 0, visible: true}, {time: 1000, visible: false}]");
  for (const SVisible s : {SVisible{0, true}, SVisible{500, true}, SVisible{501, false}, SVisible{1000, false}}) {
    blink->SetCurrentFrame(s.time);
    EXPECT_EQ(m_child->IsVisible(), s.visible) << s.time;
  }
}

TEST_F(CTweenAnimationLimitedTest, FrameKeysDriveAChildAnimation) {
  auto frames = libvint::CFrameAnimation::Create();
  for (int i = 0; i < 10; ++i) frames->AddChild(std::make_shared<CDisplayObject>());
  auto animation = Make("[{time: 0, frame: 0}, {time: 900, frame: 9}]", "", frames);
  animation->SetCurrentFrame(450);
  EXPECT_EQ(frames->GetCurrentFrame(), 5);
  // Without IAnimation the property cannot be read or written.
  CTndVariant value;
  CDisplayObject plain;
  EXPECT_FALSE(animation->GetPropertyValue(CTweenAnimationLimited::kPropertyFrame, &plain, value));
  EXPECT_FALSE(animation->SetPropertyValue(CTweenAnimationLimited::kPropertyFrame, &plain, CTndVariant(3)));
  EXPECT_FALSE(animation->GetPropertyValue(0, nullptr, value));
  EXPECT_EQ(value.GetType(), CTndVariant::TYPE_EMPTY);
}

TEST_F(CTweenAnimationLimitedTest, UnknownNamesMakeTracksThatChangeNothing) {
  auto animation = Make("[{time: 0, color: 5, __sendMsg: 7}, {time: 300, color: 9}]");
  EXPECT_EQ(animation->GetDuration(), 300);
  m_child->SetX(4);
  ASSERT_TRUE(animation->SetPlaying(true));
  m_stage->AdvanceTime(150);
  EXPECT_EQ(m_child->GetX(), 4);
  EXPECT_EQ(animation->GetPropertyId("color"), -1);
  EXPECT_EQ(animation->GetPropertyId("ROT"), -1);
}

TEST_F(CTweenAnimationLimitedTest, StringValuesNameTheAnimationsOwnProperties) {
  auto animation =
      Make("[{time: 0, y: x}, {time: 100, y: \"child/x\", y_continuous: false}, {time: 200, y: \"var/top\"}]");
  animation->SetX(30);
  m_child->SetY(7);
  animation->SetCurrentFrame(0);
  EXPECT_EQ(m_child->GetY(), 30);
  animation->SetX(40);
  animation->SetCurrentFrame(0);
  EXPECT_EQ(m_child->GetY(), 40);
  // A name that is no property keeps the child's value at the key itself,
  // and counts as 0 as the end of an interpolation.
  m_child->SetY(7);
  animation->SetCurrentFrame(100);
  EXPECT_EQ(m_child->GetY(), 7);
  animation->SetCurrentFrame(50);
  EXPECT_EQ(m_child->GetY(), 20);
  // A missing variable falls back to a property name, which "var/top" is not.
  animation->SetCurrentFrame(200);
  EXPECT_EQ(m_child->GetY(), 20);
  ASSERT_TRUE(animation->SetVariable("top", CTndVariant(64)));
  animation->SetCurrentFrame(200);
  EXPECT_EQ(m_child->GetY(), 64);
}

TEST_F(CTweenAnimationLimitedTest, StopKeepsTheBackwardFlag) {
  auto animation = Make("[{time: 0, x: 0}, {time: 100, x: 100}]", ", reverse: true");
  animation->SetPlaying(true);
  m_stage->AdvanceTime(100);
  m_stage->AdvanceTime(100);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->GetCurrentFrame(), 0);
  EXPECT_TRUE(animation->IsPlayingBackward());
  animation->SetPlaying(true);
  m_stage->AdvanceTime(50);
  EXPECT_EQ(animation->GetCurrentFrame(), 0);
  animation->SetPlaying(false);
  EXPECT_TRUE(animation->SetPlayingBackward(false));
  animation->SetPlaying(true);
  m_stage->AdvanceTime(50);
  EXPECT_EQ(m_child->GetX(), 50);
}

TEST_F(CTweenAnimationLimitedTest, SpeedChangesDuringARun) {
  auto animation = Make("[{time: 0, x: 0}, {time: 1000, x: 1000}]");
  animation->SetPlaying(true);
  m_stage->AdvanceTime(100);
  animation->SetSpeed(2.0f);
  m_stage->AdvanceTime(100);
  EXPECT_EQ(animation->GetCurrentFrame(), 300);
}

TEST_F(CTweenAnimationLimitedTest, DerivedPropertiesRunLikeTheBaseOnes) {
  auto animation = Make<CGlowAnimation>("[{time: 0, glow: 0.0, x: 0}, {time: 100, glow: 1.0, x: 10}]");
  animation->SetCurrentFrame(25);
  EXPECT_FLOAT_EQ(animation->m_glow, 0.25f);
  EXPECT_EQ(m_child->GetX(), 3);
  CTndVariant value;
  EXPECT_FALSE(animation->CTweenAnimationLimited::GetPropertyValue(CGlowAnimation::kGlow, m_child.get(), value));
  EXPECT_FALSE(
      animation->CTweenAnimationLimited::SetPropertyValue(CGlowAnimation::kGlow, m_child.get(), CTndVariant(1)));
}

TEST(CTweenAnimationLimitedCreatorTest, IsMadeByItsTypeNameAndKeepsTheListOnlyOnRequest) {
  libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterKeyFrameAnimationCreators);
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  const char* list = "tweens: [{time: 0, x: 0}, {time: 9, x: 9}]";
  auto plain = creator.CreateFromDefinition(Def(std::string("{type: tweenanimation_ltd, ") + list + "}"));
  auto kept =
      creator.CreateFromDefinition(Def(std::string("{type: tweenanimation_ltd, keepTweensDef: 1, ") + list + "}"));
  ASSERT_TRUE(plain && kept);
  auto* plainTweens = static_cast<libvint::ITweenAnimation*>(plain->QueryKind(libvint::kQueryKindTweenAnimation));
  auto* keptTweens = static_cast<libvint::ITweenAnimation*>(kept->QueryKind(libvint::kQueryKindTweenAnimation));
  ASSERT_TRUE(plainTweens && keptTweens);
  CTndVariant copy;
  EXPECT_FALSE(plainTweens->GetTweens(copy));
  EXPECT_TRUE(keptTweens->GetTweens(copy));
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_NE(plain->QueryKind(libvint::kQueryKindAnimation), nullptr);
}

}  // namespace
