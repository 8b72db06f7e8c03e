#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/quad.h"
#include "tests/libvint/display/render_fixture.h"

namespace libvint {
namespace {

using platform::gpu::SFloat4;

std::shared_ptr<CQuad> DepthQuad(int32_t x, int32_t y, int32_t z, int32_t side, uint32_t argb) {
  std::shared_ptr<CQuad> quad = CQuad::Create();
  quad->SetPosition3D(x, y, z);
  quad->SetSize(side, side);
  quad->SetColor(argb);
  return quad;
}

// Where the camera of a scene of that size and field of view shows a scene
// point, by the pinhole model: the camera stands d = (h / 2) / tan(fov / 2)
// in front of the scene's centre, so x goes to cx + (x - cx) d / (d + z).
struct SPinhole {
  double width;
  double height;
  double fieldOfView;

  double Distance() const { return height / 2.0 / std::tan(fieldOfView * std::numbers::pi / 360.0); }
  double ScreenX(double x, double z) const { return width / 2.0 + (x - width / 2.0) * Distance() / (Distance() + z); }
  double ScreenY(double y, double z) const { return height / 2.0 + (y - height / 2.0) * Distance() / (Distance() + z); }
};

class Scene3DTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(64, 64, 64, 64);
    m_scene = std::make_shared<C3DSceneDisplayObject>();
    m_scene->SetSize(64, 64);
    m_scene->SetFieldOfView(90.0f);
    m_stage->AddChild(m_scene);
  }

  std::shared_ptr<C3DSceneDisplayObject> m_scene;
};

TEST(Scene3DCameraTest, TheFieldOfViewTakesOnlyAnglesBetweenNoneAndAHalfTurn) {
  C3DSceneDisplayObject scene;
  EXPECT_EQ(scene.GetFieldOfView(), C3DSceneDisplayObject::kDefaultFieldOfView);
  const struct {
    float degrees;
    float expected;
  } cases[] = {{45.0f, 45.0f}, {0.0f, 45.0f},    {-30.0f, 45.0f}, {180.0f, 45.0f},
               {NAN, 45.0f},   {179.0f, 179.0f}, {0.5f, 0.5f}};
  for (const auto& c : cases) {
    scene.SetFieldOfView(c.degrees);
    EXPECT_EQ(scene.GetFieldOfView(), c.expected) << c.degrees;
  }
}

TEST(Scene3DCameraTest, TheCameraMapsDepthZeroOntoTheSceneAndTheDepthRangeOntoZeroToOne) {
  C3DSceneDisplayObject scene;
  scene.SetSize(200, 100);
  scene.SetFieldOfView(60.0f);
  const double distance = 50.0 / std::tan(std::numbers::pi / 6.0);
  EXPECT_NEAR(scene.GetCameraDistance(), distance, 1e-3);
  const auto project = [&](float x, float y, float z) {
    const SFloat4 clip = platform::gpu::MulColumn(
        scene.GetProjectionMatrix(), platform::gpu::MulColumn(scene.GetViewMatrix(), SFloat4{x, y, z, 1.0f}));
    return SFloat4{clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, clip.w};
  };
  // The corners of the scene at z = 0 are the corners of clip space, y up.
  const SFloat4 topLeft = project(0.0f, 0.0f, 0.0f);
  EXPECT_NEAR(topLeft.x, -1.0f, 1e-5);
  EXPECT_NEAR(topLeft.y, 1.0f, 1e-5);
  const SFloat4 bottomRight = project(200.0f, 100.0f, 0.0f);
  EXPECT_NEAR(bottomRight.x, 1.0f, 1e-5);
  EXPECT_NEAR(bottomRight.y, -1.0f, 1e-5);
  // Depth runs from 0 at the near plane to 1 at the far one, rising with z.
  const auto nearZ = static_cast<float>(distance * (C3DSceneDisplayObject::kNearPlaneFactor - 1.0));
  const auto farZ = static_cast<float>(distance * (C3DSceneDisplayObject::kFarPlaneFactor - 1.0));
  EXPECT_NEAR(project(100.0f, 50.0f, nearZ).z, 0.0f, 1e-4);
  EXPECT_NEAR(project(100.0f, 50.0f, farZ).z, 1.0f, 1e-4);
  EXPECT_LT(project(100.0f, 50.0f, 0.0f).z, project(100.0f, 50.0f, 10.0f).z);
}

TEST_F(Scene3DTest, AChildAtDepthZeroLiesWhereItWouldIn2DAndAFartherOneShrinksToTheCentre) {
  m_scene->AddChild(DepthQuad(4, 4, 0, 8, 0xFFFF0000));
  // As large as the scene but one camera distance away: half size, centred.
  m_scene->AddChild(DepthQuad(0, 0, 32, 64, 0xFF00FF00));
  const platform::gpu::SRgbaImage frame = Frame();
  EXPECT_TRUE(AreaIs(frame, 4, 4, 12, 12, kRed));
  const SPinhole camera{64, 64, 90};
  EXPECT_NEAR(camera.ScreenX(0, 32), 16.0, 1e-9);
  EXPECT_NEAR(camera.ScreenY(64, 32), 48.0, 1e-9);
  EXPECT_TRUE(AreaIs(frame, 16, 16, 48, 48, kGreen));
  EXPECT_EQ(CountOf(frame, kGreen), 32 * 32);
  EXPECT_EQ(CountOf(frame, kRed), 8 * 8);
}

TEST_F(Scene3DTest, ANearerChildHidesAFartherOneWhateverTheirOrder) {
  for (const bool nearFirst : {true, false}) {
    m_scene->RemoveChildren();
    std::shared_ptr<CQuad> nearQuad = DepthQuad(16, 16, 0, 32, 0xFF00FF00);
    std::shared_ptr<CQuad> farQuad = DepthQuad(0, 0, 16, 64, 0xFFFF0000);
    m_scene->AddChild(nearFirst ? nearQuad : farQuad);
    m_scene->AddChild(nearFirst ? farQuad : nearQuad);
    const platform::gpu::SRgbaImage frame = Frame();
    // The far quad covers 64 d / (d + 16) = 42.7 pixels around the centre.
    const SPinhole camera{64, 64, 90};
    const auto farLeft = static_cast<int32_t>(std::ceil(camera.ScreenX(0, 16)));
    const auto farRight = static_cast<int32_t>(std::floor(camera.ScreenX(64, 16)));
    EXPECT_TRUE(AreaIs(frame, 16, 16, 48, 48, kGreen)) << "near first " << nearFirst;
    EXPECT_TRUE(AreaIs(frame, farLeft, farLeft, farRight, 16, kRed)) << "near first " << nearFirst;
    EXPECT_TRUE(AreaIs(frame, 0, 0, farLeft - 1, 64, kBlack)) << "near first " << nearFirst;
  }
}

TEST_F(Scene3DTest, ItDrawsInsideItsRectangleAndLeavesTheRenderStateAsItFoundIt) {
  // A scene on the right half: its children are clipped to it, and what is
  // drawn after it knows nothing of the camera or of depth.
  m_scene->SetPosition(32, 0);
  m_scene->SetSize(32, 64);
  m_scene->AddChild(DepthQuad(-16, 8, 0, 32, 0xFFFF0000));
  m_scene->AddChild(DepthQuad(8, 40, -8, 8, 0xFF0000FF));
  std::shared_ptr<CQuad> after = DepthQuad(0, 48, 0, 16, 0xFF00FF00);
  m_stage->AddChild(after);
  const platform::gpu::SRgbaImage frame = Frame();
  EXPECT_TRUE(AreaIs(frame, 0, 8, 32, 40, kBlack));
  EXPECT_TRUE(AreaIs(frame, 32, 8, 48, 40, kRed));
  // Nearer than depth zero: larger than 8 x 8, about its centre's projection.
  const SPinhole camera{32, 64, 90};
  const double left = 32 + camera.ScreenX(8, -8);
  const double right = 32 + camera.ScreenX(16, -8);
  EXPECT_GT(right - left, 10.0);
  EXPECT_EQ(PixelAt(frame, static_cast<int32_t>((left + right) / 2), 44), kBlue);
  EXPECT_TRUE(AreaIs(frame, 0, 48, 16, 64, kGreen));
  EXPECT_FALSE(m_driver->IsDepthTestEnabled());
  EXPECT_TRUE(m_driver->IsDepthWriteEnabled());
  EXPECT_EQ(m_support->GetViewMatrix(), platform::gpu::SMatrix4::Identity());
}

TEST_F(Scene3DTest, ItPlacesTheChildrenOfItsDefinitionAndDrawsItsBackgroundFlat) {
  // A scene made from a definition, with a blue background and a child
  // centred by its gravity; moved back by code, it keeps its place through
  // the next layout pass and shows at half size over the background.
  m_scene->RemoveFromParent();
  CTndVariant record;
  record.SetKey("type", "scene3d");
  record.SetKey("layout_width", 64);
  record.SetKey("layout_height", 64);
  CTndVariant blue;
  for (const int32_t component : {0, 0, 255}) blue.PushBack(component);
  record.SetKey("layout_background", blue);
  CTndVariant child;
  child.SetKey("type", "quad");
  child.SetKey("layout_width", 32);
  child.SetKey("layout_height", 32);
  child.SetKey("layout_gravity", "center");
  CTndVariant children;
  children.PushBack(child);
  record.SetKey("children", children);
  CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  const std::shared_ptr<CDisplayObject> scene =
      std::dynamic_pointer_cast<CDisplayObject>(creator.CreateFromDefinition(record));
  auto* made = dynamic_cast<C3DSceneDisplayObject*>(scene.get());
  ASSERT_NE(made, nullptr);
  made->SetFieldOfView(90.0f);
  // A child made by code keeps the place code gives it.
  std::shared_ptr<CQuad> placed = DepthQuad(2, 3, 0, 4, 0xFF00FF00);
  made->AddChild(placed);
  m_stage->AddChild(scene);
  m_stage->RequestLayout();
  Frame();
  ASSERT_EQ(made->GetNumChildren(), 2);
  CDisplayObject* quad = made->GetChildObjectAt(0);
  EXPECT_EQ(quad->GetX(), 16);
  EXPECT_EQ(quad->GetY(), 16);
  quad->SetColor(0xFFFF0000);
  quad->SetZ(32);
  m_stage->RequestLayout();
  const platform::gpu::SRgbaImage frame = Frame();
  EXPECT_EQ(quad->GetX(), 16);
  EXPECT_EQ(quad->GetZ(), 32);
  EXPECT_EQ(placed->GetX(), 2);
  EXPECT_EQ(placed->GetY(), 3);
  EXPECT_TRUE(AreaIs(frame, 2, 3, 6, 7, kGreen));
  // Half size about the centre: 24 to 40.
  EXPECT_TRUE(AreaIs(frame, 24, 24, 40, 40, kRed));
  EXPECT_EQ(CountOf(frame, kRed), 16 * 16);
  EXPECT_EQ(CountOf(frame, kBlue), 64 * 64 - 16 * 16 - 4 * 4);
}

TEST_F(Scene3DTest, ASceneWithoutSizeDrawsNothing) {
  m_scene->SetSize(0, 64);
  m_scene->AddChild(DepthQuad(0, 0, 0, 32, 0xFFFF0000));
  EXPECT_EQ(CountOf(Frame(), kBlack), 64 * 64);
}

}  // namespace
}  // namespace libvint
