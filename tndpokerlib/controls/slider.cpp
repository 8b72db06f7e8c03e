#include "tndpokerlib/controls/slider.h"

#include <cmath>
#include <limits>

#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/iimage.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "tndpokerlib/controls/internal/delayed_member_call.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using libvint::MeasureSpec;
using libvint::SPoint;
using libvint::SRect;

int32_t ToInt(double value) { return TndClampToInteger<int32_t>(value); }

// Saturating, so that a huge step count or step cannot wrap the amount.
int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatedMultiply(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t Clamp(int64_t value, int64_t minimum, int64_t maximum) {
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

bool Contains(const SRect& rect, const SPoint& point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

int32_t Nearest(double value) { return ToInt(std::floor(value + 0.5)); }

std::shared_ptr<CDisplayObject> MakePart(const CTndVariant& record) {
  if (record.GetType() != CTndVariant::TYPE_MAP || record.Count() == 0) return nullptr;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
  return creator ? creator->CreateFromDefinition(record) : nullptr;
}

// A part record loads into the existing part, or makes the part.
void LoadPart(const CTndVariant& record, const char* key, std::shared_ptr<CDisplayObject>& part) {
  CTndVariant* value = nullptr;
  if (!record.TryGet(key, &value) || value->GetType() != CTndVariant::TYPE_MAP || value->Count() == 0) return;
  if (part) {
    part->LoadDefinition(*value);
    return;
  }
  part = MakePart(*value);
}

int32_t PartSpec(int32_t spec, int32_t layoutSize) {
  const int32_t mode = layoutSize == libvint::kLayoutMatchParent ? MeasureSpec::EXACTLY : MeasureSpec::AT_MOST;
  return MeasureSpec::MakeMeasureSpec(MeasureSpec::GetSize(spec), mode);
}

void RenderPart(CDisplayObject& part, libvint::CRenderSupport* renderSupport, float alpha) {
  if (renderSupport) {
    renderSupport->PushMatrix();
    renderSupport->PrependMatrix(part.GetLocalMatrix());
  }
  part.Render(renderSupport, alpha);
  if (renderSupport) renderSupport->PopMatrix();
}

}  // namespace

CSlider::CSlider() { SetTouchable(true); }

// The pending repeat goes with its handle.
CSlider::~CSlider() = default;

std::shared_ptr<CDisplayObject> CSlider::Create(const CTndVariant& record) {
  return libvint::TndCreate<CSlider>(&record);
}

void CSlider::LoadDefinition(const CTndVariant& record) {
  CLayoutBase::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  LoadPart(record, "track", m_track);
  LoadPart(record, "thumb", m_thumb);
  LoadPart(record, "button_increase", m_increase);
  LoadPart(record, "button_decrease", m_decrease);
  CTndVariant* value = nullptr;
  if (record.TryGet("background_color", &value)) m_backgroundColor = libvint::TndParseColor(*value);
  if (record.TryGet("fill_color", &value)) m_fillColor = libvint::TndParseColor(*value);
  if (record.TryGet("thumb_color", &value)) {
    m_thumbColor = libvint::TndParseColor(*value);
    if (m_thumb) m_thumb->SetColor(m_thumbColor);
  }
  if (record.TryGet("thumb_overstate_color", &value)) m_thumbOverColor = libvint::TndParseColor(*value);
  if (record.TryGet("button_inflate_ratio", &value)) m_buttonInflateRatio = value->ToFloat();
  if (record.TryGet("button_repeat_start_delay", &value)) m_repeatStartDelayMs = value->ToInt32();
  if (record.TryGet("button_repeat_time", &value)) m_repeatTimeMs = value->ToInt32();
  if (record.TryGet("setValueByThumbClickArea", &value)) m_setValueByTrackTouch = value->ToBool();
  if (record.TryGet("useExtendedTouchArea", &value)) m_extendedTouchArea = value->ToBool();
  if (auto* stage = dynamic_cast<libvint::CStage*>(GetStage())) SetStage(stage);
}

bool CSlider::SetRange(int64_t minimum, int64_t maximum, int64_t step) {
  if (minimum == m_minimum && maximum == m_maximum && step == m_step) {
    Announce();
    return false;
  }
  if (minimum > maximum || step <= 0) return true;
  m_minimum = minimum;
  m_maximum = maximum;
  m_step = step;
  if (!SetValue(m_value)) {
    LayOutSelf();
    Invalidate(true);
  }
  return true;
}

bool CSlider::SetValue(int64_t value) {
  const int64_t clamped = Clamp(value, m_minimum, m_maximum);
  if (clamped == m_value) return false;
  m_value = clamped;
  LayOutSelf();
  Announce();
  Invalidate(true);
  return true;
}

void CSlider::StepBy(int32_t steps) {
  if (steps == 0) return;
  if (steps < 0) {
    const int64_t target = SaturatedAdd(m_value, SaturatedMultiply(steps, m_step));
    SetValue(target - target % m_step);
    return;
  }
  const int64_t remainder = m_value % m_step;
  if (remainder == 0) {
    SetValue(SaturatedAdd(m_value, SaturatedMultiply(steps, m_step)));
    return;
  }
  SetValue(SaturatedAdd(SaturatedAdd(m_value, SaturatedMultiply(int64_t{steps} + 1, m_step)), -remainder));
}

int32_t CSlider::UpdateThumbPosition() {
  double ratio = 0.0;
  if (m_value > 0 && m_value >= m_maximum) {
    ratio = 1.0;
  } else if (m_value > m_minimum) {
    // Only reached with maximum > value > minimum, so the span is above 0.
    ratio = std::min(static_cast<double>(m_value - m_minimum) / static_cast<double>(m_maximum - m_minimum), 1.0);
  }
  m_thumbX = ToInt(std::trunc((static_cast<double>(GetWidth()) - ThumbWidth()) * ratio));
  return m_thumbX;
}

void CSlider::GetPartBounds(const CDisplayObject& part, SRect& bounds) const {
  PartBounds(part, GetScaleX(), GetScaleY(), bounds);
}

void CSlider::PartBounds(const CDisplayObject& part, float scaleX, float scaleY, SRect& bounds) {
  const int32_t left = ToInt(part.GetX() - std::trunc(static_cast<double>(part.GetPivotX()) * part.GetScaleX()));
  const int32_t top = ToInt(part.GetY() - std::trunc(static_cast<double>(part.GetPivotY()) * part.GetScaleY()));
  const double width = part.GetWidth();
  const double height = part.GetHeight();
  bounds = {left, top, ToInt(left + std::trunc(width * scaleX)), ToInt(top + std::trunc(height * scaleY))};
  auto* image = static_cast<libvint::IImage*>(const_cast<CDisplayObject&>(part).QueryKind(libvint::kQueryKindImage));
  if (!image) return;
  const SRect& area = image->GetActiveArea();
  const std::shared_ptr<libvint::ITexture> texture = image->GetTexture();
  if (area.right <= area.left || area.bottom <= area.top || !texture) return;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  texture->GetSize(textureWidth, textureHeight);
  if (textureWidth <= 0 || textureHeight <= 0) return;
  bounds.left += Nearest(width / textureWidth * area.left);
  bounds.top += Nearest(area.top * height / textureHeight);
  bounds.right -= Nearest(width / textureWidth * (textureWidth - area.right));
  bounds.bottom -= Nearest((textureHeight - area.bottom) * height / textureHeight);
}

void CSlider::StartRepeat(bool& held, int64_t delta) {
  held = true;
  SetValue(SaturatedAdd(GetValue(), delta));
  PlayClickSound();
  ScheduleRepeat(m_repeatStartDelayMs, &CSlider::OnRepeatDelayElapsed);
}

void CSlider::OnRepeatDelayElapsed() {
  if (!m_decreaseHeld && !m_increaseHeld) {
    StopRepeat();
    return;
  }
  ScheduleRepeat(m_repeatTimeMs, &CSlider::OnRepeatTick);
}

void CSlider::OnRepeatTick() {
  if (m_decreaseHeld) {
    SetValue(SaturatedAdd(m_value, -m_step));
  } else if (m_increaseHeld) {
    SetValue(SaturatedAdd(m_value, m_step));
  } else {
    StopRepeat();
    return;
  }
  PlayClickSound();
  if (m_value == m_minimum || m_value == m_maximum) {
    StopRepeat();
    return;
  }
  ScheduleRepeat(m_repeatTimeMs, &CSlider::OnRepeatTick);
}

void CSlider::StopRepeat() { m_pendingRepeat.reset(); }

void CSlider::PlayClickSound() {
  // Looked up at each click rather than kept, so that a released service is never called.
  CTndPokerSoundsManager* sounds = nullptr;
  if (TndQueryPokerService(kTndPokerSoundsManagerGuid, &sounds)) sounds->PlayClick();
}

void CSlider::OnLayout(bool /*changed*/, int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  if (m_track) LayoutChildByGravity(*m_track, 0, 0, width, height, false);
  UpdateThumbPosition();
  libvint::IStage* stage = GetStage();
  for (const std::shared_ptr<CDisplayObject>& button : {m_decrease, m_increase}) {
    if (!button) continue;
    if (stage) {
      const SRect viewport = stage->GetViewportRect();
      button->ResolvePercentLayout({viewport.right - viewport.left, viewport.bottom - viewport.top});
    }
    LayoutChildByGravity(*button, 0, 0, width, height, false);
  }
  if (m_thumb) LayoutChildByGravity(*m_thumb, m_thumbX, 0, width, height, false);
}

void CSlider::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  for (const std::shared_ptr<CDisplayObject>& part : {m_track, m_thumb, m_decrease, m_increase}) {
    if (!part) continue;
    const libvint::CLayoutParams& params = *part->GetLayoutParams();
    MeasureChild(*part, PartSpec(widthSpec, params.m_layoutWidth), PartSpec(heightSpec, params.m_layoutHeight));
  }
  SetMeasuredDimension(MeasureSpec::GetSize(widthSpec), MeasureSpec::GetSize(heightSpec));
}

void CSlider::Render(libvint::CRenderSupport* renderSupport, float parentAlpha) {
  if (!IsVisible()) return;
  const float alpha = parentAlpha * GetAlpha();
  const int32_t width = GetWidth();
  if (m_track) {
    m_track->SetColor(m_backgroundColor);
    m_track->SetWidth(width);
    RenderPart(*m_track, renderSupport, alpha);
    // The filled part runs from the track's left edge to the thumb's.
    if (m_thumbX > 0) {
      m_track->SetColor(m_fillColor);
      m_track->SetWidth(m_thumbX);
      RenderPart(*m_track, renderSupport, alpha);
      m_track->SetWidth(width);
    }
  }
  for (const std::shared_ptr<CDisplayObject>& part : {m_decrease, m_increase, m_thumb}) {
    if (part) RenderPart(*part, renderSupport, alpha);
  }
}

bool CSlider::OnTouchBegin(const CTndVariant& record) {
  const SPoint point = ToSliderPoint(record);
  if (m_thumb && Contains(PressArea(*m_thumb), point)) {
    SRect thumb;
    GetPartBounds(*m_thumb, thumb);
    m_grabOffset = point.x - thumb.left;
    m_dragging = true;
    return true;
  }
  if (m_decrease && Contains(PressArea(*m_decrease), point)) {
    StartRepeat(m_decreaseHeld, -m_step);
    return m_decrease->OnTouchBegin(record);
  }
  if (m_increase && Contains(PressArea(*m_increase), point)) {
    StartRepeat(m_increaseHeld, m_step);
    return m_increase->OnTouchBegin(record);
  }
  if (!m_setValueByTrackTouch) {
    StepBy(point.x < m_thumbX ? -2 : 2);
    return true;
  }
  const int32_t width = GetWidth();
  if (width <= 0) return true;
  const int32_t quarterThumb = ThumbWidth() >> 2;
  const double share = (static_cast<double>(point.x) + quarterThumb) / width;
  int64_t value = SaturatedAdd(
      m_minimum,
      static_cast<int64_t>(std::trunc(share * (static_cast<double>(m_maximum) - static_cast<double>(m_minimum)))));
  if (value == m_value && m_thumb) {
    if (point.x < m_thumb->GetX()) value = m_value - 1;
    if (point.x > m_thumb->GetX() + m_thumb->GetWidth()) value = m_value + 1;
  }
  SetValue(value);
  return true;
}

bool CSlider::OnTouchMove(const CTndVariant& record) {
  const SPoint point = ToSliderPoint(record);
  for (auto [button, held] :
       {std::pair{m_decrease.get(), &m_decreaseHeld}, std::pair{m_increase.get(), &m_increaseHeld}}) {
    if (!*held || !button) continue;
    if (!Contains(HoldArea(*button), point)) {
      StopRepeat();
      *held = false;
    }
    button->OnTouchMove(record);
    return true;
  }
  if (m_dragging) {
    const double trackLength = static_cast<double>(GetWidth()) - ThumbWidth();
    // No travel (a zero width, or a thumb as wide as the slider): no point maps to an amount.
    if (trackLength <= 0) return true;
    const double offset = static_cast<double>(point.x) - m_grabOffset;
    if (offset >= trackLength) {
      SetValue(m_maximum);
    } else if (point.x <= 0) {
      SetValue(m_minimum);
    } else {
      const double span = static_cast<double>(m_maximum) - static_cast<double>(m_minimum);
      int64_t value = SaturatedAdd(m_minimum, static_cast<int64_t>(std::trunc(offset / trackLength * span)));
      const int64_t remainder = value % m_step;
      if (remainder > 0) value = SaturatedAdd(value, m_step - remainder);
      SetValue(value);
    }
    return true;
  }
  if (m_thumb) {
    if (Contains(PressArea(*m_thumb), point)) {
      m_thumb->SetColor(m_thumbOverColor);
      return true;
    }
    m_thumb->SetColor(m_thumbColor);
  }
  HoverButtons(point, record);
  return CDisplayObject::OnTouchMove(record);
}

bool CSlider::OnTouchEnd(const CTndVariant& record) {
  m_dragging = false;
  for (auto [button, held] :
       {std::pair{m_decrease.get(), &m_decreaseHeld}, std::pair{m_increase.get(), &m_increaseHeld}}) {
    if (!*held || !button) continue;
    StopRepeat();
    *held = false;
    return button->OnTouchEnd(record);
  }
  return true;
}

bool CSlider::OnMouseEnter(const CTndVariant& record) {
  HoverButtons(ToSliderPoint(record), record);
  return CLayoutBase::OnMouseEnter(record);
}

bool CSlider::OnMouseLeave(const CTndVariant& record) {
  if (m_thumb) m_thumb->SetColor(m_thumbColor);
  OnTouchEnd(record);
  for (const std::shared_ptr<CDisplayObject>& button : {m_decrease, m_increase}) {
    if (button) button->OnMouseLeave(record);
  }
  return CLayoutBase::OnMouseLeave(record);
}

bool CSlider::CanScroll(int32_t /*direction*/) const { return m_dragging || m_decreaseHeld || m_increaseHeld; }

void CSlider::SetStage(libvint::CStage* stage) {
  CLayoutBase::SetStage(stage);
  if (!stage) return;
  for (const std::shared_ptr<CDisplayObject>& button : {m_decrease, m_increase}) {
    if (!button) continue;
    button->SetParent(this);
    button->SetStage(stage);
  }
}

SPoint CSlider::ToSliderPoint(const CTndVariant& record) const {
  CTndVariant* x = nullptr;
  CTndVariant* y = nullptr;
  const int32_t stageX = record.TryGet("xstage", &x) ? x->ToInt32() : 0;
  const int32_t stageY = record.TryGet("ystage", &y) ? y->ToInt32() : 0;
  return GlobalToLocal({stageX, stageY});
}

SRect CSlider::PressArea(const CDisplayObject& part) const {
  SRect area;
  GetPartBounds(part, area);
  if (!m_extendedTouchArea) return area;
  const int32_t half = (area.bottom - area.top) >> 1;
  area.top -= half;
  area.bottom += half;
  return area;
}

SRect CSlider::HoldArea(const CDisplayObject& part) const {
  const double grow = static_cast<double>(m_buttonInflateRatio) - 1.0;
  const int32_t dx = ToInt(std::trunc(part.GetWidth() * grow)) >> 1;
  const int32_t dy = ToInt(std::trunc(part.GetHeight() * grow)) >> 1;
  return {part.GetX() - dx, part.GetY() - dy, part.GetX() + part.GetWidth() + dx, part.GetY() + part.GetHeight() + dy};
}

void CSlider::LayOutSelf() { OnLayout(true, GetX(), GetY(), GetX() + GetWidth(), GetY() + GetHeight()); }

void CSlider::HoverButtons(const SPoint& point, const CTndVariant& record) {
  for (const std::shared_ptr<CDisplayObject>& button : {m_decrease, m_increase}) {
    if (!button) continue;
    if (Contains(HoldArea(*button), point)) {
      button->OnMouseEnter(record);
    } else {
      button->OnMouseLeave(record);
    }
  }
}

bool CSlider::ScheduleRepeat(int64_t delayMs, void (CSlider::*step)()) {
  return TndDelayMemberCall(*this, delayMs, step, m_pendingRepeat) && m_pendingRepeat != nullptr;
}

void CSlider::Announce() { DispatchEventWith("event_slider_change", false, &m_value); }

int32_t CSlider::ThumbWidth() const { return m_thumb ? m_thumb->GetMeasuredWidth() : 0; }

}  // namespace tndpokerlib
