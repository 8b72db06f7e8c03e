#include "libvint/display/frame_layout.h"

#include <algorithm>

#include "libvint/display/create.h"
#include "libvint/display/gravity.h"
#include "libvint/display/internal/layout_math.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"

namespace libvint {

namespace {

using display_internal::TruncatedProduct;

// The resolved size of one axis: the measure spec's size when exact, the measure spec's size
// marked too small when an upper limit is below the desired size.
int32_t ResolveAxis(int32_t spec, int32_t desired) {
  const int32_t specSize = MeasureSpec::GetSize(spec);
  switch (MeasureSpec::GetMode(spec)) {
    case MeasureSpec::EXACTLY:
      return specSize;
    case MeasureSpec::AT_MOST:
      return specSize < desired ? specSize | MEASURED_STATE_TOO_SMALL : desired;
    default:
      return desired;
  }
}

}  // namespace

CFrameLayout::CFrameLayout() { SetMaxSize(-1, -1); }

std::shared_ptr<CFrameLayout> CFrameLayout::Create() { return TndCreate<CFrameLayout>(); }

std::shared_ptr<CDisplayObject> CFrameLayout::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CFrameLayout>(&record);
}

void CFrameLayout::LoadDefinition(const CTndVariant& record) {
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CLayoutBase::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("measureAllChildren", &value) && value->GetType() == CTndVariant::TYPE_BOOL) {
    m_measureAllChildren = value->ToBool();
  }
}

void* CFrameLayout::QueryKind(int32_t kind) {
  if (kind == kQueryKindFrameLayout) return static_cast<IFrameLayout*>(this);
  if (kind == kQueryKindDisplayObject || kind == kQueryKindQuad) {
    return static_cast<CDisplayObject*>(this);
  }
  return nullptr;
}

void CFrameLayout::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  const bool remeasureParentSized = MeasureSpec::GetMode(widthSpec) != MeasureSpec::EXACTLY ||
                                    MeasureSpec::GetMode(heightSpec) != MeasureSpec::EXACTLY;
  m_parentSizedChildren.clear();
  m_ignoreMeasureChildren.clear();
  int32_t largestWidth = 0;
  int32_t largestHeight = 0;
  int32_t childState = 0;
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    CDisplayObject* const child = ChildObject(index);
    if (!TakesPart(child)) continue;
    const CLayoutParams& params = *child->GetLayoutParams();
    if (params.m_ignoreMeasure) {
      m_ignoreMeasureChildren.push_back(child);
      continue;
    }
    MeasureChildWithMargins(*child, widthSpec, 0, heightSpec, 0);
    const int32_t width = child->GetMeasuredWidth();
    const int32_t height = child->GetMeasuredHeight();
    const SPointF anchor = child->GetAnchor();
    largestWidth =
        std::max(largestWidth, width + params.m_leftMargin + params.m_rightMargin - TruncatedProduct(width, anchor.x));
    largestHeight = std::max(largestHeight,
                             height + params.m_topMargin + params.m_bottomMargin - TruncatedProduct(height, anchor.y));
    childState |= child->GetMeasuredState();
    const bool parentSized = params.m_layoutWidth == kLayoutMatchParent || params.m_layoutHeight == kLayoutMatchParent;
    if (remeasureParentSized && parentSized) m_parentSizedChildren.push_back(child);
  }
  int32_t desiredWidth = std::max(GetPaddingLeft() + GetPaddingRight() + largestWidth, GetMinWidth());
  int32_t desiredHeight = std::max(GetPaddingTop() + GetPaddingBottom() + largestHeight, GetMinHeight());
  int32_t measuredWidth = ResolveAxis(widthSpec, desiredWidth) | (childState & MEASURED_STATE_MASK);
  if (GetMaxWidth() > 0) {
    desiredWidth = std::min(desiredWidth, GetMaxWidth());
    measuredWidth = desiredWidth;
  }
  const int32_t heightState =
      static_cast<int32_t>((static_cast<uint32_t>(childState) << 16) & static_cast<uint32_t>(MEASURED_STATE_MASK));
  int32_t measuredHeight = ResolveAxis(heightSpec, desiredHeight) | heightState;
  if (GetMaxHeight() > 0 && (GetMaxHeight() < desiredHeight || GetMaxHeight() < measuredHeight)) {
    measuredHeight = GetMaxHeight();
    desiredHeight = GetMaxHeight();
  }
  SetMeasuredDimension(measuredWidth, measuredHeight);
  MeasureIgnoringChildren(widthSpec, heightSpec);
  RemeasureParentSized(widthSpec, heightSpec, desiredWidth, desiredHeight);
}

void CFrameLayout::MeasureIgnoringChildren(int32_t widthSpec, int32_t heightSpec) {
  if (m_ignoreMeasureChildren.empty()) return;
  const SSize viewport = GetViewportSize();
  const int32_t width = GetMeasuredWidth();
  const int32_t height = GetMeasuredHeight();
  for (CDisplayObject* const child : m_ignoreMeasureChildren) {
    CLayoutParams& params = *child->GetLayoutParams();
    params.ResolveParentMargins(width, height);
    const int32_t childWidthSpec =
        params.m_layoutWidth == kLayoutMatchParent
            ? MatchParentSpec(width, GetPaddingLeft() + GetPaddingRight() + params.m_leftMargin + params.m_rightMargin)
            : GetChildMeasureSpec(widthSpec, 0, params.m_layoutWidth, params.m_widthFraction, viewport);
    const int32_t childHeightSpec =
        params.m_layoutHeight == kLayoutMatchParent
            ? MatchParentSpec(height, GetPaddingTop() + GetPaddingBottom() + params.m_topMargin + params.m_bottomMargin)
            : GetChildMeasureSpec(heightSpec, 0, params.m_layoutHeight, params.m_heightFraction, viewport);
    child->Measure(childWidthSpec, childHeightSpec);
  }
}

void CFrameLayout::RemeasureParentSized(int32_t widthSpec, int32_t heightSpec, int32_t desiredWidth,
                                        int32_t desiredHeight) {
  // A single such child keeps its first measurement.
  if (m_parentSizedChildren.size() < 2) return;
  const SSize viewport = GetViewportSize();
  for (CDisplayObject* const child : m_parentSizedChildren) {
    CLayoutParams& params = *child->GetLayoutParams();
    params.ResolveParentMargins(desiredWidth, desiredHeight);
    const int32_t horizontal = GetPaddingLeft() + GetPaddingRight() + params.m_leftMargin + params.m_rightMargin;
    const int32_t vertical = GetPaddingTop() + GetPaddingBottom() + params.m_topMargin + params.m_bottomMargin;
    const int32_t childWidthSpec =
        params.m_layoutWidth == kLayoutMatchParent
            ? MatchParentSpec(GetMeasuredWidth(), horizontal)
            : GetChildMeasureSpec(widthSpec, horizontal, params.m_layoutWidth, params.m_widthFraction, viewport);
    const int32_t childHeightSpec =
        params.m_layoutHeight == kLayoutMatchParent
            ? MatchParentSpec(GetMeasuredHeight(), vertical)
            : GetChildMeasureSpec(heightSpec, vertical, params.m_layoutHeight, params.m_heightFraction, viewport);
    child->Measure(childWidthSpec, childHeightSpec);
  }
}

int32_t CFrameLayout::MatchParentSpec(int32_t measuredSize, int32_t paddingAndMargins) const {
  // Paddings and margins larger than the frame leave the child no room, not
  // a negative size.
  const int32_t size = std::clamp(measuredSize - paddingAndMargins, 0, MeasureSpec::SIZE_MASK);
  return MeasureSpec::MakeMeasureSpec(size, MeasureSpec::EXACTLY);
}

void CFrameLayout::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  LayoutChildren(left, top, right, bottom);
  ClearLayoutFlags();
  Invalidate(true);
}

void CFrameLayout::LayoutChildren(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t parentLeft = GetPaddingLeft();
  const int32_t parentRight = right - left - GetPaddingRight();
  const int32_t parentTop = GetPaddingTop();
  const int32_t parentBottom = bottom - top - GetPaddingBottom();
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    CDisplayObject* const child = ChildObject(index);
    if (!TakesPart(child)) continue;
    const CLayoutParams& params = *child->GetLayoutParams();
    const int32_t width = child->GetMeasuredWidth();
    const int32_t height = child->GetMeasuredHeight();
    const int32_t gravity = params.m_gravity;
    const int32_t horizontal = gravity == GRAVITY_NONE ? 0 : gravity & kGravityHorizontalMask;
    const int32_t vertical = gravity == GRAVITY_NONE ? 0 : gravity & kGravityVerticalMask;
    int32_t childLeft = parentLeft + params.m_leftMargin;
    if (horizontal == kGravityCenterHorizontal) {
      childLeft = parentLeft + (parentRight - parentLeft - width) / 2 + params.m_leftMargin - params.m_rightMargin;
    } else if (horizontal == kGravityRight) {
      childLeft = parentRight - width - params.m_rightMargin;
    }
    int32_t childTop = parentTop + params.m_topMargin;
    if (vertical == kGravityCenterVertical) {
      childTop = parentTop + (parentBottom - parentTop - height) / 2 + params.m_topMargin - params.m_bottomMargin;
    } else if (vertical == kGravityBottom) {
      childTop = parentBottom - height - params.m_bottomMargin;
    }
    params.ApplyRelativePosition(parentLeft, parentTop, parentRight, parentBottom, childLeft, childTop);
    if (params.m_pivotX != 0.0f) {
      const int32_t pivotX = TruncatedProduct(width, params.m_pivotX);
      child->SetPivotX(pivotX);
      childLeft += pivotX;
    }
    if (params.m_pivotY != 0.0f) {
      const int32_t pivotY = TruncatedProduct(height, params.m_pivotY);
      child->SetPivotY(pivotY);
      childTop += pivotY;
    }
    child->Layout(childLeft, childTop, childLeft + width, childTop + height);
  }
}

bool CFrameLayout::TakesPart(const CDisplayObject* child) const {
  return child && (m_measureAllChildren || child->IsVisible());
}

CDisplayObject* CFrameLayout::ChildObject(int32_t index) const { return GetChildObjectAt(index); }

}  // namespace libvint
