#include <gtest/gtest.h>

#include <memory>

#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/perspective_image.h"
#include "libvint/display/quad.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/libvint/render/turned_stripes.h"

namespace libvint {
namespace {

const SPixel (&kStripeColours)[4] = turned_stripes::kStripes;

// A 64 x 64 scene with a 90 degree field of view: its camera stands 32
// pixels in front of the plane z = 0.
constexpr int32_t kSide = 64;
constexpr double kCameraDistance = 32.0;

class PerspectiveImageTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(kSide, kSide, kSide, kSide);
    m_scene = std::make_shared<C3DSceneDisplayObject>();
    m_scene->SetSize(kSide, kSide);
    m_scene->SetFieldOfView(90.0f);
    m_stage->AddChild(m_scene);
  }

  // A 32 x 16 image of four one-texel stripes (red, green, blue, white),
  // stretched over its rectangle and pivoted on its centre at the middle of
  // the scene.
  std::shared_ptr<CPerspectiveImage> StripedImage() {
    auto image = std::make_shared<CPerspectiveImage>();
    image->SetTexture(Texture(turned_stripes::Pixels(), 4, 1));
    image->SetScaleType(kScaleFitXY);
    image->SetSize(32, 16);
    image->SetPivot(16, 8);
    image->SetPosition(32, 32);
    return image;
  }

  std::shared_ptr<C3DSceneDisplayObject> m_scene;
};

TEST(PerspectiveImageTypesTest, TheDefinitionTypesMakeTheScenesAndPerspectiveImages) {
  CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  CTndVariant record;
  record.SetKey("type", "image_perspective");
  record.SetKey("scaletype", "fitxy");
  std::shared_ptr<IDisplayObject> made = creator.CreateFromDefinition(record);
  auto* image = dynamic_cast<CPerspectiveImage*>(made.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetScaleType(), kScaleFitXY);
  EXPECT_EQ(image->GetGPUProgramName(), "ShaderSprite2D_1Tx_MVP");
  record.SetKey("type", "scene3d");
  EXPECT_NE(dynamic_cast<C3DSceneDisplayObject*>(creator.CreateFromDefinition(record).get()), nullptr);
}

TEST_F(PerspectiveImageTest, FacingTheCameraAtDepthZeroItCoversItsOwnRectangle) {
  const std::shared_ptr<CPerspectiveImage> image = StripedImage();
  m_scene->AddChild(image);
  const platform::gpu::SRgbaImage frame = Frame();
  for (int32_t stripe = 0; stripe < 4; ++stripe) {
    EXPECT_TRUE(AreaIs(frame, 16 + stripe * 8, 24, 24 + stripe * 8, 40, kStripeColours[stripe]));
  }
  EXPECT_TRUE(AreaIs(frame, 0, 0, 64, 24, kBlack));
  EXPECT_TRUE(AreaIs(frame, 0, 40, 64, 64, kBlack));
}

TEST_F(PerspectiveImageTest, TurnedAboutYItShowsEachStripeWhereTheCameraSeesIt) {
  constexpr double kAngle = 60.0;
  const std::shared_ptr<CPerspectiveImage> image = StripedImage();
  image->SetRotationY(static_cast<float>(kAngle));
  m_scene->AddChild(image);
  const platform::gpu::SRgbaImage frame = Frame();

  // Along the middle row each pixel shows the stripe the camera sees there;
  // texture coordinates drawn flat would miss most of them.
  EXPECT_GE(turned_stripes::CheckRow(frame, 32, 27, 45, kAngle, kCameraDistance), 15);
  // The far edge shows near x = 26.4 and the near one near 46.1; the near
  // edge is also taller: 8 d / (d - 16 sin) = 14.1 pixels above the middle
  // against 5.6 at the far edge.
  EXPECT_EQ(PixelAt(frame, 25, 32), kBlack);
  EXPECT_EQ(PixelAt(frame, 47, 32), kBlack);
  EXPECT_EQ(PixelAt(frame, 44, 20), kWhite);
  EXPECT_EQ(PixelAt(frame, 27, 20), kBlack);
}

TEST_F(PerspectiveImageTest, ItTakesPartInTheScenesDepthTest) {
  // The image is drawn first and a magenta quad behind it second: the quad
  // shows only around the image.
  m_scene->AddChild(StripedImage());
  auto behind = std::make_shared<CQuad>();
  behind->SetPosition3D(0, 0, 16);
  behind->SetSize(kSide, kSide);
  behind->SetColor(0xFFFF00FF);
  m_scene->AddChild(behind);
  const platform::gpu::SRgbaImage frame = Frame();
  for (int32_t stripe = 0; stripe < 4; ++stripe) {
    EXPECT_TRUE(AreaIs(frame, 16 + stripe * 8, 24, 24 + stripe * 8, 40, kStripeColours[stripe]));
  }
  EXPECT_EQ(PixelAt(frame, 32, 20), (SPixel{255, 0, 255, 255}));
}

TEST_F(PerspectiveImageTest, OnAPlainStageItDrawsAsAnImageDoes) {
  m_scene->RemoveFromParent();
  const std::shared_ptr<CPerspectiveImage> image = StripedImage();
  image->SetPivot(0, 0);
  image->SetPosition(8, 4);
  m_stage->AddChild(image);
  const platform::gpu::SRgbaImage frame = Frame();
  for (int32_t stripe = 0; stripe < 4; ++stripe) {
    EXPECT_TRUE(AreaIs(frame, 8 + stripe * 8, 4, 16 + stripe * 8, 20, kStripeColours[stripe]));
  }
  EXPECT_EQ(CountOf(frame, kBlack), kSide * kSide - 32 * 16);
}

TEST_F(PerspectiveImageTest, InTheGreyStateItDrawsGreyAsAPlainImage) {
  const std::shared_ptr<CPerspectiveImage> image = StripedImage();
  image->SetBWState(true);
  m_scene->AddChild(image);
  const platform::gpu::SRgbaImage frame = Frame();
  for (int32_t stripe = 0; stripe < 4; ++stripe) {
    const SPixel pixel = PixelAt(frame, 20 + stripe * 8, 32);
    EXPECT_GT(pixel.r, 0) << stripe;
    EXPECT_EQ(pixel.r, pixel.g) << stripe;
    EXPECT_EQ(pixel.g, pixel.b) << stripe;
  }
}

TEST_F(PerspectiveImageTest, WithoutATextureItDrawsNothing) {
  auto image = std::make_shared<CPerspectiveImage>();
  image->SetSize(32, 32);
  m_scene->AddChild(image);
  EXPECT_EQ(CountOf(Frame(), kBlack), kSide * kSide);
  EXPECT_EQ(m_support->GetDrawCount(), 0);
}

}  // namespace
}  // namespace libvint
