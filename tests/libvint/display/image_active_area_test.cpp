#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libvint/display/gravity.h"
#include "libvint/display/image.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/quad.h"
#include "tests/libvint/display/render_fixture.h"

namespace libvint {
namespace {

class ImageActiveAreaTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(8, 8, 8, 8);
    m_image = std::make_shared<CImage>();
    m_image->SetTexture(Texture(std::vector<uint8_t>(20 * 10 * 4, 255), 20, 10));
  }

  void LayOut(int32_t width, int32_t height) {
    m_image->Measure(MeasureSpec::MakeMeasureSpec(width, MeasureSpec::EXACTLY),
                     MeasureSpec::MakeMeasureSpec(height, MeasureSpec::EXACTLY));
    m_image->Layout(0, 0, width, height);
  }

  static std::shared_ptr<CQuad> Child(int32_t width, int32_t height, int32_t gravity) {
    std::shared_ptr<CQuad> child = CQuad::Create();
    CLayoutParams& params = *child->GetLayoutParams();
    params.m_layoutWidth = width;
    params.m_layoutHeight = height;
    params.m_gravity = gravity;
    return child;
  }

  std::shared_ptr<CImage> m_image;
};

TEST_F(ImageActiveAreaTest, TheAreaIsCarriedFromTexturePixelsOntoTheObjectsSize) {
  // The texture is 20 x 10.
  const struct {
    SRect area;
    int32_t width;
    int32_t height;
    SRect expected;
  } cases[] = {
      {{2, 1, 18, 9}, 40, 20, {4, 2, 36, 18}},
      // One and a half pixels per texel: 1.5 rounds up to 2.
      {{2, 1, 18, 9}, 30, 15, {3, 2, 27, 13}},
      {{0, 0, 20, 10}, 40, 20, {0, 0, 40, 20}},
      // Empty only when both pairs are equal.
      {{5, 5, 5, 5}, 40, 20, {0, 0, 40, 20}},
      {{5, 2, 5, 8}, 40, 20, {10, 4, 10, 16}},
  };
  for (const auto& c : cases) {
    m_image->SetActiveArea(c.area);
    m_image->SetSize(c.width, c.height);
    EXPECT_EQ(m_image->GetActiveAreaBounds(), c.expected);
  }
  EXPECT_TRUE(m_image->HasActiveArea());
  m_image->SetActiveArea({5, 5, 5, 5});
  EXPECT_FALSE(m_image->HasActiveArea());

  // Without a texture the area has nothing to refer to.
  m_image->SetActiveArea({2, 1, 18, 9});
  m_image->SetSize(40, 20);
  m_image->ClearTexture();
  EXPECT_EQ(m_image->GetActiveAreaBounds(), (SRect{0, 0, 40, 20}));
}

TEST_F(ImageActiveAreaTest, ChildrenArePlacedByGravityInsideTheActiveAreaLessThePadding) {
  std::shared_ptr<CQuad> centred = Child(8, 4, kGravityCenter);
  std::shared_ptr<CQuad> corner = Child(6, 6, GRAVITY_NONE);
  std::shared_ptr<CQuad> bottomRight = Child(-1, 2, kGravityRight | kGravityBottom);
  m_image->AddChild(centred);
  m_image->AddChild(corner);
  m_image->AddChild(bottomRight);
  m_image->SetActiveArea({2, 1, 18, 9});
  m_image->SetPadding(2, 2, 2, 2);
  LayOut(40, 20);
  // Active area (4, 2, 36, 18), less the padding: (6, 4, 34, 16).
  EXPECT_EQ(centred->GetPosition().x, 16);
  EXPECT_EQ(centred->GetPosition().y, 8);
  EXPECT_EQ(corner->GetPosition().x, 6);
  EXPECT_EQ(corner->GetPosition().y, 4);
  EXPECT_EQ(bottomRight->GetWidth(), 28);
  EXPECT_EQ(bottomRight->GetPosition().x, 6);
  EXPECT_EQ(bottomRight->GetPosition().y, 14);

  // Without an active area the whole rectangle less the padding holds them.
  m_image->SetActiveArea({0, 0, 0, 0});
  LayOut(40, 20);
  EXPECT_EQ(centred->GetPosition().x, 16);
  EXPECT_EQ(centred->GetPosition().y, 8);
  EXPECT_EQ(corner->GetPosition().x, 2);
  EXPECT_EQ(corner->GetPosition().y, 2);
  EXPECT_EQ(bottomRight->GetWidth(), 36);
  EXPECT_EQ(bottomRight->GetPosition().y, 16);
}

}  // namespace
}  // namespace libvint
