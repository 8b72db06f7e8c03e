#include "libvint/display/layout_base.h"

#include "libvint/display/display_helpers.h"
#include "libvint/display/gravity.h"
#include "libvint/display/internal/layout_math.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/vertex_data_2d.h"
#include "libvint/render/render_support.h"

namespace libvint {

namespace {

using display_internal::ShareOf;
using display_internal::TruncatedProduct;

class CObjectLock {
 public:
  explicit CObjectLock(CDisplayObject& object) : m_object(object) { m_object.Lock(); }
  ~CObjectLock() { m_object.Unlock(); }
  CObjectLock(const CObjectLock&) = delete;
  CObjectLock& operator=(const CObjectLock&) = delete;

 private:
  CDisplayObject& m_object;
};

}  // namespace

void CLayoutBase::LoadDefinition(const CTndVariant& record) {
  CDisplayObject::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("layout_background", &value)) {
    m_backgroundColor = TndParseColor(*value);
    m_hasBackground = true;
  }
  if (record.TryGet("hoveredLayout", &value)) m_hoveredLayout = value->ToBool();
  if (record.TryGet("colorHover", &value)) m_hoverColor = TndParseColor(*value);
}

bool CLayoutBase::OnMouseEnter(const CTndVariant& record) {
  if (IsHoverActive() && !m_hovering) {
    CObjectLock lock(*this);
    m_hovering = true;
    m_colorBeforeHover = GetColor();
    m_childColorsBeforeHover.clear();
    SetColor(m_hoverColor);
    for (int32_t index = 0; index < GetNumChildren(); ++index) {
      auto child = std::dynamic_pointer_cast<CDisplayObject>(GetChildAt(index));
      if (!child) continue;
      m_childColorsBeforeHover.emplace_back(child, child->GetColor());
      child->SetColor(m_hoverColor);
    }
  }
  return CDisplayObject::OnMouseEnter(record);
}

bool CLayoutBase::OnMouseLeave(const CTndVariant& record) {
  if (m_hovering) {
    CObjectLock lock(*this);
    m_hovering = false;
    SetColor(m_colorBeforeHover);
    for (const auto& [weakChild, color] : m_childColorsBeforeHover) {
      if (const std::shared_ptr<CDisplayObject> child = weakChild.lock()) child->SetColor(color);
    }
    m_childColorsBeforeHover.clear();
  }
  return CDisplayObject::OnMouseLeave(record);
}

void CLayoutBase::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport || (!m_hasBackground && !m_hovering)) return;
  if (GetWidth() <= 0 || GetHeight() <= 0) return;
  CVertexData2D vertices(4);
  vertices.SetQuad(0, 0.0f, 0.0f, static_cast<float>(GetWidth()), static_cast<float>(GetHeight()));
  vertices.SetColor(m_hovering ? m_hoverColor : m_backgroundColor);
  TRenderQuad quad;
  vertices.GetQuad(0, quad);
  renderSupport->BatchTexturedQuad(quad, GetGPUProgramName(), nullptr, GetBlendFunc(), alpha);
}

bool CLayoutBase::IsHoverActive() const { return m_hoveredLayout && IsEnabled() && IsTouchable() && IsVisible(); }

int32_t CLayoutBase::GetChildMeasureSpec(int32_t parentSpec, int32_t padding, int32_t childSize, float childFraction,
                                         const SSize& viewport) {
  const int32_t mode = MeasureSpec::GetMode(parentSpec);
  if (mode == MeasureSpec::MODE_MASK) return 0;
  const int32_t specSize = MeasureSpec::GetSize(parentSpec);
  const int32_t available = std::max(0, specSize - padding);
  if (childSize == kLayoutPercentOfViewportWidth) {
    return MeasureSpec::MakeMeasureSpec(ShareOf(viewport.width, childFraction), MeasureSpec::EXACTLY);
  }
  if (childSize == kLayoutPercentOfViewportHeight) {
    return MeasureSpec::MakeMeasureSpec(ShareOf(viewport.height, childFraction), MeasureSpec::EXACTLY);
  }
  if (childSize >= 0) return MeasureSpec::MakeMeasureSpec(childSize, MeasureSpec::EXACTLY);
  const int32_t share = ShareOf(specSize, childFraction);
  switch (childSize) {
    case kLayoutMatchParent:
      if (mode == MeasureSpec::UNSPECIFIED) return MeasureSpec::MakeMeasureSpec(0, mode);
      return MeasureSpec::MakeMeasureSpec(available, mode);
    case kLayoutWrapContent:
      if (mode == MeasureSpec::UNSPECIFIED) return MeasureSpec::MakeMeasureSpec(0, mode);
      return MeasureSpec::MakeMeasureSpec(available, MeasureSpec::AT_MOST);
    case kLayoutPercentOfParent:
      return MeasureSpec::MakeMeasureSpec(share, mode);
    default:
      return 0;
  }
}

void CLayoutBase::MeasureChildWithMargins(CDisplayObject& child, int32_t widthSpec, int32_t widthUsed,
                                          int32_t heightSpec, int32_t heightUsed) {
  CLayoutParams& params = *child.GetLayoutParams();
  params.ResolveParentMargins(MeasureSpec::GetSize(widthSpec), MeasureSpec::GetSize(heightSpec));
  const SSize viewport = GetViewportSize();
  if (params.HasViewportMargins()) child.ResolvePercentLayout(viewport);
  const int32_t horizontal =
      GetPaddingLeft() + GetPaddingRight() + params.m_leftMargin + params.m_rightMargin + widthUsed;
  const int32_t vertical =
      GetPaddingTop() + GetPaddingBottom() + params.m_topMargin + params.m_bottomMargin + heightUsed;
  child.Measure(GetChildMeasureSpec(widthSpec, horizontal, params.m_layoutWidth, params.m_widthFraction, viewport),
                GetChildMeasureSpec(heightSpec, vertical, params.m_layoutHeight, params.m_heightFraction, viewport));
}

void CLayoutBase::MeasureChild(CDisplayObject& child, int32_t widthSpec, int32_t heightSpec) {
  const CLayoutParams& params = *child.GetLayoutParams();
  const SSize viewport = GetViewportSize();
  child.Measure(GetChildMeasureSpec(widthSpec, GetPaddingLeft() + GetPaddingRight(), params.m_layoutWidth,
                                    params.m_widthFraction, viewport),
                GetChildMeasureSpec(heightSpec, GetPaddingTop() + GetPaddingBottom(), params.m_layoutHeight,
                                    params.m_heightFraction, viewport));
}

void CLayoutBase::MeasureChildren(int32_t widthSpec, int32_t heightSpec) {
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    CDisplayObject* const child = GetChildObjectAt(index);
    if (child->IsVisible()) MeasureChild(*child, widthSpec, heightSpec);
  }
}

void CLayoutBase::LayoutChildByGravity(CDisplayObject& child, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       bool forceLeft) {
  const CLayoutParams& params = *child.GetLayoutParams();
  const int32_t width = child.GetMeasuredWidth();
  const int32_t height = child.GetMeasuredHeight();
  const int32_t gravity = params.m_gravity;
  const int32_t horizontal = gravity == GRAVITY_NONE ? 0 : gravity & kGravityHorizontalMask;
  const int32_t vertical = gravity == GRAVITY_NONE ? 0 : gravity & kGravityVerticalMask;
  int32_t x = left + params.m_leftMargin;
  if (horizontal == kGravityCenterHorizontal) {
    x = left + ((right - width - left) >> 1) + params.m_leftMargin - params.m_rightMargin;
  } else if (horizontal == kGravityRight && !forceLeft) {
    x = right - params.m_rightMargin - width;
  }
  int32_t y = top + params.m_topMargin;
  if (vertical == kGravityCenterVertical) {
    y = top + ((bottom - height - top) >> 1) + params.m_topMargin - params.m_bottomMargin;
  } else if (vertical == kGravityBottom) {
    y = bottom - params.m_bottomMargin - height;
  }
  params.ApplyRelativePosition(left, top, right, bottom, x, y);
  if (params.m_pivotX != 0.0f) {
    const int32_t pivotX = TruncatedProduct(width, params.m_pivotX);
    child.SetPivotX(pivotX);
    x += pivotX;
  }
  if (params.m_pivotY != 0.0f) {
    const int32_t pivotY = TruncatedProduct(height, params.m_pivotY);
    child.SetPivotY(pivotY);
    y += pivotY;
  }
  child.Layout(x, y, x + width, y + height);
}

}  // namespace libvint
