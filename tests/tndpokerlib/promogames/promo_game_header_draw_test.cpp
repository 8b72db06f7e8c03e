#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/record_members.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tndpokerlib/controls/poker_control_types.h"

namespace {

using libvint::SRect;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 576;
// The mute button's discs (tools/penaltyart): blue while sounds play, grey
// while muted.
constexpr SPixel kSoundOn{30, 110, 200, 255};
constexpr SPixel kMuted{110, 118, 130, 255};

int32_t CountNear(const platform::gpu::SRgbaImage& frame, const SPixel& colour, const SRect& area) {
  int32_t count = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, frame.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, frame.width); ++x) {
      const SPixel pixel = PixelAt(frame, x, y);
      const bool near = std::abs(pixel.r - colour.r) <= 16 && std::abs(pixel.g - colour.g) <= 16 &&
                        std::abs(pixel.b - colour.b) <= 16;
      if (near) ++count;
    }
  }
  return count;
}

// A game's layout stage from its compiled definition, made with the
// client's object types and drawn by the software renderer.
class PromoGameHeaderDrawTest : public CAssetSetTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    CTndVariant definitions;
    ASSERT_NO_FATAL_FAILURE(
        LoadDefinitions(std::string(GetParam()) + ".bin", kWidth, kHeight, {"fonts", "textures"}, definitions));
    libvint::CDisplayObjectsCreator creator;
    creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(creator);
    libvint::RegisterWidgetCreators(creator);
    libvint::RegisterListViewCreators(creator);
    libvint::RegisterKeyFrameAnimationCreators(creator);
    libvint::RegisterScrollAndPageCreators(creator);
    tndpokerlib::TndRegisterPokerControlTypes(creator);
    for (const TndVariantPtr& entry : TndRecord::Elements(TndRecord::Member(definitions, "stageTypeLayoutLandscape"))) {
      auto object = creator.CreateFromDefinition(*entry);
      ASSERT_NE(object, nullptr);
      m_stage->AddChild(object);
    }
    m_stage->RequestLayout();
  }
  SRect BoundsOf(const char* name) const {
    SRect bounds;
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }
};

// The header's mute button is drawn at the info button's size, takes the
// click at its middle (it is touchable and nothing lies over it), shows a
// speaker on the blue disc, and its selected look, the muted one, the
// crossed speaker on the grey disc.
TEST_P(PromoGameHeaderDrawTest, TheMuteButtonShowsTheSoundStateAndTakesTheClick) {
  libvint::CDisplayObject* mute = Named("promoGameButtonMuteSounds");
  ASSERT_NE(mute, nullptr);
  platform::gpu::SRgbaImage frame = Frame();
  const SRect bounds = BoundsOf("promoGameButtonMuteSounds");
  const SRect info = BoundsOf("promoGameButtonInfo");
  const int32_t width = bounds.right - bounds.left;
  const int32_t height = bounds.bottom - bounds.top;
  EXPECT_EQ(width, info.right - info.left);
  EXPECT_EQ(height, info.bottom - info.top);
  EXPECT_LE(bounds.right, info.left) << "left of the info button";
  const libvint::SPoint middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  EXPECT_EQ(m_stage->FindObjectAtPoint(m_stage.get(), middle), mute);

  const int32_t area = width * height;
  EXPECT_GT(CountNear(frame, kSoundOn, bounds), area / 4) << "sounds on";
  // The white rim's edge over the dark ground comes near the grey at a few pixels.
  EXPECT_LT(CountNear(frame, kMuted, bounds), area / 50);
  const int32_t speaker = CountNear(frame, kWhite, bounds);
  EXPECT_GT(speaker, area / 8) << "the speaker and the rim";

  mute->SetSelected(true);
  frame = Frame();
  EXPECT_GT(CountNear(frame, kMuted, bounds), area / 4) << "muted";
  EXPECT_LT(CountNear(frame, kSoundOn, bounds), area / 50);
  EXPECT_GT(CountNear(frame, kWhite, bounds), area / 8) << "the crossed speaker and the rim";

  mute->SetSelected(false);
  frame = Frame();
  EXPECT_GT(CountNear(frame, kSoundOn, bounds), area / 4) << "sounds on again";
}

INSTANTIATE_TEST_SUITE_P(Games, PromoGameHeaderDrawTest,
                         testing::Values("games/penalty/penalty-Desktop.rdf", "games/pokerflips/pokerflips-Desktop.rdf",
                                         "games/pokerflips/lumoraflips-Desktop.rdf",
                                         "games/ragstoriches/ragstoriches-Desktop.rdf",
                                         "games/tridora21/tridora21-Desktop.rdf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           name = name.substr(name.rfind('/') + 1);
                           return name.substr(0, name.find('-'));
                         });

}  // namespace
