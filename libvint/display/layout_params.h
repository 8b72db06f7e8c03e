#pragma once

#include <cstdint>

namespace libvint {

// Layout width and height codes below 0; 0 or more is a size in pixels.
constexpr int32_t kLayoutMatchParent = -1;
constexpr int32_t kLayoutWrapContent = -2;
constexpr int32_t kLayoutPercentOfParent = -3;
constexpr int32_t kLayoutPercentOfViewportWidth = -4;
constexpr int32_t kLayoutPercentOfViewportHeight = -5;

// Units of a margin.
constexpr int32_t kMarginUnitPixels = 0;
constexpr int32_t kMarginUnitViewportWidth = 1;
constexpr int32_t kMarginUnitViewportHeight = 2;
constexpr int32_t kMarginUnitPercentOfParent = 3;

// What a child asks of the layout that places it: its layout size, margins,
// weight, gravity and pivot. Owned by the child (CDisplayObject::
// GetLayoutParams); layouts and application code read and write the fields
// directly, and a writer that changes a value sets m_changed so that the next
// layout pass applies it. A margin has a unit, its raw value (pixels, or a
// fraction of the viewport or parent for the other units) and the pixels it
// comes to, which the measuring layout writes back.
class CLayoutParams {
 public:
  virtual ~CLayoutParams() = default;

  // True when any layout field differs; floats compare as numbers, so a NaN
  // never equals. The changed mark takes no part.
  virtual bool IsDifferent(const CLayoutParams& other) const;
  // Copies every layout field; the changed mark stays as it was.
  virtual void CopyFrom(const CLayoutParams& other);

  bool operator!=(const CLayoutParams& other) const { return IsDifferent(other); }
  bool operator==(const CLayoutParams& other) const { return !IsDifferent(other); }

  // Whether any margin is in viewport units, which follow the viewport size.
  bool HasViewportMargins() const;
  // Turns margins given as a percentage of the parent into pixels of the
  // parent's width (left, right) and height (top, bottom).
  void ResolveParentMargins(int32_t parentWidth, int32_t parentHeight);
  // Turns margins in viewport units into pixels of the viewport.
  void ResolveViewportMargins(int32_t viewportWidth, int32_t viewportHeight);
  // With the relative position on, moves (x, y) to it inside the box
  // (left, top, right, bottom), truncated toward zero.
  void ApplyRelativePosition(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t& x, int32_t& y) const;
  // Sets the four margins in pixels: units, values and resolved pixels.
  void SetPixelMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);

  int32_t m_layoutWidth = 0;
  int32_t m_layoutHeight = 0;
  // The percentage of a -3, -4 or -5 size, divided by 100.
  float m_widthFraction = 0.0f;
  float m_heightFraction = 0.0f;
  int32_t m_leftMarginUnit = kMarginUnitPixels;
  int32_t m_topMarginUnit = kMarginUnitPixels;
  int32_t m_rightMarginUnit = kMarginUnitPixels;
  int32_t m_bottomMarginUnit = kMarginUnitPixels;
  int32_t m_leftMargin = 0;
  int32_t m_topMargin = 0;
  int32_t m_rightMargin = 0;
  int32_t m_bottomMargin = 0;
  float m_leftMarginValue = 0.0f;
  float m_topMarginValue = 0.0f;
  float m_rightMarginValue = 0.0f;
  float m_bottomMarginValue = 0.0f;
  // Set while margins in viewport units still wait for a viewport size.
  bool m_viewportMarginsPending = false;
  float m_weight = 0.0f;
  // GRAVITY_NONE places the child top left.
  int32_t m_gravity = -1;
  bool m_ignoreMeasure = false;
  // Fractions of the child's measured size ("layout_pivot" percentages / 100).
  float m_pivotX = 0.0f;
  float m_pivotY = 0.0f;
  // While m_relativePosition is on, the child's top left sits at these
  // fractions of the parent's inner width and height, in place of what its
  // gravity and margins would give; code that moves a child over its parent
  // (a slider's thumb, an intro picture) writes them.
  float m_relativeX = 0.0f;
  float m_relativeY = 0.0f;
  bool m_relativePosition = false;
  // Also the layout-requested mark of the params: one flag serves both.
  bool m_changed = false;
};

}  // namespace libvint
