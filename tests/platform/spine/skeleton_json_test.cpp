#include "platform/spine/skeleton_json.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::spine {
namespace {

TEST(SpineSkeletonJson, ReadsTheSetupPoseWithItsDefaults) {
  CSkeletonJson reader;
  CSkeletonData data;
  ASSERT_TRUE(reader.Read(R"({
    "skeleton": {"spine": "4.1.23-beta", "x": -5, "y": -6, "width": 20, "height": 30, "fps": 24},
    "bones": [{"name": "root"}, {"name": "b", "parent": "root", "transform": "noScale", "skin": true, "length": 7}],
    "slots": [{"name": "s", "bone": "b", "color": "ff0000", "dark": "00ff00", "blend": "screen", "attachment": "r"}],
    "ik": [{"name": "k", "bones": ["b"], "target": "root"}],
    "transform": [{"name": "t", "bones": ["b"], "target": "root", "mixX": 0.25, "mixScaleX": 0.5}],
    "path": [{"name": "p", "bones": ["b"], "target": "s"}],
    "skins": [{"name": "default", "attachments": {"s": {"r": {"width": 3, "height": 4}}}}],
    "events": {"e": {"int": 3}}
  })",
                          data))
      << reader.GetError();
  EXPECT_EQ(data.version, "4.1.23-beta");
  EXPECT_FLOAT_EQ(data.width, 20.0f);
  ASSERT_EQ(data.bones.size(), 2u);
  EXPECT_EQ(data.bones[1].parent, 0);
  EXPECT_EQ(data.bones[1].inherit, EInherit::kNoScale);
  EXPECT_TRUE(data.bones[1].skinRequired);
  EXPECT_EQ(data.bones[1].setup, (SBoneLocal{}));
  ASSERT_EQ(data.slots.size(), 1u);
  EXPECT_EQ(data.slots[0].color, (SColor{1, 0, 0, 1}));
  EXPECT_TRUE(data.slots[0].hasDark);
  EXPECT_EQ(data.slots[0].blend, EBlendMode::kScreen);
  EXPECT_EQ(data.ik[0].bendDirection, 1);
  EXPECT_FLOAT_EQ(data.ik[0].mix, 1.0f);
  // The y mixes follow the x ones when absent.
  EXPECT_FLOAT_EQ(data.transform[0].mixY, 0.25f);
  EXPECT_FLOAT_EQ(data.transform[0].mixScaleY, 0.5f);
  EXPECT_EQ(data.path[0].positionMode, 1);
  const SAttachment* region = data.GetDefaultSkin()->Find(0, "r");
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->path, "r");
  EXPECT_FLOAT_EQ(region->height, 4.0f);
  EXPECT_EQ(data.events[0].intValue, 3);
}

TEST(SpineSkeletonJson, RefusesFilesThatDoNotFit) {
  const std::string bones = R"("bones": [{"name": "root"}, {"name": "b", "parent": "root"}])";
  const std::string slot = R"("slots": [{"name": "s", "bone": "b"}, {"name": "t", "bone": "root"}])";
  const std::string mesh = R"("type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2])";
  struct SCase {
    std::string text;
    const char* what;
  } cases[] = {
      {"", "empty"},
      {"{\"bones\": [", "truncated"},
      {"[1, 2]", "not an object"},
      {R"({"skeleton": {"spine": "3.8.99"}})", "another version"},
      {R"({"bones": [{"name": "b", "parent": "later"}, {"name": "later"}]})", "parent after its child"},
      {R"({"bones": {"name": "root"}})", "bones not an array"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "nobody"}]})", "slot on an unknown bone"},
      {"{" + bones + R"(, "ik": [{"name": "k", "bones": ["b"], "target": "x"}]})", "unknown IK target"},
      {"{" + bones + "," + slot + R"(, "skins": [{"name": "default", "attachments": {"s": {"m": {)" + mesh +
           R"(, "vertices": [0, 0, 1, 0]}}}}]})",
       "too few mesh vertices"},
      {"{" + bones + "," + slot +
           R"(, "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1],
           "triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 0, 1]}}}}]})",
       "triangle index past the vertices"},
      {"{" + bones + "," + slot + R"(, "skins": [{"name": "default", "attachments": {"s": {"m": {)" + mesh +
           R"(, "vertices": [1, 9, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1]}}}}]})",
       "weighted vertex on an unknown bone"},
      {"{" + bones + "," + slot + R"(, "skins": [{"name": "default", "attachments": {"s": {"m": {)" + mesh +
           R"(, "vertices": [1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 5, 0, 0, 0, 1]}}}}]})",
       "influence count past the list"},
      {"{" + bones + "," + slot + R"(, "skins": [{"name": "default", "attachments": {"s": {"l": {"type": "linkedmesh",
           "parent": "missing"}}}}]})",
       "linked mesh without a parent"},
      {"{" + bones + "," + slot + R"(, "skins": [{"name": "default", "attachments": {"s": {"c": {"type": "clipping",
           "end": "nowhere", "vertexCount": 0, "vertices": []}}}}]})",
       "clipping to an unknown slot"},
      {"{" + bones + "," + slot + R"(, "skins": [{"name": "default", "attachments": {"s": {"m": {)" + mesh +
           R"(, "vertices": [0, 0, 1, 0, 0, 1]}}}}], "animations": {"a": {"attachments": {"default": {"s": {"m":
           {"deform": [{"offset": 4, "vertices": [1, 2, 3]}]}}}}}}})",
       "deform past the mesh"},
      {"{" + bones + "," + slot +
           R"(, "animations": {"a": {"drawOrder": [{"offsets": [{"slot": "t", "offset": 1}]}]}}})",
       "draw order past the last place"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"b": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
       "keys out of order"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"b": {"rotate": [{"time": 0, "curve": [1, 2]}, {}]}}}}})",
       "short curve"},
      {"{" + bones + R"(, "animations": {"a": {"events": [{"name": "unknown"}]}}})", "unknown event"},
  };
  for (const SCase& c : cases) {
    CSkeletonJson reader;
    CSkeletonData data;
    EXPECT_FALSE(reader.Read(c.text, data)) << c.what;
    EXPECT_FALSE(reader.GetError().empty()) << c.what;
    EXPECT_TRUE(data.bones.empty()) << c.what;
  }
}

}  // namespace
}  // namespace platform::spine
