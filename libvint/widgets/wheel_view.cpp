#include "libvint/widgets/wheel_view.h"

#include "libvint/core/boss.h"
#include "libvint/display/create.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/measure_spec.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/list_view_layout_params.h"

namespace libvint {
namespace {

int32_t MiddleOf(const CDisplayObject& view) { return view.GetY() + view.GetHeight() / 2; }

}  // namespace

std::shared_ptr<CWheelView> CWheelView::Create() { return TndCreate<CWheelView>(); }

std::shared_ptr<CDisplayObject> CWheelView::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CWheelView>(&record);
}

void CWheelView::LoadDefinition(const CTndVariant& record) {
  CListView::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (!record.TryGet("selectorView", &value) || value->GetType() != CTndVariant::TYPE_MAP) return;
  CDisplayObjectsCreator* creator = CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (!creator) return;
  m_selectorView = creator->CreateFromDefinition(*value);
  if (!m_selectorView) return;
  int32_t& gravity = m_selectorView->GetLayoutParams()->m_gravity;
  gravity = (gravity & ~0x60) | 0x10;
  m_selectorView->SetParent(this);
}

void CWheelView::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  CListView::OnMeasure(widthSpec, heightSpec);
  if (!m_selectorView) return;
  MeasureChildWithMargins(*m_selectorView, MeasureSpec::MakeMeasureSpec(GetMeasuredWidth(), MeasureSpec::AT_MOST), 0,
                          MeasureSpec::MakeMeasureSpec(GetMeasuredHeight(), MeasureSpec::AT_MOST), 0);
}

void CWheelView::OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_inLayout = true;
  if (m_selectorView) LayoutChildByGravity(*m_selectorView, 0, 0, right - left, bottom - top, false);
  CListView::OnLayout(changed, left, top, right, bottom);
}

void CWheelView::RenderOverscrollObjects(CRenderSupport* renderSupport, float alpha) {
  CListView::RenderOverscrollObjects(renderSupport, alpha);
  if (m_itemCount > 0 && m_selectorView && m_selectorView->IsRenderable()) m_selectorView->Render(renderSupport, alpha);
}

void CWheelView::SetScrollState(int32_t state) {
  if (state == m_scrollState) return;
  m_scrollState = state;
  if (state == 0) SelectCenterItem();
}

int32_t CWheelView::GetCenterLine() const {
  if (m_selectorView) return m_selectorView->GetY() + m_selectorView->GetHeight() / 2;
  return GetHeight() / 2;
}

void CWheelView::SelectCenterItem() {
  const int32_t center = GetCenterLine();
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    CDisplayObject* child = ChildAt(index);
    SRect bounds;
    child->GetBounds(this, bounds);
    if (bounds.left > 0 || bounds.top > center || bounds.right < 0 || bounds.bottom < center) continue;
    const int32_t position = m_firstPosition + index;
    m_nextSelectedPosition = position;
    SetSelectedPosition(position);
    child->SetSelected(true);
    if (m_dataProvider) m_dataProvider->GetView(position, child->shared_from_this());
    ReportSelectionIfChanged();
    return;
  }
}

void CWheelView::ReportSelectionIfChanged() {
  const int32_t index = m_nextSelectedPosition - m_firstPosition;
  if (m_itemCount > 0 && index >= 0 && index < GetNumChildren()) {
    const CDisplayObject* selected = ChildAt(index);
    OffsetChildrenY(GetCenterLine() - selected->GetHeight() / 2 - selected->GetY());
  }
  CListView::ReportSelectionIfChanged();
}

void CWheelView::UnhighlightPreviousSelection() {
  const int32_t index = m_nextSelectedPosition - m_firstPosition;
  if (index < 0 || !m_dataProvider) return;
  std::shared_ptr<CDisplayObject> view;
  if (index < GetNumChildren()) {
    view = ChildAt(index)->shared_from_this();
  } else if (m_nextSelectedPosition < m_itemCount) {
    view = m_recycler.TakeScrapView(m_dataProvider->GetItemViewType(m_nextSelectedPosition), m_nextSelectedPosition);
  }
  if (!view) return;
  view->SetSelected(false);
  m_dataProvider->GetView(m_nextSelectedPosition, view);
}

void CWheelView::FillBelowAndBound(int32_t height, int32_t center) {
  while (LastChild()->GetBottom() < height && m_firstPosition + GetNumChildren() < m_itemCount) {
    if (!AddScrollItem(m_firstPosition + GetNumChildren(), LastChild()->GetBottom() + m_dividerHeight, true)) break;
  }
  const CDisplayObject* last = LastChild();
  if (m_firstPosition + GetNumChildren() >= m_itemCount && MiddleOf(*last) <= center) {
    OffsetChildrenY(center - MiddleOf(*last));
  }
  while (GetNumChildren() > 1 && FirstChild()->GetBottom() < 0) {
    ScrapChildAt(0, m_firstPosition);
    ++m_firstPosition;
  }
}

void CWheelView::FillAboveAndBound(int32_t height, int32_t center) {
  while (FirstChild()->GetY() > 0 && m_firstPosition > 0) {
    if (!AddScrollItem(m_firstPosition - 1, FirstChild()->GetY() - m_dividerHeight, false)) break;
    --m_firstPosition;
  }
  const CDisplayObject* first = FirstChild();
  if (m_firstPosition == 0 && MiddleOf(*first) > center) OffsetChildrenY(center - MiddleOf(*first));
  while (GetNumChildren() > 1 && LastChild()->GetY() > height) {
    const int32_t index = GetNumChildren() - 1;
    ScrapChildAt(index, m_firstPosition + index);
  }
}

void CWheelView::ScrollItemsBy(int32_t distance, bool /*snap*/, bool /*updateScrollBar*/) {
  CTreeLock lock(*this);
  if (GetNumChildren() == 0) return;
  const int32_t height = GetHeight();
  const int32_t center = GetCenterLine();
  if (distance > 0 && m_firstPosition == 0 && MiddleOf(*FirstChild()) >= center) return;
  const CDisplayObject* last = LastChild();
  if (distance < 0 && m_firstPosition + GetNumChildren() >= m_itemCount &&
      last->GetBottom() - last->GetHeight() / 2 <= center) {
    return;
  }
  OffsetChildrenY(distance);
  UnhighlightPreviousSelection();
  if (distance < 0) {
    FillBelowAndBound(height, center);
  } else {
    FillAboveAndBound(height, center);
  }
  if (m_touchMode == kTouchIdle) SelectCenterItem();
}

}  // namespace libvint
