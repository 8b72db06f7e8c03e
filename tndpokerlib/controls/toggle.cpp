#include "tndpokerlib/controls/toggle.h"

#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/window.h"
#include "libvint/display/create.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"

namespace tndpokerlib {

namespace {

// Integer kinds, truncated floats, a bool or a decimal text; other kinds 0.
int64_t ReadMilliseconds(const CTndVariant& value) {
  if (value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL || value.GetType() == CTndVariant::TYPE_STRING) {
    return value.ToInt64();
  }
  return 0;
}

int32_t PartSpec(int32_t spec, int32_t layoutSize) {
  const int32_t mode =
      layoutSize == libvint::kLayoutMatchParent ? libvint::MeasureSpec::EXACTLY : libvint::MeasureSpec::AT_MOST;
  return libvint::MeasureSpec::MakeMeasureSpec(libvint::MeasureSpec::GetSize(spec), mode);
}

}  // namespace

CToggle::CToggle() { SetTouchable(true); }

std::shared_ptr<libvint::CDisplayObject> CToggle::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CToggle>(&record);
}

std::shared_ptr<libvint::CDisplayObject> CToggle::MakePart(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  if (!record.TryGet(key, &value) || value->GetType() != CTndVariant::TYPE_MAP) return {};
  libvint::CBoss* boss = libvint::CBoss::GetInstance();
  libvint::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
  return creator ? creator->CreateFromDefinition(*value) : nullptr;
}

std::shared_ptr<libvint::CTween> CToggle::MakeTween(const std::shared_ptr<libvint::CDisplayObject>& part,
                                                    const char* transition) const {
  if (!part || !m_animate) return {};
  return std::make_shared<libvint::CTween>(part, m_tweenTimeMs, transition);
}

void CToggle::LoadDefinition(const CTndVariant& record) {
  CLayoutBase::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("tweentime", &value)) m_tweenTimeMs = ReadMilliseconds(*value);
  if (record.TryGet("animate", &value)) m_animate = value->ToBool();
  m_off = MakePart(record, "toggle_off");
  m_offTween = MakeTween(m_off, "linear");
  m_on = MakePart(record, "toggle_on");
  m_onTween = MakeTween(m_on, "linear");
  m_thumb = MakePart(record, "thumb");
  m_thumbTween = MakeTween(m_thumb, "easeIn");
  m_disabled = MakePart(record, "toggle_disabled");
  if (m_on) m_on->SetAlpha(IsSelected() ? 1.0f : 0.0f);
  if (m_off) m_off->SetAlpha(IsSelected() ? 0.0f : 1.0f);
  if (m_disabled) m_disabled->SetVisible(!IsEnabled());
  AttachParts();
  RequestLayout();
}

int32_t CToggle::RestPosition(bool on) const {
  const int32_t thumbWidth = m_thumb ? m_thumb->GetWidth() : 0;
  const int32_t offX = m_off ? m_off->GetX() : 0;
  if (!on) return offX + thumbWidth / 4;
  return GetWidth() - thumbWidth - thumbWidth / 4 - offX;
}

void CToggle::Toggle() {
  const bool on = !IsSelected();
  SetSelected(on);
  PostMessage(VRM_TNDPOKERLIB_TOGGLE_CHANGED, CTndVariant(on));
  bool data = on;
  DispatchEventWith("event_toggle_changed", false, &data);
}

void CToggle::SetSelected(bool on) {
  if (on == IsSelected()) return;
  CLayoutBase::SetSelected(on);
  if (m_off) m_off->SetAlpha(on ? 0.0f : 1.0f);
  if (m_on) m_on->SetAlpha(on ? 1.0f : 0.0f);
  if (m_thumb) m_thumb->SetX(RestPosition(on));
  Invalidate(true);
}

void CToggle::SetEnabled(bool enabled) {
  if (enabled == IsEnabled()) return;
  for (const auto& part : {m_on, m_off, m_thumb}) {
    if (part) part->SetVisible(enabled);
  }
  if (m_disabled) m_disabled->SetVisible(!enabled);
  CLayoutBase::SetEnabled(enabled);
  HideTooltip();
  Invalidate(true);
}

void CToggle::AttachParts() {
  auto* stage = dynamic_cast<libvint::CStage*>(GetStage());
  if (!stage) return;
  for (const auto& part : {m_on, m_off, m_disabled, m_thumb}) {
    if (!part) continue;
    part->SetParent(this);
    part->SetStage(stage);
  }
}

void CToggle::SetStage(libvint::CStage* stage) {
  CLayoutBase::SetStage(stage);
  AttachParts();
}

void CToggle::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  for (const auto& part : {m_off, m_on, m_thumb, m_disabled}) {
    if (!part) continue;
    const libvint::CLayoutParams& params = *part->GetLayoutParams();
    MeasureChild(*part, PartSpec(widthSpec, params.m_layoutWidth), PartSpec(heightSpec, params.m_layoutHeight));
  }
  SetMeasuredDimension(libvint::MeasureSpec::GetSize(widthSpec), libvint::MeasureSpec::GetSize(heightSpec));
}

void CToggle::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  for (const auto& part : {m_off, m_on, m_thumb, m_disabled}) {
    if (part) LayoutChildByGravity(*part, 0, 0, right - left, bottom - top, false);
  }
  if (m_thumb) m_thumb->SetX(RestPosition(IsSelected()));
  if (m_layoutReported) return;
  m_layoutReported = true;
  PostMessage(VRM_TNDPOKERLIB_TOGGLE_LAID_OUT, CTndVariant());
}

libvint::IJuggler* CToggle::Juggler() const {
  libvint::IStage* stage = GetStage();
  libvint::IWindow* window = stage ? stage->GetWindow() : nullptr;
  return window ? window->GetJuggler() : nullptr;
}

void CToggle::StartAnimation(libvint::IJuggler& juggler) {
  const bool on = IsSelected();
  if (m_offTween) {
    m_offTween->Reset(m_off, m_tweenTimeMs, "linear");
    m_offTween->Animate("alpha", CTndVariant().SetFloat(on ? 1.0f : 0.0f));
  }
  if (m_onTween) {
    m_onTween->Reset(m_on, m_tweenTimeMs, "linear");
    m_onTween->Animate("alpha", CTndVariant().SetFloat(on ? 0.0f : 1.0f));
  }
  m_thumbTween->Reset(m_thumb, m_tweenTimeMs, "easeIn");
  m_thumbTween->Animate("x", CTndVariant(RestPosition(!on)));
  // Held weakly: a toggle gone before its thumb arrives changes nothing.
  std::weak_ptr<CDisplayObject> self = weak_from_this();
  m_thumbTween->SetOnComplete(
      [self](const CTndVariant&) {
        if (const auto toggle = std::dynamic_pointer_cast<CToggle>(self.lock())) toggle->Toggle();
      },
      CTndVariant());
  for (const auto& tween : {m_offTween, m_onTween, m_thumbTween}) {
    if (tween) juggler.Add(tween);
  }
}

bool CToggle::OnTouchBegin(const CTndVariant& record) {
  if (IsTouchable() && IsEnabled()) {
    libvint::IJuggler* juggler = Juggler();
    if (m_animate && m_thumbTween && juggler) {
      StartAnimation(*juggler);
    } else {
      Toggle();
    }
  }
  return CLayoutBase::OnTouchBegin(record);
}

void CToggle::Render(libvint::CRenderSupport* renderSupport, float parentAlpha) {
  if (!IsVisible()) return;
  const float alpha = parentAlpha * GetAlpha();
  for (const auto& part : {m_off, m_on, m_thumb, m_disabled}) {
    if (part && part->IsVisible()) RenderChild(part.get(), renderSupport, alpha);
  }
}

}  // namespace tndpokerlib
