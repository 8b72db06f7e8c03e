#include <gtest/gtest.h>

#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/perspective_image.h"
#include "tests/libvint/display/asset_set_fixture.h"

namespace libvint {
namespace {

constexpr int32_t kSampleWidth = 320;
constexpr int32_t kSampleHeight = 180;

const SPixel kSceneBackground{16, 64, 32, 255};
const SPixel kStageBackground{32, 32, 48, 255};

// The samples of the asset set, whose picture ends up in a 3D scene.
class CDisplaySamplesTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadScreen("display/samples.rdf", kSampleWidth, kSampleHeight));
    ASSERT_NE(m_assets->GetTexture("display_samples/stripes"), nullptr);
  }
};

TEST_F(CDisplaySamplesTest, TheSamplesShowTheSceneWithItsPictureAndTheQuad) {
  const platform::gpu::SRgbaImage frame = Frame();
  auto* scene = dynamic_cast<C3DSceneDisplayObject*>(m_stage->FindObjectByName("sampleScene"));
  auto* stripes = dynamic_cast<CPerspectiveImage*>(m_stage->FindObjectByName("sampleStripes"));
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(stripes, nullptr);
  // The scene is 200 x 120 at (60, 10); its picture, at depth 0, 128 x 64
  // in its middle: stripes of 32 from x = 96 and rows 38 to 102.
  EXPECT_EQ(scene->GetX(), 60);
  EXPECT_EQ(scene->GetY(), 10);
  EXPECT_TRUE(AreaIs(frame, 96, 38, 128, 102, kRed));
  EXPECT_TRUE(AreaIs(frame, 128, 38, 160, 102, kGreen));
  EXPECT_TRUE(AreaIs(frame, 160, 38, 192, 102, kBlue));
  EXPECT_TRUE(AreaIs(frame, 192, 38, 224, 102, kWhite));
  EXPECT_TRUE(AreaIs(frame, 60, 10, 260, 38, kSceneBackground));
  EXPECT_TRUE(AreaIs(frame, 0, 0, 60, 150, kStageBackground));
  // The quad along the bottom: 300 x 20, 10 above the edge.
  EXPECT_TRUE(AreaIs(frame, 10, 150, 310, 170, kWhite));

  // Turned about y, the picture's near half grows and its far half shrinks.
  stripes->SetRotationY(40.0f);
  stripes->SetPivot(64, 32);
  stripes->SetX(stripes->GetX() + 64);
  stripes->SetY(stripes->GetY() + 32);
  const platform::gpu::SRgbaImage turned = Frame();
  constexpr int32_t kStripePixels = 32 * 64;
  EXPECT_EQ(CountOf(frame, kRed), kStripePixels);
  EXPECT_LT(CountOf(turned, kRed), kStripePixels * 3 / 4);
  EXPECT_GT(CountOf(turned, kWhite) - 300 * 20, kStripePixels * 5 / 4);
}

}  // namespace
}  // namespace libvint
