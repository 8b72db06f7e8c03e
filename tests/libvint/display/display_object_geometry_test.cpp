#include <gtest/gtest.h>

#include <memory>

#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "platform/gpu/matrix.h"

namespace {

using libvint::CDisplayObject;
using libvint::SPoint;
using libvint::SRect;
using platform::gpu::SFloat4;

SFloat4 Apply(const platform::gpu::SMatrix4& m, float x, float y) {
  return platform::gpu::MulColumn(m, SFloat4{x, y, 0.0f, 1.0f});
}

class CDisplayObjectGeometryTest : public testing::Test {
 protected:
  CDisplayObjectGeometryTest() {
    m_stage->SetSize(1000, 1000);
    m_stage->AddChild(m_parent);
    m_parent->AddChild(m_child);
    m_parent->SetPosition(100, 50);
    m_child->SetSize(40, 20);
  }
  SRect StageBounds(const CDisplayObject& object) {
    SRect bounds;
    object.GetBounds(nullptr, bounds);
    return bounds;
  }

  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(nullptr);
  std::shared_ptr<CDisplayObject> m_parent = std::make_shared<CDisplayObject>();
  std::shared_ptr<CDisplayObject> m_child = std::make_shared<CDisplayObject>();
};

TEST_F(CDisplayObjectGeometryTest, LocalMatrixAppliesPivotScaleRotationThenPosition) {
  m_child->SetPosition(10, 20);
  m_child->SetPivot(20, 10);
  m_child->SetScale(2.0f);
  m_child->SetRotation(90.0f);
  const platform::gpu::SMatrix4& local = m_child->GetLocalMatrix();
  // The pivot lands on the position; one pixel right of it turns to two pixels down.
  const SFloat4 pivot = Apply(local, 20.0f, 10.0f);
  EXPECT_NEAR(pivot.x, 10.0f, 1e-4f);
  EXPECT_NEAR(pivot.y, 20.0f, 1e-4f);
  const SFloat4 right = Apply(local, 21.0f, 10.0f);
  EXPECT_NEAR(right.x, 10.0f, 1e-4f);
  EXPECT_NEAR(right.y, 22.0f, 1e-4f);
}

TEST_F(CDisplayObjectGeometryTest, AnchorShiftsTheObjectByAShareOfItsSize) {
  m_child->SetPosition(10, 10);
  m_child->SetAnchor(0.5f, 1.0f);
  EXPECT_EQ(StageBounds(*m_child), (SRect{90, 40, 130, 60}));
}

TEST_F(CDisplayObjectGeometryTest, BoundsEncloseTheTransformedRectangleInTheTargetSpace) {
  m_child->SetPosition(10, 10);
  m_child->SetRotation(90.0f);
  EXPECT_EQ(StageBounds(*m_child), (SRect{90, 60, 110, 100}));
  SRect inParent;
  m_child->GetBounds(m_parent.get(), inParent);
  EXPECT_EQ(inParent, (SRect{-10, 10, 10, 50}));
  m_parent->SetScaleX(0.0f);
  m_child->GetBounds(m_parent.get(), inParent);
  EXPECT_EQ(inParent, SRect{});
}

TEST_F(CDisplayObjectGeometryTest, GlobalToLocalInvertsTheWholeChain) {
  m_parent->SetScale(2.0f);
  m_child->SetPosition(5, 5);
  EXPECT_EQ(m_child->GlobalToLocal({120, 70}), (SPoint{5, 5}));
  EXPECT_EQ(m_child->GlobalToLocal({111, 61}), (SPoint{0, 0}));
  EXPECT_EQ(m_child->GlobalToLocal({110, 60}), (SPoint{0, 0}));
  EXPECT_EQ(m_child->GlobalToLocal({109, 59}), (SPoint{-1, -1}));
  const SFloat4 corner = Apply(m_child->GetTransformationMatrix(), 40.0f, 20.0f);
  EXPECT_FLOAT_EQ(corner.x, 190.0f);
  EXPECT_FLOAT_EQ(corner.y, 100.0f);
}

TEST_F(CDisplayObjectGeometryTest, HitTestFollowsRotationAndAPointGivenInAnObjectsSpace) {
  m_child->SetTouchable(true);
  m_child->SetRotation(90.0f);
  // Turned about its origin, the child covers x -20..0 and y 0..40 of its parent.
  EXPECT_EQ(CDisplayObject::HitTest(nullptr, {90, 80}, m_stage.get()),
            static_cast<libvint::IDisplayObject*>(m_child.get()));
  EXPECT_EQ(CDisplayObject::HitTest(nullptr, {130, 60}, m_stage.get()), nullptr);
  EXPECT_EQ(CDisplayObject::HitTest(m_parent.get(), {-10, 30}, m_stage.get()),
            static_cast<libvint::IDisplayObject*>(m_child.get()));
  m_child->SetVisible(false);
  EXPECT_EQ(CDisplayObject::HitTest(nullptr, {90, 80}, m_stage.get()), nullptr);
}

TEST_F(CDisplayObjectGeometryTest, ASizeChangeCallsTheSizeHookOnce) {
  class CSizeProbe : public CDisplayObject {
   public:
    void OnSizeChanged() override { ++m_changes; }
    int m_changes = 0;
  };
  auto probe = std::make_shared<CSizeProbe>();
  probe->SetSize(10, 10);
  probe->SetSize(10, 10);
  probe->SetWidth(12);
  probe->SetSizePoint({12, 14});
  probe->SetHeight(14);
  EXPECT_EQ(probe->m_changes, 3);
}

}  // namespace
