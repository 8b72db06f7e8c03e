#include "libvint/animation/tween_animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/animation/frame_animation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/libvint/widgets/widget_test_support.h"

namespace {

using libvint::CDisplayObject;
using libvint::CDisplayObjectsCreator;
using libvint::CStage;
using libvint::CTweenAnimation;

using widgettest::Def;

int32_t IntProperty(const CDisplayObject& object, const char* name) {
  CTndVariant value;
  EXPECT_TRUE(object.GetProperty(name, value)) << name;
  return value.ToInt32();
}

float FloatProperty(const CDisplayObject& object, const char* name) {
  CTndVariant value;
  EXPECT_TRUE(object.GetProperty(name, value)) << name;
  return value.ToFloat();
}

// An animation with plain children on a locked stage, optionally with a
// window whose message thread records what the animation posts.
class CTweenAnimationTest : public testing::Test {
 protected:
  void TearDown() override { m_stage->Unlock(); }

  std::shared_ptr<CTweenAnimation> Make(const std::string& keyFrames, int32_t children = 1,
                                        const std::string& extraKeys = "") {
    auto animation = std::dynamic_pointer_cast<CTweenAnimation>(
        CTweenAnimation::CreateFromDefinition(Def("{tweens: " + keyFrames + extraKeys + "}")));
    EXPECT_TRUE(animation);
    for (int32_t i = 0; i < children; ++i) {
      m_children.push_back(std::make_shared<CDisplayObject>());
      animation->AddChild(m_children.back());
    }
    m_stage->AddChild(animation);
    m_onStop = libvint::CEventListener::Create("animation_stop", [this](libvint::IEvent*) { ++m_stops; });
    animation->AddEventListener(m_onStop);
    return animation;
  }
  CDisplayObject& Child(size_t index = 0) { return *m_children[index]; }
  // The ids posted so far: a last message of the test's own marks the end.
  std::vector<uint32_t> PostedIds(CDisplayObject& sender) {
    sender.PostMessage(kEndMarker, CTndVariant());
    for (const auto& message : m_window.TakeUntil(kEndMarker, m_seen)) m_ids.push_back(message.id);
    return m_ids;
  }

  static constexpr uint32_t kEndMarker = 60000;
  size_t m_seen = 0;
  std::vector<uint32_t> m_ids;
  enginetest::CRunningWindow m_window;
  std::shared_ptr<CStage> m_stage = [this] {
    auto stage = std::make_shared<CStage>(m_window.Get());
    stage->Lock();
    return stage;
  }();
  std::vector<std::shared_ptr<CDisplayObject>> m_children;
  std::shared_ptr<libvint::CEventListener> m_onStop;
  int m_stops = 0;
};

TEST_F(CTweenAnimationTest, InterpolatesAndReportsCompletionOnceAtTheEnd) {
  auto animation = Make("[{time: 0, x: 0}, {time: 1000, x: 100}]");
  ASSERT_TRUE(animation->SetPlaying(true));
  m_stage->AdvanceTime(250);
  EXPECT_EQ(IntProperty(Child(), "x"), 25);
  m_stage->AdvanceTime(500);
  EXPECT_EQ(IntProperty(Child(), "x"), 75);
  m_stage->AdvanceTime(400);
  EXPECT_EQ(IntProperty(Child(), "x"), 100);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->GetCurrentFrame(), 1000);
  m_stage->AdvanceTime(100);
  EXPECT_EQ(m_stops, 1);
  EXPECT_EQ(PostedIds(*animation), std::vector<uint32_t>{libvint::VRM_LIBVINT_ANIMATION_COMPLETE});
}

TEST_F(CTweenAnimationTest, SeekingAppliesTheValueOfTheTime) {
  struct SCase {
    const char* keyFrames;
    const char* property;
    int32_t time;
    int32_t expected;
  };
  const SCase cases[] = {
      // A key that is not continuous holds until the next key.
      {"[{time: 0, x: 0, x_continuous: false}, {time: 1000, x: 100}]", "x", 999, 0},
      {"[{time: 0, x: 0, x_continuous: false}, {time: 1000, x: 100}]", "x", 1000, 100},
      // Integers take x + 0.5 truncated toward zero.
      {"[{time: 0, x: 0}, {time: 1000, x: 244}]", "x", 100, 24},
      {"[{time: 0, x: 0}, {time: 1000, x: 245}]", "x", 100, 25},
      {"[{time: 0, x: 0}, {time: 1000, x: -27}]", "x", 100, -2},
      // Equal times keep both keys; the later one is in effect and leads on.
      {"[{time: 0, x: 0}, {time: 500, x: 10}, {time: 500, x: 20}, {time: 1000, x: 120}]", "x", 500, 20},
      {"[{time: 0, x: 0}, {time: 500, x: 10}, {time: 500, x: 20}, {time: 1000, x: 120}]", "x", 750, 70},
      // The key's own transition, an unknown one falls back to linear.
      {"[{time: 0, y: 0, y_tr: easeIn}, {time: 100, y: 1000}]", "y", 50, 125},
      {"[{time: 0, y: 0, y_tr: noSuchEasing}, {time: 100, y: 1000}]", "y", 50, 500},
      // Composites feed their components.
      {"[{time: 0, pos: [0, 0, 0]}, {time: 100, pos: [10, 20, 30]}]", "z", 50, 15},
      {"[{time: 0, size: [0, 0]}, {time: 100, size: [10, 40]}]", "height", 100, 40},
  };
  for (const SCase& c : cases) {
    auto animation = Make(c.keyFrames);
    EXPECT_EQ(animation->SetCurrentFrame(c.time), 0);
    EXPECT_EQ(IntProperty(Child(m_children.size() - 1), c.property), c.expected) << c.keyFrames << " @" << c.time;
  }
}

TEST_F(CTweenAnimationTest, CompositeScalarsFollowTheirTypeRules) {
  struct SCase {
    const char* keyFrame;
    const char* property;
    float expected;
  };
  const SCase cases[] = {
      {"{scale: 2.0}", "scaley", 2.0f}, {"{scale: 2}", "scaley", 1.0f},   {"{scale: [2, 3]}", "scaley", 3.0f},
      {"{pivot: 7}", "pivotx", 7.0f},   {"{pivot: 7.0}", "pivotx", 0.0f}, {"{size: [1, 2, 3]}", "width", 0.0f},
      {"{pos: [4]}", "x", 0.0f},
  };
  for (const SCase& c : cases) {
    auto animation = Make(std::string("[") + c.keyFrame + "]");
    animation->SetCurrentFrame(0);
    EXPECT_FLOAT_EQ(FloatProperty(Child(m_children.size() - 1), c.property), c.expected) << c.keyFrame;
  }
  // Display objects take no skew property: whether a track was made shows
  // whether the animation can play at all.
  EXPECT_TRUE(Make("[{skew: 5}]")->SetPlaying(true));
  EXPECT_FALSE(Make("[{skew: 5.0}]")->SetPlaying(true));
  EXPECT_TRUE(Make("[{skew: [1.5, 2.5]}]")->SetPlaying(true));
}

TEST_F(CTweenAnimationTest, ReverseAndRepeatRunWholePasses) {
  auto animation = Make("[{time: 0, x: 0}, {time: 100, x: 100}]", 1, ", repeat: 2, reverse: true");
  ASSERT_TRUE(animation->SetPlaying(true));
  std::vector<int32_t> xs;
  std::vector<bool> backward;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(animation->IsPlaying()) << i;
    m_stage->AdvanceTime(100);
    xs.push_back(IntProperty(Child(), "x"));
    backward.push_back(animation->IsPlayingBackward());
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{100, 0, 100, 0}));
  EXPECT_EQ(backward, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(m_stops, 1);
  // A reverse run ends at 0 and plays again directly.
  EXPECT_TRUE(animation->SetPlaying(true));
  m_stage->AdvanceTime(50);
  EXPECT_EQ(IntProperty(Child(), "x"), 50);
}

TEST_F(CTweenAnimationTest, EndlessRunsNeverStopAndEndedRunsMustBeSoughtBack) {
  auto endless = Make("[{time: 0, x: 0}, {time: 100, x: 100}]", 1, ", repeat: 0");
  endless->SetPlaying(true);
  for (int i = 0; i < 50; ++i) m_stage->AdvanceTime(30);
  EXPECT_TRUE(endless->IsPlaying());

  auto once = Make("[{time: 0, x: 0}, {time: 100, x: 100}]");
  once->SetPlaying(true);
  m_stage->AdvanceTime(100);
  ASSERT_FALSE(once->IsPlaying());
  EXPECT_TRUE(once->SetPlaying(true));
  m_stage->AdvanceTime(50);
  EXPECT_EQ(once->GetCurrentFrame(), 100);
  EXPECT_TRUE(once->IsPlaying());
  EXPECT_EQ(once->SetCurrentFrame(0), -1);
  once->SetPlaying(false);
  EXPECT_EQ(once->SetCurrentFrame(0), 0);
  once->SetPlaying(true);
  m_stage->AdvanceTime(50);
  EXPECT_EQ(IntProperty(Child(1), "x"), 50);
}

TEST_F(CTweenAnimationTest, StopPositionAndSpeedShapeTheSteps) {
  auto animation = Make("[{time: 0, x: 0}, {time: 1000, x: 100}]");
  animation->SetStopFrame(2000);
  EXPECT_EQ(animation->GetStopFrame(), -1);
  animation->SetStopFrame(500);
  animation->SetPlaying(true);
  m_stage->AdvanceTime(300);
  m_stage->AdvanceTime(300);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->GetCurrentFrame(), 500);
  EXPECT_EQ(IntProperty(Child(), "x"), 50);
  EXPECT_EQ(m_stops, 1);

  struct SSpeed {
    float speed;
    int32_t expectedTime;
  };
  // 16 ms frames: the fraction of a step is dropped every frame.
  for (const SSpeed s :
       {SSpeed{0.05f, 0}, SSpeed{2.0f, 320}, SSpeed{0.5f, 80}, SSpeed{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    auto slow = Make("[{time: 0, x: 0}, {time: 1000, x: 100}]");
    slow->SetSpeed(s.speed);
    slow->SetPlaying(true);
    for (int i = 0; i < 10; ++i) m_stage->AdvanceTime(16);
    EXPECT_EQ(slow->GetCurrentFrame(), s.expectedTime) << s.speed;
  }
}

TEST_F(CTweenAnimationTest, KeysOnlyAtTimeZeroNeverComplete) {
  auto animation = Make("[{time: 0, x: 40}]");
  animation->SetPlaying(true);
  for (int i = 0; i < 5; ++i) m_stage->AdvanceTime(16);
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(IntProperty(Child(), "x"), 0);
  EXPECT_EQ(m_stops, 0);
}

TEST_F(CTweenAnimationTest, MessageKeysPostByTheirValueType) {
  auto animation = Make(
      "[{time: 10, __sendMsg1: 0, __sendMsg2: {__msgId: 0}, __sendMsg3: {__msgId: \"4200\", extra: 1},"
      "  __sendMsg4: 4201.9, __sendMsg5: \"text\"}, {time: 100, x: 1}]");
  ASSERT_EQ(animation->SetCurrentFrame(50), 0);
  const std::vector<uint32_t> ids = PostedIds(*animation);
  EXPECT_EQ(ids, (std::vector<uint32_t>{0u, 4200u, 4201u}));
  const auto messages = m_window.WaitFor(3);
  EXPECT_EQ(messages[1].data.Count(), 2u);
}

TEST_F(CTweenAnimationTest, SpecialKeysFireOncePerChildOnlyWhenTheStepStartsBeforeThem) {
  auto animation = Make("[{time: 100, __sendMsg: 5001}, {time: 300, __sendMsg: 5002}, {time: 400, x: 1}]", 2);
  animation->SetPlaying(true);
  m_stage->AdvanceTime(150);
  m_stage->AdvanceTime(200);
  EXPECT_EQ(PostedIds(*animation), (std::vector<uint32_t>{5001u, 5001u, 5002u}));
}

TEST_F(CTweenAnimationTest, BackwardRunsFireOnlyTheFirstSpecialKey) {
  auto animation = Make("[{time: 100, __sendMsg: 5001}, {time: 300, __sendMsg: 5002}, {time: 400, x: 1}]");
  ASSERT_TRUE(animation->SetPlayingBackward(true));
  animation->SetCurrentFrame(400);
  animation->SetPlaying(true);
  for (int i = 0; i < 5; ++i) m_stage->AdvanceTime(100);
  EXPECT_EQ(PostedIds(*animation), std::vector<uint32_t>({5001u, libvint::VRM_LIBVINT_ANIMATION_COMPLETE}));
}

TEST_F(CTweenAnimationTest, SeekingWithSpecialKeysOnPlayOnlyMarksThemFired) {
  auto animation = Make("[{time: 100, __sendMsg: 5001}, {time: 300, __sendMsg: 5002}, {time: 400, x: 1}]", 1,
                        ", evalSpecialKeyOnPlayOnly: true");
  animation->SetCurrentFrame(200);
  animation->SetPlaying(true);
  m_stage->AdvanceTime(150);
  EXPECT_EQ(PostedIds(*animation), std::vector<uint32_t>{5002u});
}

TEST_F(CTweenAnimationTest, StartKeysStartTheNamedAnimation) {
  auto target = Make("[{time: 0, x: 0}, {time: 100, x: 100}]");
  target->SetName("second");
  target->SetVisible(false);
  target->SetSpeed(3.0f);
  auto starter = Make("[{time: 50, __startAnimation: second, __startAnimation2: nobody}, {time: 100, y: 1}]");
  starter->SetCurrentFrame(60);
  EXPECT_TRUE(target->IsPlaying());
  EXPECT_TRUE(target->IsVisible());
  EXPECT_FLOAT_EQ(target->GetSpeed(), 1.0f);
}

TEST_F(CTweenAnimationTest, StartKeysThatComeBackToTheirAnimationEnd) {
  auto self = Make("[{time: 0, __startAnimation: self}, {time: 100, x: 100}]");
  self->SetName("self");
  EXPECT_EQ(self->SetCurrentFrame(0), 0);
  EXPECT_TRUE(self->IsPlaying());

  auto first = Make("[{time: 0, __startAnimation: second}, {time: 100, x: 100}]");
  first->SetName("first");
  auto second = Make("[{time: 0, __startAnimation: first}, {time: 100, x: 100}]");
  second->SetName("second");
  EXPECT_EQ(first->SetCurrentFrame(0), 0);
  EXPECT_TRUE(second->IsPlaying());
}

// A child that tries to replace its animation's key frames while they are
// being applied to it.
class CMeddlingChild : public CDisplayObject {
 public:
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override {
    if (animation) results.push_back(animation->SetTweensVariant(Def("[{time: 0, y: 1}]")));
    return CDisplayObject::SetProperty(name, value);
  }

  CTweenAnimation* animation = nullptr;
  std::vector<int32_t> results;
};

TEST_F(CTweenAnimationTest, KeyFramesCannotBeReplacedWhileTheyAreApplied) {
  auto animation = Make("[{time: 0, x: 0}, {time: 100, x: 100}]", 0);
  auto child = std::make_shared<CMeddlingChild>();
  child->animation = animation.get();
  animation->AddChild(child);
  EXPECT_EQ(animation->SetCurrentFrame(50), 0);
  EXPECT_EQ(child->GetX(), 50);
  EXPECT_EQ(child->results, std::vector<int32_t>{-1});
  EXPECT_EQ(animation->GetDuration(), 100);
}

TEST_F(CTweenAnimationTest, StringValuesReadChildrenVariablesAndTheAnimation) {
  auto animation =
      Make("[{time: 0, x: \"child/y\", y: \"getchild/x\", alpha: \"var/fade\"}, {time: 100, x: 0, y: 0, alpha: 0.0}]");
  Child().SetX(10);
  Child().SetY(20);
  EXPECT_TRUE(animation->SetVariable("fade", Def("0.5")));
  animation->SetCurrentFrame(0);
  // Tracks run in name order: x has taken y's 20 when y captures x.
  EXPECT_EQ(IntProperty(Child(), "x"), 20);
  EXPECT_EQ(IntProperty(Child(), "y"), 20);
  EXPECT_FLOAT_EQ(FloatProperty(Child(), "alpha"), 0.5f);
  // The captured value stays; the child reference is read again.
  Child().SetX(77);
  Child().SetY(33);
  animation->SetCurrentFrame(0);
  EXPECT_EQ(IntProperty(Child(), "x"), 33);
  EXPECT_EQ(IntProperty(Child(), "y"), 20);
  animation->SetPlaying(true);
  EXPECT_FALSE(animation->SetVariable("fade", Def("1.0")));
}

// Text keys that hold until the next one, as a count-up writes them.
TEST_F(CTweenAnimationTest, TextKeysReachATextFieldChild) {
  auto animation = Make(
      "[{time: 1000, text: \"$8.00\", text_continuous: false}, {time: 1100, text: \"$26.00\", text_continuous: false},"
      " {time: 2000, text: \"$12.00\", text_continuous: false}]",
      0);
  auto field = libvint::CTextField::Create();
  animation->AddChild(field);
  const std::pair<int32_t, const char*> cases[] = {
      {0, ""}, {1000, "$8.00"}, {1099, "$8.00"}, {1100, "$26.00"}, {2000, "$12.00"}};
  for (const auto& [time, text] : cases) {
    animation->SetCurrentFrame(time);
    EXPECT_EQ(std::string(field->GetText().c_str()), text) << "@" << time;
  }
}

TEST_F(CTweenAnimationTest, RandomTimesStayInTheirRange) {
  struct SCase {
    const char* keyFrame;
    int32_t low;
    int32_t high;
  };
  const SCase cases[] = {
      {"{maxtime: 300, x: 1}", 0, 299},
      {"{mintime: 300, maxtime: 100, x: 1}", 300, 499},
      {"{mintime: 250, maxtime: 250, x: 1}", 250, 250},
  };
  for (const SCase& c : cases) {
    for (int i = 0; i < 40; ++i) {
      auto animation = CTweenAnimation::Create();
      animation->LoadDefinition(Def(std::string("{tweens: [") + c.keyFrame + "]}"));
      EXPECT_GE(animation->GetDuration(), c.low) << c.keyFrame;
      EXPECT_LE(animation->GetDuration(), c.high) << c.keyFrame;
    }
  }
}

TEST_F(CTweenAnimationTest, KeyFramesAreFrozenWhilePlayingAndKeptOnRequest) {
  auto animation = Make("[{time: 0, x: 0}, {time: 100, x: 100}]");
  CTndVariant kept;
  EXPECT_TRUE(animation->GetTweens(kept));
  EXPECT_EQ(kept.Count(), 2u);
  animation->SetPlaying(true);
  EXPECT_EQ(animation->SetTweensVariant(Def("[{time: 0, y: 0}]")), -1);
  animation->SetPlaying(false);
  EXPECT_EQ(animation->SetTweensVariant(Def("{time: 0}")), -1);
  EXPECT_EQ(animation->SetTweensVariant(Def("[{time: 0, y: 0}, {time: 40, y: 4}]")), 0);
  EXPECT_EQ(animation->GetDuration(), 40);
  // Without "keepTweensDef" the definition's list is what is kept.
  ASSERT_TRUE(animation->GetTweens(kept));
  EXPECT_EQ(kept.Count(), 2u);
  EXPECT_EQ(animation->SetTweensVariant(Def("[]")), 0);
  EXPECT_FALSE(animation->SetPlaying(true));
}

TEST(CTweenAnimationCreatorTest, IsMadeByItsTypeNameAndAnswersItsKinds) {
  CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterKeyFrameAnimationCreators);
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  auto object = creator.CreateFromDefinition(
      Def("{type: tweenanimation, play: true, tweens: [{time: 0, x: 0}, {time: 9, x: 9}]}"));
  ASSERT_TRUE(object);
  auto* animation = static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation));
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_NE(object->QueryKind(libvint::kQueryKindTweenAnimation), nullptr);
  EXPECT_NE(object->QueryKind(libvint::kQueryKindFrameLayout), nullptr);
  EXPECT_EQ(object->QueryKind(libvint::kQueryKindImage), nullptr);
}

// A tween of "skewx" on a drawn quad: upright at the start, its rows pushed
// right by their height (tan 45 degrees) at the end, the top row in place.
class CTweenAnimationDrawTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(32, 16, 32, 16);
  }
};

TEST_F(CTweenAnimationDrawTest, ATweenOfSkewXShearsWhatItMoves) {
  auto animation = std::dynamic_pointer_cast<CTweenAnimation>(
      CTweenAnimation::CreateFromDefinition(Def("{tweens: [{time: 0, skewx: 0}, {time: 1000, skewx: 45}]}")));
  ASSERT_TRUE(animation);
  animation->AddChild(ColouredQuad(4, 0, 8, 16, 0xFFFF0000u));
  m_stage->AddChild(animation);
  ASSERT_TRUE(animation->SetPlaying(true));
  EXPECT_TRUE(AreaIs(Frame(), 4, 0, 12, 16, kRed));

  m_stage->Lock();
  m_stage->AdvanceTime(1000);
  m_stage->Unlock();
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string file =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "skewx_tween.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(file, frame));
  for (const int32_t row : {0, 5, 10, 15}) {
    SCOPED_TRACE(row);
    // Row y spans x + y .. x + 8 + y at its centre y + 0.5, give or take the edge pixels.
    EXPECT_TRUE(AreaIs(frame, 5 + row, row, 12 + row, row + 1, kRed));
    EXPECT_TRUE(AreaIs(frame, 0, row, 4 + row, row + 1, kBlack));
    if (13 + row < 32) {
      EXPECT_TRUE(AreaIs(frame, 13 + row, row, 32, row + 1, kBlack));
    }
  }
}

}  // namespace
