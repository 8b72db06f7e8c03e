#pragma once

#include <cstdint>

namespace tndpokerlib {

// How bet controls, buy-in popups and settings pages drive a bet slider:
// a whole amount within a range, moved in steps. Called on the render thread
// or between the stage's lock and unlock; a change is announced by
// "event_slider_change" (data: the address of the new int64 amount).
class ITndBetSlider {
 public:
  virtual ~ITndBetSlider() = default;

  // False (announcing the unchanged value) when nothing changes; true
  // otherwise, also when a minimum above the maximum or a step not above 0
  // leaves the old range.
  virtual bool SetRange(int64_t minimum, int64_t maximum, int64_t step) = 0;
  virtual int64_t GetValue() const = 0;
  virtual int64_t GetMin() const = 0;
  virtual int64_t GetMax() const = 0;
  // Clamps to the range; false when the value stays.
  virtual bool SetValue(int64_t value) = 0;
  virtual void SetToMax() = 0;
  virtual void SetToMin() = 0;
  // Moves by n steps, snapping a value off the step grid first.
  virtual void StepBy(int32_t steps) = 0;

  void Step(int32_t steps) { StepBy(steps); }
  int64_t GetMinimum() const { return GetMin(); }
  int64_t GetMaximum() const { return GetMax(); }
  void SetToMinimum() { SetToMin(); }
  void SetToMaximum() { SetToMax(); }
};

}  // namespace tndpokerlib
