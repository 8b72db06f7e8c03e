#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"
#include "libvint/display/layout_base.h"
#include "tndpokerlib/controls/ibet_slider.h"

namespace libvint {
class IAnimateable;
}

namespace tndpokerlib {

// A horizontal slider choosing a whole amount: a track, a thumb and a
// decrease and an increase button, made from the definition's sub-records
// and measured, placed and drawn by the slider itself (they are not its
// children). Dragging the thumb snaps to the step, touching the track steps
// by two, holding a button repeats through the window's juggler. Each change
// is announced by "event_slider_change". Made by definitions as "slider";
// handlers and repeats run on the stage's render thread, other callers hold
// the stage lock. Amounts are computed in double so that large stacks stay
// exact.
class CSlider : public libvint::CLayoutBase, public ITndBetSlider {
 public:
  CSlider();
  ~CSlider() override;

  static std::shared_ptr<libvint::CDisplayObject> Create(const CTndVariant& record);

  // The layout keys, then "track", "thumb", "button_increase",
  // "button_decrease", the colours, the repeat times, "button_inflate_ratio",
  // "setValueByThumbClickArea" and "useExtendedTouchArea".
  void LoadDefinition(const CTndVariant& record) override;

  bool SetRange(int64_t minimum, int64_t maximum, int64_t step) override;
  int64_t GetValue() const override { return m_value; }
  int64_t GetMin() const override { return m_minimum; }
  int64_t GetMax() const override { return m_maximum; }
  bool SetValue(int64_t value) override;
  void SetToMax() override { SetValue(m_maximum); }
  void SetToMin() override { SetValue(m_minimum); }
  void StepBy(int32_t steps) override;
  int64_t GetStep() const { return m_step; }

  virtual void StepUp() { StepBy(1); }
  virtual void StepDown() { StepBy(-1); }
  // The thumb's left edge in slider coordinates for the value.
  virtual int32_t UpdateThumbPosition();
  // The part's rectangle in slider coordinates, shrunk to an image's active area.
  virtual void GetPartBounds(const libvint::CDisplayObject& part, libvint::SRect& bounds) const;
  // The same for a holder of horizontal and vertical scale.
  static void PartBounds(const libvint::CDisplayObject& part, float scaleX, float scaleY, libvint::SRect& bounds);
  virtual void OnRepeatDelayElapsed();
  virtual void OnRepeatTick();
  virtual void StopRepeat();
  virtual void StartRepeat(bool& held, int64_t delta);
  virtual void PlayClickSound();

  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnMouseEnter(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  // True while the thumb is dragged or a button held, in any direction.
  bool CanScroll(int32_t direction) const override;
  void SetStage(libvint::CStage* stage) override;

  int32_t GetThumbX() const { return m_thumbX; }
  bool IsDragging() const { return m_dragging; }
  bool IsRepeating() const { return m_pendingRepeat != nullptr; }
  libvint::CDisplayObject* GetTrack() const { return m_track.get(); }
  libvint::CDisplayObject* GetThumb() const { return m_thumb.get(); }
  libvint::CDisplayObject* GetDecreaseButton() const { return m_decrease.get(); }
  libvint::CDisplayObject* GetIncreaseButton() const { return m_increase.get(); }

 private:
  libvint::SPoint ToSliderPoint(const CTndVariant& record) const;
  libvint::SRect PressArea(const libvint::CDisplayObject& part) const;
  libvint::SRect HoldArea(const libvint::CDisplayObject& part) const;
  void LayOutSelf();
  void HoverButtons(const libvint::SPoint& point, const CTndVariant& record);
  bool ScheduleRepeat(int64_t delayMs, void (CSlider::*step)());
  void Announce();
  int32_t ThumbWidth() const;

  int64_t m_value = 0;
  int64_t m_minimum = 0;
  int64_t m_maximum = 0;
  int64_t m_step = 4;
  bool m_extendedTouchArea = false;
  uint32_t m_backgroundColor = 0;
  uint32_t m_fillColor = 0;
  uint32_t m_thumbOverColor = 0;
  uint32_t m_thumbColor = 0;
  int32_t m_thumbX = 0;
  std::shared_ptr<libvint::CDisplayObject> m_track;
  std::shared_ptr<libvint::CDisplayObject> m_thumb;
  std::shared_ptr<libvint::CDisplayObject> m_decrease;
  std::shared_ptr<libvint::CDisplayObject> m_increase;
  int32_t m_grabOffset = 0;
  bool m_setValueByTrackTouch = false;
  bool m_dragging = false;
  bool m_decreaseHeld = false;
  bool m_increaseHeld = false;
  int64_t m_repeatStartDelayMs = 2000;
  int64_t m_repeatTimeMs = 1000;
  float m_buttonInflateRatio = 1.0f;
  std::shared_ptr<libvint::IAnimateable> m_pendingRepeat;
};

}  // namespace tndpokerlib
