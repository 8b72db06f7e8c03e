#include <algorithm>
#include <utility>

#include "libvint/display/display_object.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"

namespace libvint {

void CDisplayObject::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  const int32_t desiredWidth = std::max(m_minWidth, m_padding.left + m_padding.right);
  const int32_t desiredHeight = std::max(m_minHeight, m_padding.top + m_padding.bottom);
  SetMeasuredDimension(ResolveSize(desiredWidth, m_maxWidth, widthSpec),
                       ResolveSize(desiredHeight, m_maxHeight, heightSpec));
}

void CDisplayObject::OnLayout(bool, int32_t, int32_t, int32_t, int32_t) {}

void CDisplayObject::Measure(int32_t widthSpec, int32_t heightSpec) {
  const bool specsChanged = widthSpec != m_lastWidthSpec || heightSpec != m_lastHeightSpec;
  if (m_measuredOnce && !specsChanged && !m_forceLayout) return;
  m_lastWidthSpec = widthSpec;
  m_lastHeightSpec = heightSpec;
  m_measuredOnce = true;
  OnMeasure(widthSpec, heightSpec);
  m_layoutRequired = true;
}

void CDisplayObject::Remeasure() {
  m_forceLayout = true;
  Measure(m_lastWidthSpec, m_lastHeightSpec);
}

void CDisplayObject::SetMeasuredDimension(int32_t measuredWidth, int32_t measuredHeight) {
  m_measuredWidth = measuredWidth;
  m_measuredHeight = measuredHeight;
}

int32_t CDisplayObject::GetMeasuredState() const {
  const uint32_t widthState = static_cast<uint32_t>(m_measuredWidth) & 0xFF000000u;
  const uint32_t heightState = (static_cast<uint32_t>(m_measuredHeight) >> 16) & 0xFF00u;
  return static_cast<int32_t>(widthState | heightState);
}

int32_t CDisplayObject::ResolveSize(int32_t desired, int32_t maximum, int32_t spec) {
  const int32_t specSize = MeasureSpec::GetSize(spec);
  switch (MeasureSpec::GetMode(spec)) {
    case MeasureSpec::AT_MOST:
      return std::min({desired, specSize, maximum});
    case MeasureSpec::EXACTLY:
      return specSize;
    default:
      return std::min(desired, maximum);
  }
}

void CDisplayObject::Layout(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const bool changed = left != m_x || top != m_y || right - left != m_width || bottom - top != m_height;
  if (!changed && !m_layoutRequired) {
    ClearLayoutFlags();
    return;
  }
  SetPosition(left, top);
  ApplySize(right - left, bottom - top);
  m_layoutRequired = false;
  OnLayout(changed, left, top, right, bottom);
  ClearLayoutFlags();
}

void CDisplayObject::RequestLayout() {
  if (m_ignoreLayoutRequests) return;
  CStage* const stage = m_stage.load();
  if (stage && stage->m_inLayoutPass) {
    stage->DeferLayoutRequest(this);
    return;
  }
  m_forceLayout = true;
  if (m_parent && !m_parent->m_forceLayout) m_parent->RequestLayout();
}

void CDisplayObject::ClearLayoutFlags() {
  m_forceLayout = false;
  m_layoutRequired = false;
}

void CDisplayObject::SetOwnedLayoutParams(std::unique_ptr<CLayoutParams> params) {
  if (!params) return;
  m_layoutParams = std::move(params);
  RequestLayout();
}

void CDisplayObject::SetLayoutParams(const CLayoutParams& params) {
  m_layoutParams->CopyFrom(params);
  RequestLayout();
}

void CDisplayObject::ResolvePercentLayout(const SSize& viewport) {
  m_layoutParams->ResolveViewportMargins(viewport.width, viewport.height);
}

SSize CDisplayObject::GetViewportSize() const {
  const CStage* const stage = m_stage.load();
  return stage ? stage->GetFittedSize() : SSize{0, 0};
}

}  // namespace libvint
