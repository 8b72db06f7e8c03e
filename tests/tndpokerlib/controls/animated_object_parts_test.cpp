#include "tndpokerlib/controls/animated_object_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"

namespace {

using tndpokerlib::STndAnimatedObjectParts;
using tndpokerlib::TndResolveAnimatedObject;
using tndpokerlib::TndResolveTextObjectParts;

constexpr const char* kImage = R"({ type: "image", layout_width: 10, layout_height: 10 })";
constexpr const char* kText = R"({ type: "text", font: "mono", font_size: 12, text: "x" })";
constexpr const char* kTweens = R"(tweens: [ { time: 0, alpha: 0 }, { time: 100, alpha: 1 } ])";

class CAnimatedObjectPartsTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterKeyFrameAnimationCreators(Creator());
  }
};

// The sole child is read whether or not the object has a tween; two
// children or none leave both empty.
TEST_F(CAnimatedObjectPartsTest, TheSoleChildIsThePictureOrTheTextWithOrWithoutATween) {
  struct SCase {
    const char* name;
    std::string definition;
    bool animation;
    bool tween;
    bool image;
    bool text;
  };
  const SCase cases[] = {
      {"no child", R"({ type: "framelayout" })", false, false, false, false},
      {"one picture", std::string(R"({ type: "framelayout", children: [ )") + kImage + " ] }", false, false, true,
       false},
      {"one text", std::string(R"({ type: "framelayout", children: [ )") + kText + " ] }", false, false, false, true},
      {"two children", std::string(R"({ type: "framelayout", children: [ )") + kImage + ", " + kText + " ] }", false,
       false, false, false},
      {"a tween with one picture",
       std::string(R"({ type: "tweenanimation", )") + kTweens + ", children: [ " + kImage + " ] }", true, true, true,
       false},
      {"a tween with one text",
       std::string(R"({ type: "tweenanimation", )") + kTweens + ", children: [ " + kText + " ] }", true, true, false,
       true},
      {"a tween with two children",
       std::string(R"({ type: "tweenanimation", )") + kTweens + ", children: [ " + kImage + ", " + kText + " ] }", true,
       true, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<libvint::IDisplayObject> object =
        Creator().CreateFromDefinition(widgettest::Def(c.definition));
    ASSERT_NE(object, nullptr);
    const STndAnimatedObjectParts parts = TndResolveAnimatedObject(object);
    EXPECT_EQ(parts.object.get(), object.get());
    EXPECT_EQ(parts.animation != nullptr, c.animation);
    EXPECT_EQ(parts.tween != nullptr, c.tween);
    EXPECT_EQ(parts.image != nullptr, c.image);
    EXPECT_EQ(parts.text != nullptr, c.text);
    if (c.image) {
      EXPECT_EQ(parts.image.get(), object->GetChildAt(0).get());
    }
    const STndAnimatedObjectParts alias = TndResolveTextObjectParts(object);
    EXPECT_EQ(alias.text, parts.text) << "the alias reads alike";
  }
  const STndAnimatedObjectParts none = TndResolveAnimatedObject(nullptr);
  EXPECT_EQ(none.object, nullptr);
  EXPECT_EQ(none.animation, nullptr);
  EXPECT_EQ(none.image, nullptr);
}

}  // namespace
