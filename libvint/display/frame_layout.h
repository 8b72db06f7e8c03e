#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/variant.h"
#include "libvint/display/iframe_layout.h"
#include "libvint/display/layout_base.h"

namespace libvint {

// The simplest container: every child sits in the same padded box, placed
// by its own layout gravity, margins and layout pivot, and the frame is as
// large as its largest child within its minimum and maximum size. Made from
// definition records of type "framelayout"; the base of the scroll layout,
// the page switch, the scroll bar and the frame animations, which call its
// measure and layout steps from their own. A new frame has no maximum size
// (-1, -1) until a definition gives "size_max".
//   std::shared_ptr<CFrameLayout> frame = CFrameLayout::Create();
class CFrameLayout : public CLayoutBase, public IFrameLayout {
 public:
  CFrameLayout();

  // A new frame, object and reference count in one allocation; empty when
  // the allocation fails.
  static std::shared_ptr<CFrameLayout> Create();
  // The creator of "framelayout": Create, then LoadDefinition for a map.
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // The layout keys, then "measureAllChildren" (only a bool counts).
  // Nothing for a record that is not a map.
  void LoadDefinition(const CTndVariant& record) override;
  // 10 gives the IFrameLayout interface, 1 and 2 the object itself.
  void* QueryKind(int32_t kind) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  // Places the children, clears the layout flags and invalidates.
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Places the children in the padded box of the frame's new rectangle
  // (given in its parent's space), in the frame's own coordinates.
  void LayoutChildren(int32_t left, int32_t top, int32_t right, int32_t bottom);

  bool IsMeasureAllChildren() const { return m_measureAllChildren; }
  void SetMeasureAllChildren(bool measureAll) { m_measureAllChildren = measureAll; }

 private:
  bool TakesPart(const CDisplayObject* child) const;
  void MeasureIgnoringChildren(int32_t widthSpec, int32_t heightSpec);
  void RemeasureParentSized(int32_t widthSpec, int32_t heightSpec, int32_t desiredWidth, int32_t desiredHeight);
  int32_t MatchParentSpec(int32_t measuredSize, int32_t paddingAndMargins) const;
  CDisplayObject* ChildObject(int32_t index) const;

  // When true, hidden children are measured and laid out like visible ones.
  bool m_measureAllChildren = false;
  // Scratch lists of one measure pass; the frame owns the children.
  std::vector<CDisplayObject*> m_parentSizedChildren;
  std::vector<CDisplayObject*> m_ignoreMeasureChildren;
};

}  // namespace libvint
