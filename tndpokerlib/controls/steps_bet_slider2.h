#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"
#include "libvint/display/layout_base.h"
#include "tndpokerlib/controls/ibet_slider.h"
#include "tndpokerlib/controls/isteps_bet_slider.h"

namespace libvint {
class IAnimateable;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

// The bet slider of the table's bet controls: a back, a fill, a thumb, a
// decrease and an increase button and five step labels (minimum, three
// presets, maximum) spaced evenly along the track, the amount following the
// thumb piecewise linearly between them. Dragging previews amounts and
// commits on release; tapping a label sets its amount; a held button steps
// and repeats. Vertical unless "orientation" is "horizontal". The parts are
// measured, placed and drawn by the slider, not its children. Made by
// definitions as "stepsbetslider2"; handlers and repeats run on the stage's
// render thread, other callers hold the stage lock.
class CStepsBetSlider2 : public libvint::CLayoutBase, public ITndBetSlider, public ITndStepsBetSlider {
 public:
  static constexpr int32_t kStepCount = 5;
  // Moves along the axis up to this many pixels keep a touch a tap.
  static constexpr int32_t kSlop = 8;

  CStepsBetSlider2();
  ~CStepsBetSlider2() override;

  static std::shared_ptr<libvint::CDisplayObject> Create(const CTndVariant& record);

  void LoadDefinition(const CTndVariant& record) override;

  bool SetRange(int64_t minimum, int64_t maximum, int64_t step) override;
  // The previewed amount while a touch is active.
  int64_t GetValue() const override { return m_touchActive ? m_previewValue : m_value; }
  int64_t GetMin() const override { return m_minimum; }
  int64_t GetMax() const override { return m_maximum; }
  bool SetValue(int64_t value) override;
  void SetToMax() override { SetValue(m_maximum); }
  void SetToMin() override { SetValue(m_minimum); }
  // The buttons step; this does nothing.
  void StepBy(int32_t /*steps*/) override {}

  bool SetStepValue(uint32_t index, int64_t amount, const TTndString<char>& name) override;

  virtual void GetThumbBounds(libvint::SRect& bounds) const;
  virtual void PlaceThumbX(int32_t x);
  virtual void PlaceThumbY(int32_t y);
  virtual bool SetPreviewValue(int64_t value);
  virtual void ArrangeSteps(int64_t value, bool moveThumb);
  virtual void SetStepText(int32_t index, const TTndString<char>& text, bool languageId);
  virtual void SetStepStyle(int32_t index, uint32_t color, const TTndString<char>& font);
  virtual int32_t GetTrackLength() const;
  virtual bool SetValueFromX(int32_t x);
  virtual bool SetValueFromY(int32_t y);
  virtual void CreateStepLabel(int32_t index, const CTndVariant& definition);

  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  void SetStage(libvint::CStage* stage) override;

  bool IsVertical() const { return m_vertical; }
  int64_t GetStepAmount(int32_t index) const { return m_stepValues[static_cast<size_t>(index)]; }
  libvint::CDisplayObject* GetLabel(int32_t index) const;
  libvint::CDisplayObject* GetThumb() const { return m_thumb.get(); }
  libvint::CDisplayObject* GetFill() const { return m_fill.get(); }
  bool IsRepeating() const { return m_pendingRepeat != nullptr; }

 private:
  int32_t LabelCount() const { return static_cast<int32_t>(m_labels.size()); }
  libvint::SPoint ToSliderPoint(const CTndVariant& record) const;
  int32_t Along(const libvint::SPoint& point) const { return m_vertical ? point.y : point.x; }
  int32_t Centre(const libvint::CDisplayObject& object) const;
  int32_t HalfThumb() const;
  bool IsShownPreset(int32_t index) const;
  bool LabelContains(int32_t index, const libvint::SPoint& point) const;
  void PlaceLabel(int32_t index, int32_t centre, int32_t thumbHeight);
  void PlaceThumb(int32_t along);
  // Gives the labels of the steps equal to the value the selected look (only
  // the last when the range is one value), the others the normal one; an end
  // label is shown while selected.
  void StyleStepLabels();
  bool SetValueFrom(int32_t along);
  libvint::SRect HoldArea(const libvint::CDisplayObject& part) const;
  void LayOutSelf();
  void Announce(int64_t* amount);
  void StartRepeat(bool& held, int64_t delta);
  void OnRepeatDelayElapsed();
  void OnRepeatTick();
  void StopRepeat() { m_pendingRepeat.reset(); }
  void ScheduleRepeat(int64_t delayMs, void (CStepsBetSlider2::*step)());
  void PlayClickSound();
  std::shared_ptr<libvint::CDisplayObject> MakePart(const CTndVariant& record) const;

  int64_t m_value = 0;
  int64_t m_previewValue = 0;
  int64_t m_minimum = 0;
  int64_t m_maximum = 0;
  int64_t m_step = 4;
  TTndString<char> m_stepTextPrefix = "table.buttons.quickBet.";
  bool m_vertical = true;
  bool m_touchActive = false;
  int32_t m_dragOffset = 0;
  bool m_withinSlop = false;
  bool m_dragged = false;
  int32_t m_touchStart = 0;
  libvint::SPoint m_touchBegin;
  float m_buttonInflateRatio = 1.0f;
  bool m_decreaseHeld = false;
  bool m_increaseHeld = false;
  std::shared_ptr<libvint::IAnimateable> m_pendingRepeat;
  int64_t m_repeatStartDelayMs = 2000;
  int64_t m_repeatTimeMs = 1000;
  std::shared_ptr<libvint::CDisplayObject> m_back;
  std::shared_ptr<libvint::CDisplayObject> m_thumb;
  std::shared_ptr<libvint::CDisplayObject> m_fill;
  std::shared_ptr<libvint::CDisplayObject> m_increase;
  std::shared_ptr<libvint::CDisplayObject> m_decrease;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> m_labels;
  std::vector<libvint::ITextField*> m_textFields;
  std::vector<std::vector<std::shared_ptr<libvint::CDisplayObject>>> m_colorTargets;
  std::array<int64_t, kStepCount> m_stepValues{};
  int32_t m_trackLength = 0;
  uint32_t m_normalTextColor = 0xADADAD;
  uint32_t m_selectedTextColor = 0xFFFFFF;
  TTndString<char> m_normalTextFont;
  TTndString<char> m_selectedTextFont;
  TTndString<char> m_minStepText;
  TTndString<char> m_maxStepText;
  int32_t m_lastWidthSpec = 0;
  int32_t m_lastHeightSpec = 0;
};

}  // namespace tndpokerlib
