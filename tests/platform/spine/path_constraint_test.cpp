#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/spine/skeleton.h"
#include "platform/spine/skeleton_json.h"

namespace platform::spine {
namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

std::shared_ptr<const CSkeletonData> LoadSkeleton(const std::string& json) {
  auto data = std::make_shared<CSkeletonData>();
  CSkeletonJson reader;
  EXPECT_TRUE(reader.Read(json, *data)) << reader.GetError() << "\n" << json;
  return data;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// Three bones in a chain standing upright at (0, 50), away from every path
// below, so that each place and turn comes from the constraint: a and b
// are 10 long, c 20.
constexpr const char* kChain = R"({
  "bones": [
    {"name": "root"},
    {"name": "a", "parent": "root", "y": 50, "rotation": 90, "length": 10},
    {"name": "b", "parent": "a", "x": 10, "length": 10},
    {"name": "c", "parent": "b", "x": 10, "length": 20}
  ],
  "slots": [{"name": "path", "bone": "root", "attachment": "path"}],
  "path": [{"name": "along", "bones": BONES, "target": "path", CONSTRAINT}],
  "skins": [{"name": "default", "attachments": {"path": {"path": PATH}}}],
  "animations": {"glide": {"path": {"along": {
    "position": [{"time": 0, "value": 0}, {"time": 1, "value": 1}],
    "mix": [{"time": 0, "mixRotate": 0, "mixX": 0}, {"time": 1}]
  }}},
  "lift": {"attachments": {"default": {"path": {"path": {"deform": [
    {"time": 0, "vertices": [0, 20, 0, 20, 0, 20, 0, 20, 0, 20, 0, 20]}]}}}}}}
})";

// From (0, 0) to (100, 0), the handles a third of the way from each knot.
constexpr const char* kStraight = R"({"type": "path", "vertexCount": 6, "lengths": [100, 110],
  "vertices": [-10, 0, 0, 0, 33.333333, 0, 66.666667, 0, 100, 0, 110, 0]})";

// A circle of radius 100 round the origin from four quarter curves,
// counter-clockwise from (100, 0); each handle 4/3 (sqrt 2 - 1) of the
// radius from its knot.
constexpr const char* kCircle = R"({"type": "path", "closed": true, "vertexCount": 12,
  "vertices": [100, -55.228475, 100, 0, 100, 55.228475,
               55.228475, 100, 0, 100, -55.228475, 100,
               -100, 55.228475, -100, 0, -100, -55.228475,
               -55.228475, -100, 0, -100, 55.228475, -100]})";

// From (0, 0) to (100, 0) with both handles on the first knot: the curve's
// parameter t lies at x = 100 t^3.
constexpr const char* kSlowStart = R"({"type": "path", "constantSpeed": CONSTANT, "vertexCount": 6,
  "lengths": [100, 100], "vertices": [0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0]})";

std::string Chain(const std::string& bones, const std::string& constraint, const std::string& path) {
  std::string text = kChain;
  Replace(text, "BONES", bones);
  Replace(text, "CONSTRAINT", constraint);
  Replace(text, "PATH", path);
  return text;
}

struct SBonePlace {
  double x;
  double y;
  // The x axis's direction in degrees and its length.
  double angle;
  double scale = 1.0;
};

void ExpectPlace(const CSkeleton& skeleton, const char* bone, const SBonePlace& expected, const std::string& what) {
  const int32_t at = skeleton.GetData().FindBone(bone);
  ASSERT_GE(at, 0) << bone;
  const SBoneWorld& w = skeleton.worlds[static_cast<size_t>(at)];
  EXPECT_NEAR(w.worldX, expected.x, 2e-3) << what << ": " << bone << " x";
  EXPECT_NEAR(w.worldY, expected.y, 2e-3) << what << ": " << bone << " y";
  double turn = std::atan2(w.c, w.a) / kDegrees - expected.angle;
  turn = std::remainder(turn, 360.0);
  EXPECT_NEAR(turn, 0.0, 1e-2) << what << ": " << bone << " angle " << std::atan2(w.c, w.a) / kDegrees;
  EXPECT_NEAR(std::hypot(w.a, w.c), expected.scale, 1e-3) << what << ": " << bone << " scale";
}

struct SCase {
  const char* what;
  const char* bones;
  const char* constraint;
  const char* path;
  std::vector<std::pair<const char*, SBonePlace>> expected;
};

void RunCases(const std::vector<SCase>& cases) {
  for (const SCase& c : cases) {
    CSkeleton skeleton(LoadSkeleton(Chain(c.bones, c.constraint, c.path)));
    skeleton.UpdateWorldTransform();
    for (const auto& [bone, place] : c.expected) ExpectPlace(skeleton, bone, place, c.what);
  }
}

TEST(SpinePathConstraint, PositionAndSpacingModesOnAStraightPath) {
  RunCases({
      {"percent position, bones end to end",
       R"(["a", "b", "c"])",
       R"("position": 0.25)",
       kStraight,
       {{"a", {25, 0, 0}}, {"b", {35, 0, 0}}, {"c", {45, 0, 0}}}},
      {"length spacing adds the gap to each bone's length",
       R"(["a", "b", "c"])",
       R"("positionMode": "fixed", "position": 10, "spacing": 5)",
       kStraight,
       {{"a", {10, 0, 0}}, {"b", {25, 0, 0}}, {"c", {40, 0, 0}}}},
      {"fixed spacing ignores the bones' lengths",
       R"(["a", "b", "c"])",
       R"("positionMode": "fixed", "position": 10, "spacingMode": "fixed", "spacing": 20)",
       kStraight,
       {{"a", {10, 0, 0}}, {"b", {30, 0, 0}}, {"c", {50, 0, 0}}}},
      {"percent spacing is a share of the path",
       R"(["a", "b", "c"])",
       R"("position": 0, "spacingMode": "percent", "spacing": 0.3)",
       kStraight,
       {{"a", {0, 0, 0}}, {"b", {30, 0, 0}}, {"c", {60, 0, 0}}}},
      // Lengths 10, 10 and 20 share the whole path: 25, 25 and 50.
      {"proportional spacing fills the path by the bones' lengths",
       R"(["a", "b", "c"])",
       R"("position": 0, "spacingMode": "proportional", "spacing": 1)",
       kStraight,
       {{"a", {0, 0, 0}}, {"b", {25, 0, 0}}, {"c", {50, 0, 0}}}},
      {"an open path runs on straight past its end", R"(["a"])", R"("position": 1.2)", kStraight, {{"a", {120, 0, 0}}}},
      {"and before its start",
       R"(["a"])",
       R"("positionMode": "fixed", "position": -10)",
       kStraight,
       {{"a", {-10, 0, 0}}}},
  });
}

TEST(SpinePathConstraint, RotateModesOffsetAndMixes) {
  RunCases({
      {"tangent with a rotation offset",
       R"(["a"])",
       R"("position": 0.5, "rotation": 30)",
       kStraight,
       {{"a", {50, 0, 30}}}},
      // From (0, 50) upright to (50, 0) along x: halfway in place and turn.
      {"half mixes", R"(["a"])", R"("position": 0.5, "mixRotate": 0.5, "mixX": 0.5)", kStraight, {{"a", {25, 25, 45}}}},
      {"translation mixes by axis, no turn",
       R"(["a"])",
       R"("position": 0.5, "mixRotate": 0, "mixX": 1, "mixY": 0)",
       kStraight,
       {{"a", {50, 50, 90}}}},
      // The tip reaches half the path: 10 long stretched to 50.
      {"chain scale stretches the bone to the next place",
       R"(["a"])",
       R"("position": 0, "spacingMode": "percent", "spacing": 0.5, "rotateMode": "chainScale")",
       kStraight,
       {{"a", {0, 0, 0, 5}}}},
      {"chain scale's stretch and turn follow the rotate mix",
       R"(["a"])",
       R"("position": 0, "spacingMode": "percent", "spacing": 0.5, "rotateMode": "chainScale", "mixRotate": 0.5)",
       kStraight,
       {{"a", {0, 0, 45, 3}}}},
  });
}

TEST(SpinePathConstraint, AClosedCircleWrapsAndChainsCutAcross) {
  const double side = 100.0 / std::sqrt(2.0);
  RunCases({
      {"knots and the middle of a quarter",
       R"(["a", "b", "c"])",
       R"("position": 0.125, "spacingMode": "percent", "spacing": 0.125)",
       kCircle,
       {{"a", {side, side, 135}}, {"b", {0, 100, 180}}, {"c", {-side, side, 225}}}},
      {"positions wrap round both ways",
       R"(["a", "b"])",
       R"("position": -0.25, "spacingMode": "percent", "spacing": 1.375)",
       kCircle,
       {{"a", {0, -100, 0}}, {"b", {side, side, 135}}}},
      // Quarter spacing: each bone points across to the next knot.
      {"chain",
       R"(["a", "b", "c"])",
       R"("position": 0, "spacingMode": "percent", "spacing": 0.25, "rotateMode": "chain")",
       kCircle,
       {{"a", {100, 0, 135}}, {"b", {0, 100, 225}}, {"c", {-100, 0, 315}}}},
      {"chain scale reaches the chord",
       R"(["a", "b", "c"])",
       R"("position": 0, "spacingMode": "percent", "spacing": 0.25, "rotateMode": "chainScale")",
       kCircle,
       {{"a", {100, 0, 135, 100 * std::sqrt(2.0) / 10}},
        {"b", {0, 100, 225, 100 * std::sqrt(2.0) / 10}},
        {"c", {-100, 0, 315, 100 * std::sqrt(2.0) / 20}}}},
  });
}

TEST(SpinePathConstraint, ConstantSpeedMeasuresTheCurveTheStoredLengthsDoNot) {
  std::string measured = kSlowStart, stored = kSlowStart;
  Replace(measured, "CONSTANT", "true");
  Replace(stored, "CONSTANT", "false");
  RunCases({
      {"constant speed", R"(["a"])", R"("position": 0.5)", measured.c_str(), {{"a", {50, 0, 0}}}},
      // Half the stored length is t = 0.5 on the curve: x = 100 / 8.
      {"stored lengths", R"(["a"])", R"("position": 0.5)", stored.c_str(), {{"a", {12.5, 0, 0}}}},
  });
}

TEST(SpinePathConstraint, TimelinesDriveThePositionAndMixes) {
  const auto data = LoadSkeleton(Chain(R"(["a"])", R"("position": 0)", kStraight));
  CSkeleton skeleton(data);
  const CAnimation* glide = data->FindAnimation("glide");
  ASSERT_NE(glide, nullptr);
  struct SAt {
    float time;
    SBonePlace expected;
  } cases[] = {
      // No mix yet: the bone stands where its own pose puts it.
      {0.0f, {0, 50, 90}},
      {0.5f, {25, 25, 45}},
      {1.0f, {100, 0, 0}},
  };
  for (const SAt& c : cases) {
    skeleton.SetToSetupPose();
    glide->Apply(skeleton, -1.0f, c.time, false, nullptr, 1.0f, EMixBlend::kSetup);
    skeleton.UpdateWorldTransform();
    ExpectPlace(skeleton, "a", c.expected, "at " + std::to_string(c.time));
  }
}

TEST(SpinePathConstraint, ADeformedPathCarriesItsBones) {
  const auto data = LoadSkeleton(Chain(R"(["a"])", R"("position": 0.5)", kStraight));
  CSkeleton skeleton(data);
  skeleton.SetToSetupPose();
  data->FindAnimation("lift")->Apply(skeleton, -1.0f, 0.0f, false, nullptr, 1.0f, EMixBlend::kSetup);
  skeleton.UpdateWorldTransform();
  ExpectPlace(skeleton, "a", {50, 20, 0}, "lifted by 20");
}

// The path's knots are weighted to the bones "from" and "to", each handle
// split two to one between them, so that the path stays straight from one
// bone to the other wherever they go.
constexpr const char* kWeighted = R"({
  "bones": [
    {"name": "root"},
    {"name": "from", "parent": "root"},
    {"name": "to", "parent": "root", "x": 300, "y": 400},
    {"name": "arm", "parent": "root", "x": -20, "length": 10},
    {"name": "target", "parent": "root", "x": -20, "y": 20}
  ],
  "slots": [{"name": "path", "bone": "root", "attachment": "path"}],
  "ik": [{"name": "reach", "order": IK, "bones": ["arm"], "target": "target"}],
  "path": [{"name": "along", "order": PATH, "bones": ["target"], "target": "path", "position": 0.5}],
  "skins": [{"name": "default", "attachments": {"path": {"path": {"type": "path", "vertexCount": 6,
    "lengths": [500, 500],
    "vertices": [1, 1, 0, 0, 1,
                 1, 1, 0, 0, 1,
                 2, 1, 0, 0, 0.666667, 2, 0, 0, 0.333333,
                 2, 1, 0, 0, 0.333333, 2, 0, 0, 0.666667,
                 1, 2, 0, 0, 1,
                 1, 2, 0, 0, 1]}}}}]
})";

TEST(SpinePathConstraint, WeightedPathFollowsItsBonesAndConstraintsApplyByOrder) {
  struct SOrder {
    const char* ik;
    const char* path;
    double armAngle;
    const char* what;
  } cases[] = {
      // The path first: IK aims at the target where the path put it.
      {"1", "0", std::atan2(200.0, 170.0) / kDegrees, "path, then IK"},
      // IK first aims at the target's own place, (-20, 20): straight up.
      {"0", "1", 90.0, "IK, then path"},
  };
  for (const SOrder& c : cases) {
    std::string text = kWeighted;
    Replace(text, "IK", c.ik);
    Replace(text, "PATH", c.path);
    CSkeleton skeleton(LoadSkeleton(text));
    skeleton.UpdateWorldTransform();
    // Half of the path from (0, 0) to (300, 400), along its direction.
    ExpectPlace(skeleton, "target", {150, 200, std::atan2(400.0, 300.0) / kDegrees}, c.what);
    ExpectPlace(skeleton, "arm", {-20, 0, c.armAngle}, c.what);
  }
}

std::string ReadSpineFile(const std::string& name) {
  std::ifstream file(std::string(TND_TEST_DATA_DIR) + "/spine/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(SpinePathConstraint, TheToolsTestSkeletonPlacesItsTailOnThePath) {
  // The tail (at (0, 40), its x axis at the 3 degrees of its shear) goes a
  // quarter of the way to the place 0.5 along the closed path's stored
  // lengths, (1.15, 1.15), and half the way to the path's 45 degrees plus
  // the 15 degree offset.
  CSkeleton skeleton(LoadSkeleton(ReadSpineFile("test_skeleton.json")));
  skeleton.UpdateWorldTransform();
  ExpectPlace(skeleton, "tail", {0.2875, 30.2875, 31.5}, "setup pose");
}

}  // namespace
}  // namespace platform::spine
