#include "platform/spine/atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::spine::CAtlas;
using platform::spine::SAtlasPage;
using platform::spine::SAtlasRegion;

// Two pages: a 4.x one with premultiplied alpha and a rotated region, and a
// 3.x one with unindented keys and "rotate: true".
constexpr const char* kAtlas =
    "\n"
    "parts.png\n"
    "size: 256,128\n"
    "filter: Linear,Linear\n"
    "pma: true\n"
    "scale: 0.5\n"
    "unknown: 1, 2\n"
    "head\n"
    "  bounds: 2, 4, 64, 32\n"
    "  offsets: 1, 3, 70, 40\n"
    "arm\n"
    "  bounds: 100, 10, 40, 20\n"
    "  rotate: 90\n"
    "  index: 2\n"
    "  split: 1, 2, 3, 4\n"
    "\n"
    "legacy.png\n"
    "size: 64,64\n"
    "format: RGBA8888\n"
    "repeat: none\n"
    "leg\n"
    "rotate: true\n"
    "xy: 8, 16\n"
    "size: 10, 30\n"
    "orig: 12, 32\n"
    "offset: 1, 2\n"
    "index: -1\n";

TEST(SpineAtlas, ReadsPagesAndRegionsOfBothLayouts) {
  CAtlas atlas;
  std::vector<std::string> called;
  ASSERT_TRUE(atlas.Load(kAtlas, [&](SAtlasPage& page) {
    called.push_back(page.name);
    page.texture = called.size() * 100;
  }));
  EXPECT_EQ(called, (std::vector<std::string>{"parts.png", "legacy.png"})) << "once per page, before its regions";
  ASSERT_EQ(atlas.GetPages().size(), 2u);
  const SAtlasPage& parts = atlas.GetPages()[0];
  EXPECT_TRUE(parts.premultipliedAlpha);
  EXPECT_FLOAT_EQ(parts.scale, 0.5f);
  EXPECT_EQ(parts.texture, 100u);
  EXPECT_FALSE(atlas.GetPages()[1].premultipliedAlpha);

  const SAtlasRegion* head = atlas.FindRegion("head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->page, 0);
  EXPECT_EQ(head->degrees, 0);
  EXPECT_EQ(head->originalWidth, 70);
  EXPECT_EQ(head->offsetY, 3);
  EXPECT_FLOAT_EQ(head->u, 2.0f / 256);
  EXPECT_FLOAT_EQ(head->v, 4.0f / 128);
  EXPECT_FLOAT_EQ(head->u2, 66.0f / 256);
  EXPECT_FLOAT_EQ(head->v2, 36.0f / 128);

  EXPECT_EQ(atlas.FindRegion("arm", 1), nullptr);
  const SAtlasRegion* arm = atlas.FindRegion("arm", 2);
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->degrees, 90);
  EXPECT_EQ(arm->originalWidth, 40) << "no offsets: the packed size";
  EXPECT_FLOAT_EQ(arm->u2, 120.0f / 256) << "a turned region spans its height across";
  EXPECT_FLOAT_EQ(arm->v2, 50.0f / 128);

  const SAtlasRegion* leg = atlas.FindRegion("leg");
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(leg->page, 1);
  EXPECT_EQ(leg->degrees, 90);
  EXPECT_EQ(leg->x, 8);
  EXPECT_EQ(leg->height, 30);
  EXPECT_EQ(leg->originalHeight, 32);
  EXPECT_EQ(leg->offsetX, 1);
  EXPECT_FLOAT_EQ(leg->u2, 38.0f / 64);
  EXPECT_FLOAT_EQ(leg->v2, 26.0f / 64);
}

TEST(SpineAtlas, TheCallbacksSizeScalesTheCoordinates) {
  CAtlas atlas;
  // A texture padded to 512 x 256 still holds the page's pixels at their place.
  ASSERT_TRUE(atlas.Load(kAtlas, [](SAtlasPage& page) {
    page.width *= 2;
    page.height *= 2;
  }));
  EXPECT_FLOAT_EQ(atlas.FindRegion("head")->u2, 66.0f / 512);

  CAtlas unsized;
  ASSERT_TRUE(unsized.Load("page.png\nregion\nbounds: 1, 2, 3, 4\n", nullptr));
  EXPECT_EQ(unsized.FindRegion("region")->u2, 0.0f) << "no size: no division by zero";
}

TEST(SpineAtlas, CornerUvsFollowTheTurn) {
  SAtlasRegion region;
  region.u = 0.1f;
  region.v = 0.2f;
  region.u2 = 0.3f;
  region.v2 = 0.4f;
  struct SCase {
    int32_t degrees;
    float uvs[8];
  } cases[] = {
      {0, {0.1f, 0.2f, 0.3f, 0.2f, 0.3f, 0.4f, 0.1f, 0.4f}},
      {90, {0.1f, 0.4f, 0.1f, 0.2f, 0.3f, 0.2f, 0.3f, 0.4f}},
      {180, {0.3f, 0.4f, 0.1f, 0.4f, 0.1f, 0.2f, 0.3f, 0.2f}},
  };
  for (const SCase& c : cases) {
    region.degrees = c.degrees;
    float uvs[8];
    CAtlas::GetCornerUvs(region, uvs);
    for (int32_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uvs[i], c.uvs[i]) << c.degrees << " at " << i;
  }
}

TEST(SpineAtlas, RefusesATextWithoutAPage) {
  CAtlas atlas;
  EXPECT_FALSE(atlas.Load("", nullptr));
  EXPECT_FALSE(atlas.Load("\n\n  \n", nullptr));
  EXPECT_TRUE(atlas.GetPages().empty());
}

}  // namespace
