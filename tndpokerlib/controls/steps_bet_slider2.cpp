#include "tndpokerlib/controls/steps_bet_slider2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/sounds_manager.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "tndpokerlib/controls/internal/delayed_member_call.h"
#include "tndpokerlib/controls/slider.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using libvint::MeasureSpec;
using libvint::SPoint;
using libvint::SRect;

int32_t ToInt(double value) { return TndClampToInteger<int32_t>(value); }

int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t Clamp(int64_t value, int64_t minimum, int64_t maximum) { return std::min(std::max(value, minimum), maximum); }

bool Contains(const SRect& rect, const SPoint& point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

int32_t PartSpec(int32_t spec, int32_t layoutSize) {
  const int32_t mode = layoutSize == libvint::kLayoutMatchParent ? MeasureSpec::EXACTLY : MeasureSpec::AT_MOST;
  return MeasureSpec::MakeMeasureSpec(MeasureSpec::GetSize(spec), mode);
}

// The fraction of the way, in double so that large amounts stay exact.
int64_t Between(int64_t from, int64_t to, double fraction) {
  return SaturatedAdd(from, static_cast<int64_t>(std::trunc((static_cast<double>(to) - from) * fraction)));
}

using TndRecord::TextMember;

std::vector<TTndString<char>> Split(const TTndString<char>& text, char separator) {
  std::vector<TTndString<char>> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

CStepsBetSlider2::CStepsBetSlider2() { SetTouchable(true); }

CStepsBetSlider2::~CStepsBetSlider2() = default;

std::shared_ptr<CDisplayObject> CStepsBetSlider2::Create(const CTndVariant& record) {
  return libvint::TndCreate<CStepsBetSlider2>(&record);
}

void CStepsBetSlider2::LoadDefinition(const CTndVariant& record) {
  CLayoutBase::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("orientation", &value)) m_vertical = TextMember(record, "orientation") != "horizontal";
  if (record.TryGet("normal_text_color", &value)) m_normalTextColor = libvint::TndParseColor(*value);
  if (record.TryGet("selected_text_color", &value)) m_selectedTextColor = libvint::TndParseColor(*value);
  if (record.TryGet("normal_text_font", &value)) m_normalTextFont = TextMember(record, "normal_text_font");
  if (record.TryGet("selected_text_font", &value)) m_selectedTextFont = TextMember(record, "selected_text_font");
  if (record.TryGet("button_inflate_ratio", &value)) m_buttonInflateRatio = value->ToFloat();
  if (record.TryGet("button_repeat_start_delay", &value)) m_repeatStartDelayMs = value->ToInt32();
  if (record.TryGet("button_repeat_time", &value)) m_repeatTimeMs = value->ToInt32();
  if (record.TryGet("stepTextLangIdPrefix", &value)) m_stepTextPrefix = TextMember(record, "stepTextLangIdPrefix");
  if (record.TryGet("minStepTextLangId", &value)) m_minStepText = TextMember(record, "minStepTextLangId");
  if (record.TryGet("maxStepTextLangId", &value)) m_maxStepText = TextMember(record, "maxStepTextLangId");
  if (!record.TryGet("back", &value)) return;
  std::shared_ptr<CDisplayObject> back = MakePart(*value);
  if (!back) return;
  m_back = back;
  for (auto [key, part] : {std::pair{"thumb", &m_thumb}, std::pair{"fill", &m_fill},
                           std::pair{"button_increase", &m_increase}, std::pair{"button_decrease", &m_decrease}}) {
    if (!record.TryGet(key, &value)) continue;
    if (std::shared_ptr<CDisplayObject> made = MakePart(*value)) *part = made;
  }
  CTndVariant* step = nullptr;
  if (record.TryGet("text_step", &step)) {
    m_labels.assign(kStepCount, nullptr);
    m_textFields.assign(kStepCount, nullptr);
    m_colorTargets.assign(kStepCount, {});
    CTndVariant* ends = nullptr;
    const CTndVariant& endDefinition = record.TryGet("text_step_button", &ends) ? *ends : *step;
    CreateStepLabel(0, endDefinition);
    CreateStepLabel(kStepCount - 1, endDefinition);
    for (int32_t i = 1; i < kStepCount - 1; ++i) CreateStepLabel(i, *step);
    SetStepText(0, m_minStepText, true);
    SetStepText(kStepCount - 1, m_maxStepText, true);
  }
  if (auto* stage = dynamic_cast<libvint::CStage*>(GetStage())) SetStage(stage);
}

bool CStepsBetSlider2::SetRange(int64_t minimum, int64_t maximum, int64_t step) {
  if (minimum == m_minimum && maximum == m_maximum && step == m_step) {
    Announce(&m_value);
    return false;
  }
  if (minimum > maximum || step <= 0) return true;
  m_minimum = minimum;
  m_maximum = maximum;
  m_step = step;
  m_stepValues.front() = minimum;
  m_stepValues.back() = maximum;
  if (!SetValue(m_value) && !IsLayoutRequested()) {
    LayOutSelf();
    Invalidate(true);
  }
  return true;
}

bool CStepsBetSlider2::SetValue(int64_t value) {
  const int64_t clamped = Clamp(value, m_minimum, m_maximum);
  if (clamped == m_value) return false;
  m_value = clamped;
  m_previewValue = clamped;
  if (!IsLayoutRequested()) LayOutSelf();
  Announce(&m_value);
  Invalidate(true);
  return true;
}

bool CStepsBetSlider2::SetStepValue(uint32_t index, int64_t amount, const TTndString<char>& name) {
  const int64_t count = LabelCount();
  if (int64_t{index} + 1 >= count) return false;
  if (int64_t{index} >= count - 2) return true;
  const int32_t step = static_cast<int32_t>(index) + 1;
  m_stepValues[static_cast<size_t>(step)] = amount;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CLangLocalizer* localizer = boss ? boss->GetLocalizer(nullptr) : nullptr;
  const TTndString<char> prefixed = m_stepTextPrefix + name;
  if (localizer && localizer->HasText(name)) {
    SetStepText(step, name, true);
  } else if (localizer && localizer->HasText(prefixed)) {
    SetStepText(step, prefixed, true);
  } else {
    SetStepText(step, name, false);
  }
  return true;
}

void CStepsBetSlider2::GetThumbBounds(SRect& bounds) const {
  if (m_thumb) CSlider::PartBounds(*m_thumb, GetScaleX(), GetScaleY(), bounds);
}

void CStepsBetSlider2::PlaceThumbX(int32_t x) {
  if (!m_thumb || !m_fill) return;
  const int32_t width = GetWidth();
  LayoutChildByGravity(*m_thumb, x, 0, width, GetHeight(), false);
  const int32_t decreaseWidth = m_decrease ? m_decrease->GetWidth() : 0;
  const int32_t increaseWidth = m_increase ? m_increase->GetWidth() : 0;
  const double travel = static_cast<double>(width) - decreaseWidth / 2 - increaseWidth / 2;
  const double share = travel > 0 ? m_thumb->GetX() / travel : 0.0;
  m_fill->SetWidth(ToInt(std::trunc(m_fill->GetMeasuredWidth() * share)));
  m_fill->SetX(decreaseWidth);
  StyleStepLabels();
}

void CStepsBetSlider2::PlaceThumbY(int32_t y) {
  if (!m_thumb || !m_fill) return;
  const int32_t height = GetHeight();
  LayoutChildByGravity(*m_thumb, 0, y, GetWidth(), height, false);
  const int32_t decreaseHeight = m_decrease ? m_decrease->GetHeight() : 0;
  const int32_t increaseHeight = m_increase ? m_increase->GetHeight() : 0;
  const double travel = static_cast<double>(height) - increaseHeight / 2 - decreaseHeight / 2;
  const double share = travel > 0 ? 1.0 - m_thumb->GetY() / travel : 0.0;
  const int32_t filled = ToInt(std::trunc(m_fill->GetMeasuredHeight() * share));
  m_fill->SetHeight(filled);
  m_fill->SetY(ToInt(static_cast<double>(height) - filled - decreaseHeight));
  StyleStepLabels();
}

void CStepsBetSlider2::StyleStepLabels() {
  for (int32_t i = 0; i < LabelCount(); ++i) {
    const bool selected =
        GetValue() == m_stepValues[static_cast<size_t>(i)] && (m_minimum != m_maximum || i == LabelCount() - 1);
    SetStepStyle(i, selected ? m_selectedTextColor : m_normalTextColor,
                 selected ? m_selectedTextFont : m_normalTextFont);
    if (selected && (i == 0 || i == LabelCount() - 1) && m_labels[static_cast<size_t>(i)]) {
      m_labels[static_cast<size_t>(i)]->SetVisible(true);
    }
  }
}

bool CStepsBetSlider2::SetPreviewValue(int64_t value) {
  const int64_t clamped = Clamp(value, m_minimum, m_maximum);
  if (clamped == m_previewValue) return true;
  m_previewValue = clamped;
  Announce(&m_previewValue);
  Invalidate(true);
  return true;
}

void CStepsBetSlider2::ArrangeSteps(int64_t value, bool moveThumb) {
  const int32_t count = LabelCount();
  if (!m_thumb || count == 0) return;
  const int32_t thumbHeight = m_thumb->GetMeasuredHeight();
  for (const std::shared_ptr<CDisplayObject>& label : m_labels) {
    if (!label) continue;
    const libvint::CLayoutParams& params = *label->GetLayoutParams();
    MeasureChild(*label, PartSpec(m_lastWidthSpec, params.m_layoutWidth),
                 PartSpec(m_lastHeightSpec, params.m_layoutHeight));
  }
  for (auto [index, button] : {std::pair{0, m_decrease.get()}, std::pair{count - 1, m_increase.get()}}) {
    CDisplayObject* label = m_labels[static_cast<size_t>(index)].get();
    if (!label) continue;
    if (!button) {
      label->SetVisible(false);
      continue;
    }
    PlaceLabel(index, Centre(*button), thumbHeight);
  }
  int32_t shown = 0;
  // Presets that cannot be placed on a track are hidden rather than left where they were.
  const bool placeable = m_trackLength > 0 && m_increase;
  for (int32_t i = count - 2; i >= 1; --i) {
    const bool visible = placeable && IsShownPreset(i);
    if (m_labels[static_cast<size_t>(i)]) m_labels[static_cast<size_t>(i)]->SetVisible(visible);
    if (visible) ++shown;
  }
  const int32_t length = m_trackLength;
  if (length <= 0 || !m_increase) return;
  const int32_t end = Centre(*m_increase);
  const double ratio = m_minimum == m_maximum
                           ? 1.0
                           : (static_cast<double>(value) - m_minimum) / (static_cast<double>(m_maximum) - m_minimum);
  const int32_t back = ToInt(std::trunc((1.0 - ratio) * length));
  int32_t thumbCentre = m_vertical ? end + back : end - back;
  if (shown > 0) {
    const int32_t spacing = length / (shown + 1);
    int32_t visited = 0;
    for (int32_t i = count - 2; i >= 1; --i) {
      if (!IsShownPreset(i)) continue;
      ++visited;
      const int32_t centre = m_vertical ? end + visited * spacing : end - visited * spacing;
      const int64_t amount = m_stepValues[static_cast<size_t>(i)];
      int64_t lower = m_stepValues.front();
      for (int32_t j = i - 1; j >= 1; --j) {
        if (IsShownPreset(j)) {
          lower = m_stepValues[static_cast<size_t>(j)];
          break;
        }
      }
      int64_t upper = m_stepValues.back();
      for (int32_t j = i + 1; j <= count - 2; ++j) {
        if (IsShownPreset(j)) {
          upper = m_stepValues[static_cast<size_t>(j)];
          break;
        }
      }
      if (value == amount) {
        thumbCentre = centre;
      } else if (amount < value && value < upper) {
        const int32_t offset = ToInt(std::trunc((static_cast<double>(value) - amount) / (upper - amount) * spacing));
        thumbCentre = m_vertical ? centre - offset : centre + offset;
      } else if (lower < value && value < amount) {
        const int32_t offset =
            ToInt(std::trunc((1.0 - (static_cast<double>(value) - lower) / (amount - lower)) * spacing));
        thumbCentre = m_vertical ? centre + offset : centre - offset;
      }
      PlaceLabel(i, centre, thumbHeight);
    }
  }
  if (moveThumb) PlaceThumb(thumbCentre - HalfThumb());
}

void CStepsBetSlider2::SetStepText(int32_t index, const TTndString<char>& text, bool languageId) {
  if (index < 0 || index >= static_cast<int32_t>(m_textFields.size())) return;
  libvint::ITextField* field = m_textFields[static_cast<size_t>(index)];
  if (field) {
    if (languageId) {
      field->SetLangIdText(text);
    } else {
      field->SetLangIdText({});
      field->SetText(text);
    }
  }
  Invalidate(true);
}

void CStepsBetSlider2::SetStepStyle(int32_t index, uint32_t color, const TTndString<char>& font) {
  if (index < 0 || index >= static_cast<int32_t>(m_colorTargets.size())) return;
  libvint::ITextField* field = m_textFields[static_cast<size_t>(index)];
  if (!font.empty() && field) field->SetFont(font);
  for (const std::shared_ptr<CDisplayObject>& target : m_colorTargets[static_cast<size_t>(index)]) {
    target->SetColor(color);
  }
  Invalidate(true);
}

int32_t CStepsBetSlider2::GetTrackLength() const {
  if (!m_decrease || !m_increase) return 0;
  return m_vertical ? Centre(*m_decrease) - Centre(*m_increase) : Centre(*m_increase) - Centre(*m_decrease);
}

bool CStepsBetSlider2::SetValueFromX(int32_t x) { return SetValueFrom(x); }

bool CStepsBetSlider2::SetValueFromY(int32_t y) { return SetValueFrom(y); }

void CStepsBetSlider2::CreateStepLabel(int32_t index, const CTndVariant& definition) {
  if (index < 0 || index >= LabelCount()) return;
  std::shared_ptr<CDisplayObject> label = MakePart(definition);
  if (!label) return;
  const size_t slot = static_cast<size_t>(index);
  m_labels[slot] = label;
  std::shared_ptr<CDisplayObject> textObject = label;
  const TTndString<char> textPath = TextMember(definition, "patternTextObj");
  if (!textPath.empty()) {
    if (auto found =
            std::dynamic_pointer_cast<CDisplayObject>(libvint::TndGetChildByIndexPath(label.get(), textPath))) {
      textObject = found;
    }
  }
  m_textFields[slot] = static_cast<libvint::ITextField*>(textObject->QueryKind(libvint::kQueryKindTextField));
  m_colorTargets[slot].clear();
  const TTndString<char> colorPaths = TextMember(definition, "patternObjColor");
  if (colorPaths.empty()) {
    m_colorTargets[slot].push_back(label);
    return;
  }
  for (const TTndString<char>& path : Split(colorPaths, ';')) {
    if (auto found = std::dynamic_pointer_cast<CDisplayObject>(libvint::TndGetChildByIndexPath(label.get(), path))) {
      m_colorTargets[slot].push_back(found);
    }
  }
}

void CStepsBetSlider2::OnLayout(bool /*changed*/, int32_t /*left*/, int32_t /*top*/, int32_t /*right*/,
                                int32_t /*bottom*/) {
  // A drag owns the thumb until its release.
  if (m_dragged) return;
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  if (m_back) {
    int32_t leftInset = 0;
    int32_t topInset = 0;
    if (m_decrease) {
      LayoutChildByGravity(*m_decrease, 0, 0, width, height, false);
      if (!m_vertical) leftInset = m_decrease->GetWidth();
    }
    if (m_increase) {
      LayoutChildByGravity(*m_increase, 0, 0, width, height, false);
      if (m_vertical) topInset = m_increase->GetHeight();
    }
    LayoutChildByGravity(*m_back, leftInset, topInset, width, height, false);
    m_trackLength = GetTrackLength();
    if (m_fill) LayoutChildByGravity(*m_fill, leftInset, topInset, width, height, false);
  }
  ArrangeSteps(m_value, true);
}

void CStepsBetSlider2::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  m_lastWidthSpec = widthSpec;
  m_lastHeightSpec = heightSpec;
  bool backChanged = false;
  bool fillChanged = false;
  for (auto [part, changed] :
       {std::pair{m_back.get(), &backChanged}, std::pair{m_fill.get(), &fillChanged},
        std::pair{m_thumb.get(), static_cast<bool*>(nullptr)}, std::pair{m_increase.get(), static_cast<bool*>(nullptr)},
        std::pair{m_decrease.get(), static_cast<bool*>(nullptr)}}) {
    if (!part) continue;
    const int32_t width = part->GetMeasuredWidth();
    const int32_t height = part->GetMeasuredHeight();
    const libvint::CLayoutParams& params = *part->GetLayoutParams();
    MeasureChild(*part, PartSpec(widthSpec, params.m_layoutWidth), PartSpec(heightSpec, params.m_layoutHeight));
    if (changed) *changed = width != part->GetMeasuredWidth() || height != part->GetMeasuredHeight();
  }
  int32_t buttons = 0;
  for (CDisplayObject* button : {m_increase.get(), m_decrease.get()}) {
    if (button) buttons += m_vertical ? button->GetMeasuredHeight() : button->GetMeasuredWidth();
  }
  if (buttons > 0) {
    for (auto [part, changed] : {std::pair{m_back.get(), backChanged}, std::pair{m_fill.get(), fillChanged}}) {
      if (!part || !changed) continue;
      const int32_t width = part->GetMeasuredWidth();
      const int32_t height = part->GetMeasuredHeight();
      part->SetMeasuredDimension(m_vertical ? width : std::max(width - buttons, 0),
                                 m_vertical ? std::max(height - buttons, 0) : height);
    }
  }
  SetMeasuredDimension(MeasureSpec::GetSize(widthSpec), MeasureSpec::GetSize(heightSpec));
}

void CStepsBetSlider2::Render(libvint::CRenderSupport* renderSupport, float parentAlpha) {
  if (!IsVisible()) return;
  const float alpha = parentAlpha * GetAlpha();
  RenderChild(m_back.get(), renderSupport, alpha);
  RenderChild(m_fill.get(), renderSupport, alpha);
  for (const std::shared_ptr<CDisplayObject>& label : m_labels) RenderChild(label.get(), renderSupport, alpha);
  RenderChild(m_decrease.get(), renderSupport, alpha);
  RenderChild(m_increase.get(), renderSupport, alpha);
  RenderChild(m_thumb.get(), renderSupport, alpha);
}

bool CStepsBetSlider2::OnTouchBegin(const CTndVariant& record) {
  const SPoint point = ToSliderPoint(record);
  SRect thumb;
  GetThumbBounds(thumb);
  if (m_thumb && Contains(thumb, point)) {
    m_touchActive = true;
  } else if (m_decrease && Contains(HoldArea(*m_decrease), point)) {
    StartRepeat(m_decreaseHeld, -m_step);
    return true;
  } else if (m_increase && Contains(HoldArea(*m_increase), point)) {
    StartRepeat(m_increaseHeld, m_step);
    return true;
  }
  bool onLabel = false;
  for (int32_t i = 0; i < LabelCount() && !onLabel; ++i) {
    if (!LabelContains(i, point)) continue;
    SetValue(m_stepValues[static_cast<size_t>(i)]);
    onLabel = true;
  }
  if (!onLabel && !m_touchActive) {
    SetValueFrom(Along(point));
    SetValue(m_previewValue);
  }
  m_touchBegin = point;
  m_touchStart = Along(point);
  GetThumbBounds(thumb);
  m_dragOffset = Along(point) - (m_vertical ? thumb.top : thumb.left);
  m_touchActive = true;
  m_withinSlop = true;
  return true;
}

bool CStepsBetSlider2::OnTouchMove(const CTndVariant& record) {
  const SPoint point = ToSliderPoint(record);
  for (auto [button, held] :
       {std::pair{m_decrease.get(), &m_decreaseHeld}, std::pair{m_increase.get(), &m_increaseHeld}}) {
    if (!*held) continue;
    if (!button || !Contains(HoldArea(*button), point)) {
      StopRepeat();
      *held = false;
    }
    return true;
  }
  if (!m_touchActive) return CDisplayObject::OnTouchMove(record);
  const int32_t along = Along(point);
  if (m_withinSlop) {
    if (std::abs(static_cast<int64_t>(along) - m_touchStart) <= kSlop) return true;
    m_withinSlop = false;
  }
  // The ends are the first and the last labels: without them nothing maps.
  const int32_t count = LabelCount();
  if (count < 2 || !m_labels.front() || !m_labels.back() || !m_thumb) return true;
  const int32_t half = HalfThumb();
  const int32_t decreaseEnd = Centre(*m_labels.front()) - half;
  const int32_t increaseEnd = Centre(*m_labels.back()) - half;
  int32_t wanted = ToInt(static_cast<double>(along) - m_dragOffset);
  wanted = std::clamp(wanted, std::min(decreaseEnd, increaseEnd), std::max(decreaseEnd, increaseEnd));
  if (m_minimum == m_maximum) wanted = increaseEnd;
  m_dragged = true;
  PlaceThumb(wanted);
  m_touchStart = along;
  return SetValueFrom(ToInt(static_cast<double>(wanted) + half));
}

bool CStepsBetSlider2::OnTouchEnd(const CTndVariant& /*record*/) {
  for (bool* held : {&m_decreaseHeld, &m_increaseHeld}) {
    if (!*held) continue;
    StopRepeat();
    *held = false;
    return true;
  }
  if (!m_touchActive) return true;
  if (m_previewValue == m_value) ArrangeSteps(m_value, true);
  if (m_dragged) {
    m_dragged = false;
    m_touchActive = false;
    SetValue(m_previewValue);
  } else {
    for (int32_t i = 0; i < LabelCount(); ++i) {
      if (!LabelContains(i, m_touchBegin)) continue;
      m_touchActive = false;
      SetValue(m_stepValues[static_cast<size_t>(i)]);
      break;
    }
  }
  m_touchActive = false;
  m_withinSlop = false;
  RequestLayout();
  return true;
}

bool CStepsBetSlider2::OnMouseLeave(const CTndVariant& record) {
  OnTouchEnd(record);
  return CLayoutBase::OnMouseLeave(record);
}

void CStepsBetSlider2::SetStage(libvint::CStage* stage) {
  CLayoutBase::SetStage(stage);
  if (!stage) return;
  const auto adopt = [this, stage](const std::shared_ptr<CDisplayObject>& part) {
    if (!part) return;
    part->SetParent(this);
    part->SetStage(stage);
  };
  for (const std::shared_ptr<CDisplayObject>& part : {m_back, m_fill, m_decrease, m_increase, m_thumb}) adopt(part);
  for (const std::shared_ptr<CDisplayObject>& label : m_labels) adopt(label);
}

CDisplayObject* CStepsBetSlider2::GetLabel(int32_t index) const {
  if (index < 0 || index >= LabelCount()) return nullptr;
  return m_labels[static_cast<size_t>(index)].get();
}

SPoint CStepsBetSlider2::ToSliderPoint(const CTndVariant& record) const {
  CTndVariant* x = nullptr;
  CTndVariant* y = nullptr;
  const int32_t stageX = record.TryGet("xstage", &x) ? x->ToInt32() : 0;
  const int32_t stageY = record.TryGet("ystage", &y) ? y->ToInt32() : 0;
  return GlobalToLocal({stageX, stageY});
}

int32_t CStepsBetSlider2::Centre(const CDisplayObject& object) const {
  return m_vertical ? object.GetY() + (object.GetHeight() >> 1) : object.GetX() + (object.GetWidth() >> 1);
}

int32_t CStepsBetSlider2::HalfThumb() const {
  if (!m_thumb) return 0;
  return (m_vertical ? m_thumb->GetMeasuredHeight() : m_thumb->GetMeasuredWidth()) >> 1;
}

bool CStepsBetSlider2::IsShownPreset(int32_t index) const {
  const int64_t amount = m_stepValues[static_cast<size_t>(index)];
  return m_minimum < amount && amount < m_maximum && amount < m_stepValues[static_cast<size_t>(index) + 1];
}

bool CStepsBetSlider2::LabelContains(int32_t index, const SPoint& point) const {
  const CDisplayObject* label = m_labels[static_cast<size_t>(index)].get();
  if (!label || !label->IsVisible()) return false;
  const SRect rect{label->GetX(), label->GetY(), label->GetX() + label->GetWidth(), label->GetY() + label->GetHeight()};
  return Contains(rect, point);
}

void CStepsBetSlider2::PlaceLabel(int32_t index, int32_t centre, int32_t thumbHeight) {
  CDisplayObject* label = m_labels[static_cast<size_t>(index)].get();
  if (!label) return;
  if (m_vertical) {
    const int32_t top = centre - (thumbHeight >> 1);
    label->Layout(0, top, GetWidth(), top + thumbHeight);
    return;
  }
  const int32_t width = label->GetMeasuredWidth();
  const int32_t left = centre - (width >> 1);
  label->Layout(left, 0, left + width, GetHeight());
}

void CStepsBetSlider2::PlaceThumb(int32_t along) {
  if (m_vertical) {
    PlaceThumbY(along);
  } else {
    PlaceThumbX(along);
  }
}

bool CStepsBetSlider2::SetValueFrom(int32_t along) {
  const int32_t count = LabelCount();
  if (count < 2 || !m_labels.front() || !m_labels.back()) return true;
  const auto centreOf = [this](int32_t index) { return Centre(*m_labels[static_cast<size_t>(index)]); };
  const auto amountOf = [this](int32_t index) { return m_stepValues[static_cast<size_t>(index)]; };
  const auto shown = [this](int32_t index) {
    const CDisplayObject* label = m_labels[static_cast<size_t>(index)].get();
    return label && label->IsVisible() && IsShownPreset(index);
  };
  // The fraction of the way from a centre to another, both directions of the axis alike.
  const auto fraction = [](int32_t a, int32_t from, int32_t to) {
    return (static_cast<double>(a) - from) / (static_cast<double>(to) - from);
  };
  const auto strictlyBetween = [](int32_t a, int32_t p, int32_t q) { return (p < a && a < q) || (q < a && a < p); };
  for (int32_t n = 1; n <= count - 2; ++n) {
    const int32_t i = m_vertical ? count - 1 - n : n;
    if (!shown(i)) continue;
    const int32_t centre = centreOf(i);
    const int64_t amount = amountOf(i);
    if (along == centre) return SetPreviewValue(amount);
    int32_t lower = 0;
    for (int32_t j = i - 1; j >= 1; --j) {
      if (shown(j)) {
        lower = j;
        break;
      }
    }
    int32_t upper = count - 1;
    for (int32_t j = i + 1; j <= count - 2; ++j) {
      if (shown(j)) {
        upper = j;
        break;
      }
    }
    if (strictlyBetween(along, centre, centreOf(upper))) {
      return SetPreviewValue(Between(amount, amountOf(upper), fraction(along, centre, centreOf(upper))));
    }
    if (strictlyBetween(along, centreOf(lower), centre)) {
      return SetPreviewValue(Between(amountOf(lower), amount, fraction(along, centreOf(lower), centre)));
    }
  }
  const int32_t first = centreOf(0);
  const int32_t last = centreOf(count - 1);
  const bool beforeFirst = m_vertical ? along >= first : along <= first;
  const bool beyondLast = m_vertical ? along <= last : along >= last;
  if (beforeFirst) return SetPreviewValue(amountOf(0));
  if (beyondLast) return SetPreviewValue(amountOf(count - 1));
  // No preset between the ends: linear from the minimum to the maximum.
  return SetPreviewValue(Between(amountOf(0), amountOf(count - 1), fraction(along, first, last)));
}

SRect CStepsBetSlider2::HoldArea(const CDisplayObject& part) const {
  const double grow = static_cast<double>(m_buttonInflateRatio) - 1.0;
  const int32_t dx = ToInt(std::trunc(part.GetWidth() * grow)) >> 1;
  const int32_t dy = ToInt(std::trunc(part.GetHeight() * grow)) >> 1;
  return {part.GetX() - dx, part.GetY() - dy, part.GetX() + part.GetWidth() + dx, part.GetY() + part.GetHeight() + dy};
}

void CStepsBetSlider2::LayOutSelf() { OnLayout(true, GetX(), GetY(), GetX() + GetWidth(), GetY() + GetHeight()); }

void CStepsBetSlider2::Announce(int64_t* amount) { DispatchEventWith("event_slider_change", false, amount); }

void CStepsBetSlider2::StartRepeat(bool& held, int64_t delta) {
  held = true;
  SetValue(SaturatedAdd(GetValue(), delta));
  PlayClickSound();
  ScheduleRepeat(m_repeatStartDelayMs, &CStepsBetSlider2::OnRepeatDelayElapsed);
}

void CStepsBetSlider2::OnRepeatDelayElapsed() {
  if (!m_decreaseHeld && !m_increaseHeld) {
    StopRepeat();
    return;
  }
  ScheduleRepeat(m_repeatTimeMs, &CStepsBetSlider2::OnRepeatTick);
}

void CStepsBetSlider2::OnRepeatTick() {
  if (m_decreaseHeld) {
    SetValue(SaturatedAdd(GetValue(), -m_step));
  } else if (m_increaseHeld) {
    SetValue(SaturatedAdd(GetValue(), m_step));
  } else {
    StopRepeat();
    return;
  }
  PlayClickSound();
  if (GetValue() == m_minimum || GetValue() == m_maximum) {
    StopRepeat();
    return;
  }
  ScheduleRepeat(m_repeatTimeMs, &CStepsBetSlider2::OnRepeatTick);
}

void CStepsBetSlider2::ScheduleRepeat(int64_t delayMs, void (CStepsBetSlider2::*step)()) {
  TndDelayMemberCall(*this, delayMs, step, m_pendingRepeat);
}

void CStepsBetSlider2::PlayClickSound() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::ISoundsManager* sounds = boss ? boss->GetSoundsManager() : nullptr;
  if (sounds) sounds->PlaySound("click", false, 1.0f);
}

std::shared_ptr<CDisplayObject> CStepsBetSlider2::MakePart(const CTndVariant& record) const {
  if (record.GetType() != CTndVariant::TYPE_MAP || record.Count() == 0) return nullptr;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
  return creator ? creator->CreateFromDefinition(record) : nullptr;
}

}  // namespace tndpokerlib
