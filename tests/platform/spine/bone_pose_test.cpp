#include "platform/spine/bone_pose.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::spine::EInherit;
using platform::spine::SBoneData;
using platform::spine::SBoneLocal;
using platform::spine::SBoneWorld;
using platform::spine::SSkeletonPlacement;
using platform::spine::TndComputeWorldTransforms;

void ExpectWorld(const SBoneWorld& world, const SBoneWorld& expected, const char* what) {
  EXPECT_NEAR(world.a, expected.a, 1e-5) << what;
  EXPECT_NEAR(world.b, expected.b, 1e-5) << what;
  EXPECT_NEAR(world.c, expected.c, 1e-5) << what;
  EXPECT_NEAR(world.d, expected.d, 1e-5) << what;
  EXPECT_NEAR(world.worldX, expected.worldX, 1e-4) << what;
  EXPECT_NEAR(world.worldY, expected.worldY, 1e-4) << what;
}

std::vector<SBoneLocal> SetupPoses(const std::vector<SBoneData>& bones) {
  std::vector<SBoneLocal> locals;
  for (const SBoneData& bone : bones) locals.push_back(bone.setup);
  return locals;
}

TEST(SpineBonePose, RotateTranslateAndTheSkeletonsPlacement) {
  std::vector<SBoneData> bones(2);
  bones[0].setup = {10, 20, 90, 1, 1, 0, 0};
  bones[1].parent = 0;
  bones[1].setup = {5, 0, 0, 1, 1, 0, 0};
  std::vector<SBoneWorld> worlds;
  // Placed at (100, 200), twice as wide and upside down, as the control places skeletons.
  TndComputeWorldTransforms(bones, SetupPoses(bones), {100, 200, 2, -1}, worlds);
  ASSERT_EQ(worlds.size(), 2u);
  ExpectWorld(worlds[0], {0, -2, -1, 0, 120, 180}, "root turned a quarter, scaled by the skeleton");
  ExpectWorld(worlds[1], {0, -2, -1, 0, 120, 175}, "child 5 along the root's turned x axis");
}

TEST(SpineBonePose, ScaleAndShear) {
  std::vector<SBoneData> bones(1);
  bones[0].setup = {0, 0, 0, 2, 3, 0, 30};
  std::vector<SBoneWorld> worlds;
  TndComputeWorldTransforms(bones, SetupPoses(bones), {}, worlds);
  // y axis at 90 + 30 degrees, 3 long: (3 cos 120, 3 sin 120).
  ExpectWorld(worlds[0], {2, -1.5f, 0, 2.5980762f, 0, 0}, "sheared y axis");
}

TEST(SpineBonePose, InheritModesUnderATurnedScaledParent) {
  struct SCase {
    EInherit inherit;
    SBoneWorld expected;
    const char* what;
  } cases[] = {
      {EInherit::kNormal, {0, -2, 2, 0, 0, 6}, "turn and scale"},
      {EInherit::kOnlyTranslation, {1, 0, 0, 1, 0, 6}, "neither"},
      {EInherit::kNoRotationOrReflection, {2, 0, 0, 2, 0, 6}, "the scale only"},
      {EInherit::kNoScale, {0, -1, 1, 0, 0, 6}, "the turn only"},
      {EInherit::kNoScaleOrReflection, {0, -1, 1, 0, 0, 6}, "the turn only"},
  };
  for (const SCase& c : cases) {
    std::vector<SBoneData> bones(2);
    bones[0].setup = {0, 0, 90, 2, 2, 0, 0};
    bones[1].parent = 0;
    bones[1].inherit = c.inherit;
    bones[1].setup = {3, 0, 0, 1, 1, 0, 0};
    std::vector<SBoneWorld> worlds;
    TndComputeWorldTransforms(bones, SetupPoses(bones), {}, worlds);
    ExpectWorld(worlds[1], c.expected, c.what);
  }
}

TEST(SpineBonePose, ReflectionIsKeptOnlyWhereTheModeAllowsIt) {
  std::vector<SBoneData> bones(2);
  bones[0].setup = {0, 0, 0, -1, 1, 0, 0};
  bones[1].parent = 0;
  std::vector<SBoneWorld> worlds;
  bones[1].inherit = EInherit::kNoScale;
  TndComputeWorldTransforms(bones, SetupPoses(bones), {}, worlds);
  ExpectWorld(worlds[1], {-1, 0, 0, 1, 0, 0}, "no scale keeps the mirror");
  bones[1].inherit = EInherit::kNoScaleOrReflection;
  TndComputeWorldTransforms(bones, SetupPoses(bones), {}, worlds);
  ExpectWorld(worlds[1], {-1, 0, 0, -1, 0, 0}, "a half turn instead of the mirror");
  bones[1].inherit = EInherit::kNoRotationOrReflection;
  TndComputeWorldTransforms(bones, SetupPoses(bones), {0, 0, 1, -1}, worlds);
  ExpectWorld(worlds[1], {1, 0, 0, -1, 0, 0}, "the skeleton's own mirror stays");
}

TEST(SpineBonePose, AParentAfterItsChildCountsAsNone) {
  std::vector<SBoneData> bones(2);
  bones[0].parent = 1;
  bones[0].setup = {4, 0, 0, 1, 1, 0, 0};
  bones[1].setup = {0, 0, 45, 1, 1, 0, 0};
  std::vector<SBoneWorld> worlds;
  TndComputeWorldTransforms(bones, SetupPoses(bones), {}, worlds);
  ExpectWorld(worlds[0], {1, 0, 0, 1, 4, 0}, "a root");
  std::vector<SBoneWorld> none;
  TndComputeWorldTransforms(bones, {}, {}, none);
  ASSERT_EQ(none.size(), 2u) << "mismatched poses: identities";
  ExpectWorld(none[1], {1, 0, 0, 1, 0, 0}, "identity");
}

}  // namespace
