#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/query_kind.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/controls/spine_animation.h"

namespace tandu_penalty {
namespace {

using libvint::SRect;

// The game group's designed size: one pixel per unit.
constexpr int32_t kGroupWidth = 2048;
constexpr int32_t kGroupHeight = 1152;
// The keeper's kit (tools/spineskel/make_goalie_skeleton.py).
constexpr SPixel kKit{150, 60, 220, 255};

// The penalty's game stage from its compiled definition, drawn by the
// software renderer: the goalie is the definition's Spine object over the
// goal, on the skeleton and atlas the build copied beside the test program.
class PenaltyGoalieSkeletonTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    m_previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(platform::folders::ExecutableDirectory().c_str());
    CTndVariant definitions;
    ASSERT_NO_FATAL_FAILURE(LoadDefinitions("games/penalty/penalty-Desktop.rdf.bin", kGroupWidth, kGroupHeight,
                                            {"fonts", "textures"}, definitions));
    libvint::CDisplayObjectsCreator creator;
    creator.RegisterBuiltInTypes();
    libvint::RegisterKeyFrameAnimationCreators(creator);
    tndpokerlib::TndRegisterPokerControlTypes(creator);
    for (const char* list : {"stageGameTypeLandscape", "stageTypeAuxLandscape"}) {
      for (const TndVariantPtr& entry : TndRecord::Elements(TndRecord::Member(definitions, list))) {
        auto object = creator.CreateFromDefinition(*entry);
        ASSERT_NE(object, nullptr);
        object->SetVisible(std::string(list) == "stageGameTypeLandscape");
        m_stage->AddChild(object);
      }
    }
    m_stage->RequestLayout();
    m_goalie = dynamic_cast<tndpokerlib::CSpineAnimation*>(Named("goalie"));
  }
  void TearDown() override {
    CAssetSetTest::TearDown();
    std::filesystem::current_path(m_previousDirectory);
  }
  SRect BoundsOf(const std::string& name) const {
    SRect bounds;
    Named(name.c_str())->GetBounds(nullptr, bounds);
    return bounds;
  }
  // The kit's pixels in each kick zone.
  std::array<int32_t, 6> KitPerZone(const platform::gpu::SRgbaImage& frame) const {
    std::array<int32_t, 6> counts{};
    for (int32_t zone = 0; zone < 6; ++zone) {
      const SRect rect = BoundsOf("button_kick_zone" + std::to_string(zone));
      for (int32_t y = rect.top; y < rect.bottom; y += 2) {
        for (int32_t x = rect.left; x < rect.right; x += 2) {
          const SPixel pixel = PixelAt(frame, x, y);
          // Under the zone's faint plate.
          if (std::abs(pixel.r - kKit.r) < 40 && std::abs(pixel.g - kKit.g) < 40 && std::abs(pixel.b - kKit.b) < 40)
            ++counts[static_cast<size_t>(zone)];
        }
      }
    }
    return counts;
  }
  void SavePicture(const platform::gpu::SRgbaImage& frame, const std::string& name) {
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(path, frame));
    std::cout << name << ": " << path << "\n";
  }

  std::filesystem::path m_previousDirectory;
  tndpokerlib::CSpineAnimation* m_goalie = nullptr;
};

// At rest he stands in the middle of the goal line; each dive's last pose
// puts most of his kit over its own zone, none of it over the far side.
TEST_F(PenaltyGoalieSkeletonTest, EachDiveEndsWithTheKeeperOverItsZone) {
  ASSERT_NE(m_goalie, nullptr) << "the definition's goalie is a Spine object";
  ASSERT_NE(m_goalie->GetSkeleton(), nullptr) << "its skeleton loaded";
  EXPECT_TRUE(m_goalie->HasAnimation("idle"));
  m_goalie->SetPlaying(false);
  m_goalie->PlayAnimation("idle", true);
  ASSERT_EQ(m_goalie->GetAnimationName(), "idle");
  m_goalie->UpdateSkeleton(0.0f);
  const std::array<int32_t, 6> resting = KitPerZone(Frame());
  EXPECT_GT(resting[4], 500) << "in the middle, along the ground";
  EXPECT_EQ(resting[0] + resting[2] + resting[3] + resting[5], 0) << "nowhere near the corners";

  struct SCase {
    int32_t zone;
    // The zones on the other side of the goal.
    std::array<int32_t, 2> far;
  };
  const SCase cases[] = {{0, {2, 5}}, {1, {3, 5}}, {2, {0, 3}}, {3, {2, 5}}, {4, {0, 2}}, {5, {0, 3}}};
  for (const SCase& test : cases) {
    const std::string dive = "dive_" + std::to_string(test.zone);
    SCOPED_TRACE(dive);
    m_goalie->SetPlaying(false);
    m_goalie->PlayAnimation(dive.c_str(), false);
    ASSERT_EQ(m_goalie->GetAnimationName(), dive.c_str());
    m_goalie->UpdateSkeleton(0.6f);
    const platform::gpu::SRgbaImage frame = Frame();
    if (test.zone == 0) SavePicture(frame, "penalty_goalie_dive_0.png");
    const std::array<int32_t, 6> kit = KitPerZone(frame);
    for (int32_t zone = 0; zone < 6; ++zone) {
      if (zone != test.zone) {
        EXPECT_GT(kit[static_cast<size_t>(test.zone)], kit[static_cast<size_t>(zone)]) << "zone " << zone;
      }
    }
    EXPECT_GT(kit[static_cast<size_t>(test.zone)], 300);
    for (const int32_t far : test.far) EXPECT_EQ(kit[static_cast<size_t>(far)], 0) << "zone " << far;
  }
}

// The win show's rays: behind the plate, looping until the show stops them.
TEST_F(PenaltyGoalieSkeletonTest, TheWinShowsRaysShineRoundItsPlate) {
  libvint::CDisplayObject* container = Named("winshowContainer");
  ASSERT_NE(container, nullptr);
  Named("promoGameStageTypeGameMainContainer")->SetVisible(false);
  container->SetVisible(true);
  auto* rays = dynamic_cast<libvint::CDisplayObject*>(Named("ani_winshow_rays"));
  ASSERT_NE(rays, nullptr);
  auto* animation = static_cast<libvint::IAnimation*>(rays->QueryKind(libvint::kQueryKindAnimation));
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->GetRepeatCount(), 0) << "until stopped";
  animation->SetCurrentFrame(0);
  animation->SetPlaying(true);
  const platform::gpu::SRgbaImage frame = Frame();
  SavePicture(frame, "penalty_win_show_rays.png");
  const SRect plate = BoundsOf("winshowGoalPlate");
  const SRect shine = BoundsOf("winshowRays");
  ASSERT_GT(shine.bottom - shine.top, plate.bottom - plate.top);
  // Warm light above the plate, over the black ground, where only the rays reach.
  int32_t gold = 0;
  for (int32_t y = shine.top; y < plate.top; y += 2) {
    for (int32_t x = plate.left; x < plate.right; x += 2) {
      const SPixel pixel = PixelAt(frame, x, y);
      if (pixel.r > 40 && pixel.r >= pixel.g && pixel.g > pixel.b + 8) ++gold;
    }
  }
  EXPECT_GT(gold, 200) << "the rays";
}

}  // namespace
}  // namespace tandu_penalty
