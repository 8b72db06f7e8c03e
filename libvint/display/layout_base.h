#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/size.h"
#include "libvint/display/ilayout.h"
#include "libvint/display/quad.h"

namespace libvint {

// The base of every container that measures and places its children: the
// measure-spec rules for a child, measuring children with their margins,
// placing a child by its layout gravity, and an optional background and
// hover colour. Its measure and layout steps run inside the stage's layout
// pass, with the stage locked.
//   child->Measure(CLayoutBase::GetChildMeasureSpec(widthSpec, padding,
//                  params.m_layoutWidth, params.m_widthFraction, viewport), ...);
class CLayoutBase : public CQuad, public ILayout {
 public:
  // The display-object keys, then "layout_background" (a colour),
  // "hoveredLayout" (bool) and "colorHover" (a colour).
  void LoadDefinition(const CTndVariant& record) override;
  bool HasBackground() const { return m_hasBackground; }
  uint32_t GetBackgroundColor() const { return m_backgroundColor; }
  bool IsHoveredLayout() const { return m_hoveredLayout; }
  uint32_t GetHoverColor() const { return m_hoverColor; }

  // With hovering on, while enabled, touchable and visible, the layout and
  // each child take the hover colour on enter and get their own colours
  // back on leave, under the stage lock; then the display object's handler.
  bool OnMouseEnter(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  // Fills the layout's rectangle with the hover colour while hovered, else
  // with the background colour when it has one; nothing otherwise.
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;

  // The measure spec for a child of layout size childSize (pixels, or a code of
  // layout_params.h with its fraction) under parentSpec, less padding.
  static int32_t GetChildMeasureSpec(int32_t parentSpec, int32_t padding, int32_t childSize, float childFraction,
                                     const SSize& viewport);
  // Resolves the child's percentage margins against the measure specs' sizes and its
  // viewport margins against the viewport, writes them into its params, and
  // measures it with its margins, this layout's padding and the used space.
  virtual void MeasureChildWithMargins(CDisplayObject& child, int32_t widthSpec, int32_t widthUsed, int32_t heightSpec,
                                       int32_t heightUsed);
  // Measures the child with its layout size and this layout's padding.
  virtual void MeasureChild(CDisplayObject& child, int32_t widthSpec, int32_t heightSpec);
  // MeasureChild for every visible child.
  void MeasureChildren(int32_t widthSpec, int32_t heightSpec);
  // Places a child of its measured size in the box by its layout gravity
  // (GRAVITY_NONE: top left) and margins; a right gravity places it left
  // when forceLeft is set; a layout pivot fraction sets the child's pivot
  // and moves it by the same amount. Then lays it out there.
  static void LayoutChildByGravity(CDisplayObject& child, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   bool forceLeft);

 private:
  bool IsHoverActive() const;

  bool m_hasBackground = false;
  uint32_t m_backgroundColor = 0;
  bool m_hoveredLayout = false;
  uint32_t m_hoverColor = 0;
  bool m_hovering = false;
  uint32_t m_colorBeforeHover = 0;
  std::vector<std::pair<std::weak_ptr<CDisplayObject>, uint32_t>> m_childColorsBeforeHover;
};

}  // namespace libvint
