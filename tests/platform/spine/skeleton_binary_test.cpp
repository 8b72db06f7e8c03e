#include "platform/spine/skeleton_binary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "platform/spine/skeleton_json.h"

namespace platform::spine {
namespace {

std::string ReadFile(const std::string& name) {
  std::ifstream file(std::string(TND_TEST_DATA_DIR) + "/spine/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Part by part, so that a difference names where it is.
void ExpectEqualModels(const CSkeletonData& left, const CSkeletonData& right, const char* what) {
  EXPECT_EQ(left.version, right.version) << what;
  EXPECT_TRUE(left.x == right.x && left.y == right.y && left.width == right.width && left.height == right.height)
      << what;
  EXPECT_TRUE(left.bones == right.bones) << what;
  EXPECT_TRUE(left.slots == right.slots) << what;
  EXPECT_TRUE(left.ik == right.ik) << what;
  EXPECT_TRUE(left.transform == right.transform) << what;
  EXPECT_TRUE(left.path == right.path) << what;
  ASSERT_EQ(left.skins.size(), right.skins.size()) << what;
  for (size_t i = 0; i < left.skins.size(); ++i) {
    for (const auto& [where, attachment] : left.skins[i].attachments) {
      const SAttachment* other = right.skins[i].Find(where.first, where.second);
      EXPECT_TRUE(other && *other == attachment) << what << ": " << left.skins[i].name << " " << where.second;
    }
    EXPECT_TRUE(left.skins[i] == right.skins[i]) << what << ": " << left.skins[i].name;
  }
  EXPECT_TRUE(left.events == right.events) << what;
  ASSERT_EQ(left.animations.size(), right.animations.size()) << what;
  for (size_t i = 0; i < left.animations.size(); ++i) {
    const CAnimation& a = left.animations[i];
    const CAnimation& b = right.animations[i];
    EXPECT_EQ(a.name, b.name) << what;
    EXPECT_EQ(a.duration, b.duration) << what;
    ASSERT_EQ(a.timelines.size(), b.timelines.size()) << what << ": " << a.name;
    for (size_t t = 0; t < a.timelines.size(); ++t) {
      EXPECT_TRUE(a.timelines[t] == b.timelines[t])
          << what << ": " << a.name << " timeline " << t << " of type " << static_cast<int>(a.timelines[t].type);
    }
  }
  EXPECT_TRUE(left == right) << what;
}

TEST(SpineSkeletonBinary, TheJsonAndBinaryFormsLoadIntoEqualModels) {
  CSkeletonJson json;
  CSkeletonData fromJson;
  ASSERT_TRUE(json.Read(ReadFile("test_skeleton.json"), fromJson)) << json.GetError();
  for (const char* file : {"test_skeleton.skel", "test_skeleton_essential.skel"}) {
    CSkeletonBinary binary;
    CSkeletonData fromBinary;
    ASSERT_TRUE(binary.Read(ReadFile(file), fromBinary)) << file << ": " << binary.GetError();
    ExpectEqualModels(fromJson, fromBinary, file);
  }
  // What the model holds beyond the defaults, so that equality means something.
  EXPECT_EQ(fromJson.bones.size(), 8u);
  EXPECT_EQ(fromJson.skins.size(), 3u);
  const SAttachment* linked = fromJson.skins[1].Find(fromJson.FindSlot("tail"), "flame");
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->uvs.size(), 6u) << "the linked mesh took its later parent's geometry";
  const CAnimation* walk = fromJson.FindAnimation("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_FLOAT_EQ(walk->duration, 2.0f);
  EXPECT_FLOAT_EQ(fromJson.FindAnimation("still")->duration, 2.5f);
  EXPECT_EQ(walk->timelines.size(), 26u);
}

// A small binary file built byte by byte.
class CBytes {
 public:
  CBytes& Raw(std::initializer_list<int> bytes) {
    for (const int b : bytes) m_bytes.push_back(static_cast<char>(b));
    return *this;
  }
  CBytes& Text(const std::string& text) {
    Raw({static_cast<int>(text.size() + 1)});
    m_bytes += text;
    return *this;
  }
  CBytes& Floats(int count) {
    for (int i = 0; i < count; ++i) Raw({0x3F, 0x80, 0, 0});
    return *this;
  }
  std::string Done() const { return m_bytes; }

 private:
  std::string m_bytes;
};

// Header, no strings, then `bones`.
std::string Skeleton(const std::string& version, const std::string& bones, bool trailer = false) {
  CBytes bytes;
  bytes.Raw({1, 2, 3, 4, 5, 6, 7, 8}).Text(version).Floats(4).Raw({0, 0});
  std::string file = bytes.Done() + bones;
  // No slots, constraints, skins, events or animations.
  file += std::string(8, '\0');
  if (trailer) file += '\0';
  return file;
}

std::string OneBone(int inherit = 0, int skin = 0) {
  return CBytes().Raw({1}).Text("root").Floats(8).Raw({inherit, skin}).Done();
}

TEST(SpineSkeletonBinary, RefusesShortForeignAndMalformedFiles) {
  CSkeletonBinary reader;
  CSkeletonData data;
  ASSERT_TRUE(reader.Read(Skeleton("4.1.0", OneBone()), data)) << reader.GetError();
  EXPECT_EQ(data.bones.size(), 1u);
  const std::string twoBones =
      CBytes().Raw({2}).Text("root").Floats(8).Raw({0, 0}).Text("b").Raw({5}).Floats(8).Raw({0, 0}).Done();
  struct SCase {
    std::string bytes;
    const char* what;
  } cases[] = {
      {"", "empty"},
      {ReadFile("test_skeleton.json"), "the JSON form"},
      {Skeleton("4.2.0", OneBone()), "another version"},
      {Skeleton("4.1.0", OneBone(), true), "bytes after the end"},
      {Skeleton("4.1.0", OneBone(7)), "unknown inherit mode"},
      {Skeleton("4.1.0", OneBone(0, 2)), "a bool of 2"},
      {Skeleton("4.1.0", CBytes().Raw({0xFF, 0xFF, 0xFF, 0x7F}).Done()), "a count past the bytes"},
      {Skeleton("4.1.0", CBytes().Raw({1, 0x7F}).Done()), "a string past the bytes"},
      {Skeleton("4.1.0", twoBones), "a parent past the bones"},
  };
  for (const SCase& c : cases) {
    EXPECT_FALSE(reader.Read(c.bytes, data)) << c.what;
    EXPECT_FALSE(reader.GetError().empty()) << c.what;
    EXPECT_TRUE(data.bones.empty()) << c.what;
  }
}

TEST(SpineSkeletonBinary, EveryCutOfARealFileIsRefused) {
  const std::string file = ReadFile("test_skeleton.skel");
  ASSERT_GT(file.size(), 100u);
  CSkeletonBinary reader;
  for (size_t length = 0; length < file.size(); ++length) {
    CSkeletonData data;
    EXPECT_FALSE(reader.Read(std::string_view(file).substr(0, length), data)) << length;
  }
}

}  // namespace
}  // namespace platform::spine
