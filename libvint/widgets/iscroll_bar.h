#pragma once

#include <cstdint>

namespace libvint {

// The integer model of a scroll bar (kind 14 of CDisplayObject::QueryKind):
// the range from min to max, the position in it, the page (the visible
// share and the amount of one track click) and the line step. Scrolling
// widgets set max, page and position as their content moves, and listen to
// "scrollbar.pos_changed" for the user's moves. Call it with the stage locked.
class IScrollBar {
 public:
  virtual ~IScrollBar() = default;

  // 0 horizontal, 1 vertical.
  virtual int32_t GetOrientation() const = 0;
  virtual void SetOrientation(int32_t orientation) = 0;
  virtual int32_t GetMin() const = 0;
  virtual void SetMin(int32_t min) = 0;
  virtual int32_t GetMax() const = 0;
  virtual void SetMax(int32_t max) = 0;
  virtual int32_t GetPosition() const = 0;
  // Clamped into [min, max] (max wins when max < min); raises no event.
  virtual void SetPosition(int32_t position) = 0;
  virtual int32_t GetStep() const = 0;
  virtual void SetStep(int32_t step) = 0;
  virtual int32_t GetPage() const = 0;
  virtual void SetPage(int32_t page) = 0;
};

}  // namespace libvint
