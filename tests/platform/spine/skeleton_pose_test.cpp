#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/spine/skeleton.h"
#include "platform/spine/skeleton_json.h"

namespace platform::spine {
namespace {

std::shared_ptr<const CSkeletonData> Load(const std::string& json) {
  auto data = std::make_shared<CSkeletonData>();
  CSkeletonJson reader;
  EXPECT_TRUE(reader.Read(json, *data)) << reader.GetError();
  return data;
}

// Poses the skeleton's setup, then the animation at the time, then the
// world transforms.
void Pose(CSkeleton& skeleton, const char* animation, float time) {
  skeleton.SetToSetupPose();
  const CAnimation* found = skeleton.GetData().FindAnimation(animation);
  ASSERT_NE(found, nullptr) << animation;
  found->Apply(skeleton, -1.0f, time, false, nullptr, 1.0f, EMixBlend::kSetup);
  skeleton.UpdateWorldTransform();
}

void ExpectWorld(const SBoneWorld& world, const SBoneWorld& expected, const std::string& what) {
  EXPECT_NEAR(world.a, expected.a, 1e-4) << what;
  EXPECT_NEAR(world.b, expected.b, 1e-4) << what;
  EXPECT_NEAR(world.c, expected.c, 1e-4) << what;
  EXPECT_NEAR(world.d, expected.d, 1e-4) << what;
  EXPECT_NEAR(world.worldX, expected.worldX, 1e-3) << what;
  EXPECT_NEAR(world.worldY, expected.worldY, 1e-3) << what;
}

void ExpectNear(const std::vector<float>& values, const std::vector<float>& expected, const std::string& what) {
  ASSERT_EQ(values.size(), expected.size()) << what;
  for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-4) << what << " at " << i;
}

// A bone's tip: its origin plus its length along its x axis.
void ExpectTip(const CSkeleton& skeleton, int32_t bone, float x, float y, const std::string& what) {
  const SBoneWorld& w = skeleton.worlds[static_cast<size_t>(bone)];
  const float length = skeleton.GetData().bones[static_cast<size_t>(bone)].length;
  EXPECT_NEAR(w.worldX + w.a * length, x, 1e-3) << what;
  EXPECT_NEAR(w.worldY + w.c * length, y, 1e-3) << what;
}

TEST(SpineSkeletonPose, BoneTimelinesAtFixedTimes) {
  const auto data = Load(R"({
    "skeleton": {"spine": "4.1.17"},
    "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 10}],
    "animations": {"move": {"bones": {"b": {
      "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}],
      "translate": [{"time": 0, "curve": "stepped"}, {"time": 1, "x": 10, "y": 20}],
      "scale": [{"time": 0}, {"time": 1, "x": 2, "y": 3}],
      "shear": [{"time": 0.5, "x": 0, "y": 15, "curve": [0.6, 0, 0.9, 30, 0.6, 15, 0.9, 30]},
                {"time": 1, "y": 30}]
    }}}}
  })");
  ASSERT_TRUE(data);
  EXPECT_FLOAT_EQ(data->FindAnimation("move")->duration, 1.0f);
  CSkeleton skeleton(data);
  struct SCase {
    float time;
    SBoneWorld expected;
    const char* what;
  } cases[] = {
      // 45 degrees, scale (1.5, 2), y axis at 45 + 90 + 15 degrees, the step still at 0.
      {0.5f, {1.0606602f, -1.7320508f, 1.0606602f, 1.0f, 10, 0}, "halfway"},
      // 90 degrees, scale (2, 3), y axis at 210 degrees, translated by the stepped key.
      {1.0f, {0, -2.5980762f, 2, -1.5f, 20, 20}, "at the last key"},
      // Shear starts at its first key (0.5 s): before it the setup shear shows.
      {0.25f, {0.9238795f * 1.25f, -0.3826834f * 1.5f, 0.3826834f * 1.25f, 0.9238795f * 1.5f, 10, 0}, "before shear"},
  };
  for (const SCase& c : cases) {
    Pose(skeleton, "move", c.time);
    ExpectWorld(skeleton.worlds[1], c.expected, c.what);
  }
}

TEST(SpineSkeletonPose, BezierCurveKeysMoveLikeTheirCurve) {
  // Ease in and out from 0 to 90 degrees over 1 s; at 0.296875 s the
  // curve's value is 0.15625 of the way (see the curve's own test).
  const auto data = Load(R"({
    "bones": [{"name": "root"}],
    "animations": {"turn": {"bones": {"root": {
      "rotate": [{"time": 0, "value": 0, "curve": [0.5, 0, 0.5, 90]}, {"time": 1, "value": 90}]
    }}}}
  })");
  CSkeleton skeleton(data);
  Pose(skeleton, "turn", 0.296875f);
  EXPECT_NEAR(skeleton.locals[0].rotation, 90 * 0.15625f, 1e-3);
}

constexpr const char* kIkSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "length": 10},
    {"name": "lower", "parent": "upper", "x": 10, "length": 10},
    {"name": "target", "parent": "root", "x": 10, "y": 10},
    {"name": "pointer", "parent": "root", "x": 50, "length": 5},
    {"name": "aim", "parent": "root", "x": 50, "y": 5}
  ],
  "ik": [
    {"name": "arm", "bones": ["upper", "lower"], "target": "target", "bendPositive": BEND},
    {"name": "look", "order": 1, "bones": ["pointer"], "target": "aim", "mix": 0.5}
  ],
  "animations": {"fade": {"ik": {"look": [{"time": 0, "mix": 0}, {"time": 1, "mix": 1}]}}}
})";

std::string IkSkeleton(const char* bend) {
  std::string text = kIkSkeleton;
  text.replace(text.find("BEND"), 4, bend);
  return text;
}

TEST(SpineSkeletonPose, TwoBoneIkReachesTheTargetBendingEitherWay) {
  for (const char* bend : {"true", "false"}) {
    CSkeleton skeleton(Load(IkSkeleton(bend)));
    skeleton.UpdateWorldTransform();
    // Two 10-long bones reaching (10, 10): a right angle at the joint.
    ExpectTip(skeleton, 2, 10, 10, bend);
    if (std::string(bend) == "true") {
      ExpectWorld(skeleton.worlds[1], {1, 0, 0, 1, 0, 0}, "upper along x");
      ExpectWorld(skeleton.worlds[2], {0, -1, 1, 0, 10, 0}, "lower turned up");
    } else {
      ExpectWorld(skeleton.worlds[1], {0, -1, 1, 0, 0, 0}, "upper turned up");
      ExpectWorld(skeleton.worlds[2], {1, 0, 0, 1, 0, 10}, "lower along x");
    }
  }
}

TEST(SpineSkeletonPose, OneBoneIkWithItsMixAndAKeyedMix) {
  CSkeleton skeleton(Load(IkSkeleton("true")));
  skeleton.UpdateWorldTransform();
  // Pointing straight up at the aim is 90 degrees; half of it with mix 0.5.
  EXPECT_NEAR(std::atan2(skeleton.worlds[4].c, skeleton.worlds[4].a) * 180 / 3.14159265, 45, 1e-3);
  Pose(skeleton, "fade", 1.0f);
  ExpectTip(skeleton, 4, 50, 5, "full mix at the last key");
  Pose(skeleton, "fade", 0.5f);
  EXPECT_NEAR(std::atan2(skeleton.worlds[4].c, skeleton.worlds[4].a) * 180 / 3.14159265, 45, 1e-3);
  // The constraint changes only the applied pose: the animated one stays.
  EXPECT_FLOAT_EQ(skeleton.locals[4].rotation, 0.0f);
}

TEST(SpineSkeletonPose, TransformConstraintsInWorldAndLocalSpace) {
  const auto data = Load(R"({
    "bones": [
      {"name": "root"},
      {"name": "target", "parent": "root", "x": 5, "y": 5, "rotation": 30, "scaleX": 2},
      {"name": "follower", "parent": "root", "x": 1},
      {"name": "halfway", "parent": "root"},
      {"name": "local", "parent": "root", "rotation": 10, "x": 3}
    ],
    "transform": [
      {"name": "world", "bones": ["follower"], "target": "target", "rotation": 10},
      {"name": "half", "bones": ["halfway"], "target": "target", "mixX": 0.5, "mixRotate": 0, "mixScaleX": 0,
       "mixShearY": 0},
      {"name": "rel", "bones": ["local"], "target": "target", "local": true, "relative": true, "mixX": 0,
       "mixScaleX": 0}
    ]
  })");
  CSkeleton skeleton(data);
  skeleton.UpdateWorldTransform();
  const double r = 40 * 3.14159265358979 / 180;
  // The target's rotation plus the offset, its scale and its position.
  ExpectWorld(skeleton.worlds[2],
              {static_cast<float>(2 * std::cos(r)), static_cast<float>(-std::sin(r)),
               static_cast<float>(2 * std::sin(r)), static_cast<float>(std::cos(r)), 5, 5},
              "world, absolute");
  // Half the way in x; mixY follows mixX when absent.
  ExpectWorld(skeleton.worlds[3], {1, 0, 0, 1, 2.5f, 2.5f}, "half mixes");
  // Relative in local space: the target's 30 degrees added to its own 10,
  // the position kept with mixX (and mixY) 0.
  const double l = 40 * 3.14159265358979 / 180;
  ExpectWorld(skeleton.worlds[4],
              {static_cast<float>(std::cos(l)), static_cast<float>(-std::sin(l)), static_cast<float>(std::sin(l)),
               static_cast<float>(std::cos(l)), 3, 0},
              "local, relative");
}

TEST(SpineSkeletonPose, DeformMovesPlainAndWeightedMeshVertices) {
  const auto data = Load(R"({
    "bones": [{"name": "root"}, {"name": "right", "parent": "root", "x": 10}],
    "slots": [{"name": "plain", "bone": "root", "attachment": "tri"},
              {"name": "weighted", "bone": "root", "attachment": "w"}],
    "skins": [{"name": "default", "attachments": {
      "plain": {"tri": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                        "vertices": [0, 0, 10, 0, 0, 10], "hull": 3}},
      "weighted": {"w": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                         "vertices": [1, 0, 0, 0, 1,  1, 1, 0, 0, 1,  2, 0, 0, 4, 0.5, 1, 0, 4, 0.5], "hull": 3}}
    }}],
    "animations": {"wobble": {"attachments": {"default": {"plain": {"tri": {"deform": [
      {"time": 0},
      {"time": 1, "offset": 2, "vertices": [2, 0, 0, 4]}
    ]}}}}}}
  })");
  CSkeleton skeleton(data);
  Pose(skeleton, "wobble", 0.5f);
  std::vector<float> vertices;
  ASSERT_TRUE(skeleton.ComputeWorldVertices(0, nullptr, vertices));
  ExpectNear(vertices, {0, 0, 11, 0, 0, 12}, "plain");
  // The third vertex sits half on each bone, 4 above each origin: (5, 4).
  ASSERT_TRUE(skeleton.ComputeWorldVertices(1, nullptr, vertices));
  ExpectNear(vertices, {0, 0, 10, 0, 5, 4}, "weighted");
}

constexpr const char* kSlotsSkeleton = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "s0", "bone": "root", "attachment": "a"}, {"name": "s1", "bone": "root"},
            {"name": "s2", "bone": "root", "color": "ff000080"}],
  "skins": [{"name": "default", "attachments": {
    "s0": {"a": {"width": 2, "height": 2}, "b": {"width": 4, "height": 4}}
  }}],
  "animations": {"show": {
    "slots": {"s0": {"attachment": [{"time": 1, "name": "b"}, {"time": 2, "name": null}]},
              "s2": {"rgba": [{"time": 0, "color": "ff000080"}, {"time": 1, "color": "0000ffff"}]}},
    "drawOrder": [{"time": 1, "offsets": [{"slot": "s0", "offset": 2}]}, {"time": 2}]
  }}
})";

TEST(SpineSkeletonPose, AttachmentSwitchDrawOrderAndSlotColour) {
  CSkeleton skeleton(Load(kSlotsSkeleton));
  struct SCase {
    float time;
    const char* attachment;
    std::vector<int32_t> order;
    SColor color;
  } cases[] = {
      {0.5f, "a", {0, 1, 2}, {0.5f, 0, 0.5f, 128.0f / 255 + (1 - 128.0f / 255) / 2}},
      {1.0f, "b", {1, 2, 0}, {0, 0, 1, 1}},
      {2.5f, nullptr, {0, 1, 2}, {0, 0, 1, 1}},
  };
  for (const SCase& c : cases) {
    Pose(skeleton, "show", c.time);
    const SAttachment* attachment = skeleton.slots[0].attachment;
    if (c.attachment) {
      ASSERT_NE(attachment, nullptr) << c.time;
      EXPECT_EQ(attachment->name, c.attachment) << c.time;
    } else {
      EXPECT_EQ(attachment, nullptr) << c.time;
    }
    EXPECT_EQ(skeleton.drawOrder, c.order) << c.time;
    EXPECT_NEAR(skeleton.slots[2].color.r, c.color.r, 1e-3) << c.time;
    EXPECT_NEAR(skeleton.slots[2].color.b, c.color.b, 1e-3) << c.time;
    EXPECT_NEAR(skeleton.slots[2].color.a, c.color.a, 1e-3) << c.time;
  }
}

TEST(SpineSkeletonPose, RegionCornersAndBoundsFollowTheBone) {
  const auto data = Load(R"({
    "bones": [{"name": "root", "x": 100, "rotation": 90}],
    "slots": [{"name": "s", "bone": "root", "attachment": "r"}],
    "skins": [{"name": "default", "attachments": {"s": {"r": {"x": 5, "width": 4, "height": 2}}}}]
  })");
  CSkeleton skeleton(data);
  skeleton.placement = {0, 0, 1, -1};
  skeleton.UpdateWorldTransform();
  std::vector<float> corners;
  ASSERT_TRUE(skeleton.ComputeWorldVertices(0, nullptr, corners));
  // Local corners (3..7, -1..1) turned a quarter, then y mirrored.
  ExpectNear(corners, {101, -3, 99, -3, 99, -7, 101, -7}, "corners");
  // An atlas image stripped of 10 px left, 5 px bottom and as much on the
  // other sides covers the middle half of the attachment's 4 x 2.
  SAtlasRegion stripped;
  stripped.width = 20;
  stripped.height = 10;
  stripped.originalWidth = 40;
  stripped.originalHeight = 20;
  stripped.offsetX = 10;
  stripped.offsetY = 5;
  ASSERT_TRUE(skeleton.ComputeWorldVertices(0, &stripped, corners));
  ExpectNear(corners, {100.5f, -4, 99.5f, -4, 99.5f, -6, 100.5f, -6}, "stripped corners");
  float x, y, width, height;
  skeleton.GetBounds(x, y, width, height);
  EXPECT_NEAR(x, 99, 1e-4);
  EXPECT_NEAR(y, -7, 1e-4);
  EXPECT_NEAR(width, 2, 1e-4);
  EXPECT_NEAR(height, 4, 1e-4);
}

TEST(SpineSkeletonPose, EventKeysOfTheAppliedSpanAcrossALoop) {
  const auto data = Load(R"({
    "bones": [{"name": "root"}],
    "events": {"step": {"int": 4}},
    "animations": {"walk": {
      "bones": {"root": {"rotate": [{"time": 0}, {"time": 1, "value": 10}]}},
      "events": [{"time": 0.25, "name": "step"}, {"time": 0.75, "name": "step", "int": 9}]
    }}
  })");
  CSkeleton skeleton(data);
  const CAnimation* walk = data->FindAnimation("walk");
  struct SCase {
    float last, time;
    bool loop;
    std::vector<int32_t> ints;
  } cases[] = {
      {0.0f, 0.5f, false, {4}},
      {0.25f, 0.5f, false, {}},
      {0.5f, 1.2f, true, {9}},
      {0.5f, 1.5f, true, {9, 4}},
  };
  for (const SCase& c : cases) {
    std::vector<SEventKey> events;
    walk->Apply(skeleton, c.last, c.time, c.loop, &events, 1.0f, EMixBlend::kSetup);
    std::vector<int32_t> ints;
    for (const SEventKey& key : events) ints.push_back(key.intValue);
    EXPECT_EQ(ints, c.ints) << c.last << " to " << c.time;
  }
}

TEST(SpineSkeletonPose, IkStretchesAndCompressesToReachItsTarget) {
  struct SCase {
    const char* bones;
    const char* flags;
    float targetX;
    int32_t tipBone;
    float scaleX;
  } cases[] = {
      {R"(["a"])", R"("stretch": true)", 20, 1, 2.0f},
      {R"(["a"])", R"("compress": true)", 5, 1, 0.5f},
      {R"(["a"])", R"("stretch": false)", 20, 1, 1.0f},
      {R"(["a", "b"])", R"("stretch": true)", 30, 2, 1.5f},
  };
  for (const SCase& c : cases) {
    const std::string json = std::string(R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root", "length": 10},
        {"name": "b", "parent": "a", "x": 10, "length": 10},
        {"name": "t", "parent": "root", "x": )") +
                             std::to_string(c.targetX) + R"(}],
        "ik": [{"name": "k", "bones": )" +
                             c.bones + ", " + c.flags + R"(, "target": "t"}]})";
    CSkeleton skeleton(Load(json));
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.worlds[1].a, c.scaleX, 1e-4) << c.bones << c.flags;
    if (c.scaleX != 1.0f) ExpectTip(skeleton, c.tipBone, c.targetX, 0, std::string(c.bones) + c.flags);
  }
}

}  // namespace
}  // namespace platform::spine
