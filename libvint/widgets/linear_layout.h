#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/display/layout_base.h"
#include "libvint/widgets/ilinear_layout.h"

namespace libvint {

// Lines its children up in one row (the default) or one column. Children
// keep their own size along the line unless they carry a layout weight; the
// weighted ones share the space left over (which may be negative) in
// proportion to their weights. Across the line each child is placed by its
// own layout gravity, or by the layout's gravity without one. Made by
// definition files as "linearlayout", or in code:
//   auto column = CLinearLayout::Create(); column->SetOrientation(CLinearLayout::kVertical);
// Its passes run inside the stage's layout pass with the stage locked.
class CLinearLayout : public CLayoutBase, public ILinearLayout {
 public:
  static constexpr int32_t kHorizontal = 0;
  static constexpr int32_t kVertical = 1;

  static std::shared_ptr<CLinearLayout> Create();
  // The creator of "linearlayout".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CLinearLayout();

  // The layout keys after the base ones: "orientation", "gravity",
  // "weightSum", "baselineAligned", "baselineAlignedChildIndex",
  // "measureWithLargestChild"; then a layout request.
  void LoadDefinition(const CTndVariant& record) override;
  void* QueryKind(int32_t kind) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  int32_t GetOrientation() const override { return m_orientation; }
  void SetOrientation(int32_t orientation) override;
  void SetGravity(int32_t gravity) override;
  float GetWeightSum() const override { return m_weightSum; }
  void SetWeightSum(float weightSum) override;

  // The children's main-axis length plus the main-axis padding, as the last
  // measure pass found it.
  int32_t GetTotalLength() const { return m_totalLength; }
  bool IsBaselineAligned() const { return m_baselineAligned; }
  int32_t GetBaselineAlignedChildIndex() const { return m_baselineAlignedChildIndex; }
  bool IsMeasureWithLargestChild() const { return m_useLargestChild; }

 protected:
  virtual void MeasureHorizontal(int32_t widthSpec, int32_t heightSpec);
  virtual void MeasureVertical(int32_t widthSpec, int32_t heightSpec);
  virtual void LayoutHorizontal(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual void LayoutVertical(int32_t left, int32_t top, int32_t right, int32_t bottom);

 private:
  CDisplayObject* VisibleChildAt(int32_t index) const;
  void ResetBaselines();
  void NoteBaseline(CDisplayObject& child, int32_t crossExtent);
  int32_t LargestBaselineExtent() const;
  void ForceUniformWidth(int32_t count, int32_t heightSpec);
  void ForceUniformHeight(int32_t count, int32_t widthSpec);

  int32_t m_orientation = kHorizontal;
  int32_t m_totalLength = 0;
  float m_weightSum = -1.0f;
  bool m_baselineAligned = false;
  int32_t m_baselineAlignedChildIndex = -1;
  bool m_useLargestChild = false;
  // Per vertical gravity class ((gravity >> 5) & 3: centre, top, bottom,
  // fill) the largest baseline and the largest extent below it.
  std::array<int32_t, 4> m_maxAscent = {-1, -1, -1, -1};
  std::array<int32_t, 4> m_maxDescent = {-1, -1, -1, -1};
};

}  // namespace libvint
