#include <gtest/gtest.h>

#include <memory>

#include "libvint/display/quad.h"
#include "tests/libvint/display/render_fixture.h"

namespace libvint {
namespace {

class DisplayObjectStencilTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(32, 16, 32, 16);
  }
};

TEST_F(DisplayObjectStencilTest, ChildrenShowOnlyInsideTheirParentsOwnDrawing) {
  // A red 8 x 8 frame whose green child reaches out to the right.
  std::shared_ptr<CQuad> frame = ColouredQuad(4, 4, 8, 8, 0xFFFF0000);
  frame->AddChild(ColouredQuad(4, 0, 16, 8, 0xFF00FF00));
  frame->SetStencilRef(1);
  m_stage->AddChild(frame);
  // Drawn after the frame, outside any stencil: shows wherever it lies.
  m_stage->AddChild(ColouredQuad(24, 0, 8, 16, 0xFF0000FF));
  const platform::gpu::SRgbaImage image = Frame();
  EXPECT_TRUE(AreaIs(image, 4, 4, 8, 12, kRed));
  EXPECT_TRUE(AreaIs(image, 8, 4, 12, 12, kGreen));
  EXPECT_TRUE(AreaIs(image, 12, 4, 24, 12, kBlack));
  EXPECT_TRUE(AreaIs(image, 24, 0, 32, 16, kBlue));
}

TEST_F(DisplayObjectStencilTest, OverlappingObjectsWithTheirOwnReferencesKeepTheirOwnAreas) {
  // Two frames side by side whose children each reach into the other's
  // area: each child shows only over its own frame.
  std::shared_ptr<CQuad> left = ColouredQuad(0, 0, 16, 16, 0xFFFF0000);
  left->AddChild(ColouredQuad(8, 4, 16, 8, 0xFF00FF00));
  left->SetStencilRef(1);
  std::shared_ptr<CQuad> right = ColouredQuad(16, 0, 16, 16, 0xFFFF0000);
  right->AddChild(ColouredQuad(-8, 4, 16, 8, 0xFF0000FF));
  right->SetStencilRef(2);
  m_stage->AddChild(left);
  m_stage->AddChild(right);
  const platform::gpu::SRgbaImage image = Frame();
  EXPECT_TRUE(AreaIs(image, 8, 4, 16, 12, kGreen));
  EXPECT_TRUE(AreaIs(image, 16, 4, 24, 12, kBlue));
  EXPECT_TRUE(AreaIs(image, 0, 0, 8, 16, kRed));
  EXPECT_TRUE(AreaIs(image, 24, 0, 32, 16, kRed));
}

TEST_F(DisplayObjectStencilTest, ReferencesOutsideTheStencilRangeUseNone) {
  for (const int32_t reference : {0, -1, 256}) {
    m_stage->RemoveChildren();
    std::shared_ptr<CQuad> frame = ColouredQuad(4, 4, 8, 8, 0xFFFF0000);
    frame->AddChild(ColouredQuad(4, 0, 16, 8, 0xFF00FF00));
    frame->SetStencilRef(reference);
    m_stage->AddChild(frame);
    EXPECT_TRUE(AreaIs(Frame(), 8, 4, 24, 12, kGreen)) << reference;
  }
}

}  // namespace
}  // namespace libvint
