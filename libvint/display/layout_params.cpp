#include "libvint/display/layout_params.h"

#include <utility>

#include "libvint/display/internal/layout_math.h"

namespace libvint {

namespace {

void ResolveMargin(int32_t unit, float value, int32_t& pixels, int32_t wantedUnit, int32_t length) {
  if (unit == wantedUnit) pixels = display_internal::ShareOf(length, value);
}

}  // namespace

bool CLayoutParams::IsDifferent(const CLayoutParams& other) const {
  // Written with == so that a NaN on either side counts as a difference.
  const bool same =
      m_layoutWidth == other.m_layoutWidth && m_layoutHeight == other.m_layoutHeight &&
      m_widthFraction == other.m_widthFraction && m_heightFraction == other.m_heightFraction &&
      m_leftMarginUnit == other.m_leftMarginUnit && m_topMarginUnit == other.m_topMarginUnit &&
      m_rightMarginUnit == other.m_rightMarginUnit && m_bottomMarginUnit == other.m_bottomMarginUnit &&
      m_leftMargin == other.m_leftMargin && m_topMargin == other.m_topMargin && m_rightMargin == other.m_rightMargin &&
      m_bottomMargin == other.m_bottomMargin && m_leftMarginValue == other.m_leftMarginValue &&
      m_topMarginValue == other.m_topMarginValue && m_rightMarginValue == other.m_rightMarginValue &&
      m_bottomMarginValue == other.m_bottomMarginValue && m_viewportMarginsPending == other.m_viewportMarginsPending &&
      m_weight == other.m_weight && m_gravity == other.m_gravity && m_ignoreMeasure == other.m_ignoreMeasure &&
      m_pivotX == other.m_pivotX && m_pivotY == other.m_pivotY && m_relativeX == other.m_relativeX &&
      m_relativeY == other.m_relativeY && m_relativePosition == other.m_relativePosition;
  return !same;
}

void CLayoutParams::CopyFrom(const CLayoutParams& other) {
  const bool changed = m_changed;
  *this = other;
  m_changed = changed;
}

bool CLayoutParams::HasViewportMargins() const {
  for (int32_t unit : {m_leftMarginUnit, m_topMarginUnit, m_rightMarginUnit, m_bottomMarginUnit}) {
    if (unit == kMarginUnitViewportWidth || unit == kMarginUnitViewportHeight) return true;
  }
  return false;
}

void CLayoutParams::ApplyRelativePosition(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t& x,
                                          int32_t& y) const {
  if (!m_relativePosition) return;
  x = left + display_internal::TruncatedProduct(right - left, m_relativeX);
  y = top + display_internal::TruncatedProduct(bottom - top, m_relativeY);
}

void CLayoutParams::SetPixelMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_leftMarginUnit = m_topMarginUnit = m_rightMarginUnit = m_bottomMarginUnit = kMarginUnitPixels;
  m_leftMargin = left;
  m_topMargin = top;
  m_rightMargin = right;
  m_bottomMargin = bottom;
  m_leftMarginValue = static_cast<float>(left);
  m_topMarginValue = static_cast<float>(top);
  m_rightMarginValue = static_cast<float>(right);
  m_bottomMarginValue = static_cast<float>(bottom);
}

void CLayoutParams::ResolveParentMargins(int32_t parentWidth, int32_t parentHeight) {
  constexpr int32_t kUnit = kMarginUnitPercentOfParent;
  ResolveMargin(m_leftMarginUnit, m_leftMarginValue, m_leftMargin, kUnit, parentWidth);
  ResolveMargin(m_rightMarginUnit, m_rightMarginValue, m_rightMargin, kUnit, parentWidth);
  ResolveMargin(m_topMarginUnit, m_topMarginValue, m_topMargin, kUnit, parentHeight);
  ResolveMargin(m_bottomMarginUnit, m_bottomMarginValue, m_bottomMargin, kUnit, parentHeight);
}

void CLayoutParams::ResolveViewportMargins(int32_t viewportWidth, int32_t viewportHeight) {
  for (const auto& [unit, length] :
       {std::pair{kMarginUnitViewportWidth, viewportWidth}, std::pair{kMarginUnitViewportHeight, viewportHeight}}) {
    ResolveMargin(m_leftMarginUnit, m_leftMarginValue, m_leftMargin, unit, length);
    ResolveMargin(m_rightMarginUnit, m_rightMarginValue, m_rightMargin, unit, length);
    ResolveMargin(m_topMarginUnit, m_topMarginValue, m_topMargin, unit, length);
    ResolveMargin(m_bottomMarginUnit, m_bottomMarginValue, m_bottomMargin, unit, length);
  }
  if (viewportWidth > 0 || viewportHeight > 0) m_viewportMarginsPending = false;
}

}  // namespace libvint
