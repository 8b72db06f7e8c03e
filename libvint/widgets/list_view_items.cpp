#include <algorithm>

#include "foundation/numeric_cast.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_layout_params.h"
#include "platform/clock.h"

namespace libvint {
namespace {

constexpr int64_t kSyncSearchBudgetNs = 101000000;
constexpr int32_t kSyncSearchClockStride = 1024;

int32_t ExactlyOf(int32_t size) { return MeasureSpec::MakeMeasureSpec(std::max(size, 0), MeasureSpec::EXACTLY); }

int32_t StartOf(const CDisplayObject& view, bool vertical) { return vertical ? view.GetY() : view.GetX(); }

}  // namespace

std::shared_ptr<CDisplayObject> CListView::ObtainItemView(int32_t position, bool& recycled) {
  recycled = false;
  if (!m_dataProvider) return nullptr;
  const int32_t type = m_dataProvider->GetItemViewType(position);
  std::shared_ptr<CDisplayObject> scrap;
  if (type >= 0 && type < m_recycler.GetHeapCount()) scrap = m_recycler.TakeScrapView(type, position);
  std::shared_ptr<CDisplayObject> view = m_dataProvider->GetView(position, scrap);
  if (scrap) {
    if (view == scrap) {
      recycled = true;
    } else {
      m_recycler.PutScrapView(scrap, position);
    }
  }
  if (!view) return nullptr;
  if (!view->GetStage() && GetStage()) view->SetStage(static_cast<CStage*>(GetStage()));
  GetListLayoutParams(*view).m_viewType = m_dataProvider->GetItemViewType(position);
  return view;
}

int32_t CListView::ItemCrossAxisSpec(const CDisplayObject& view, int32_t spec) const {
  const CLayoutParams& params = *view.GetLayoutParams();
  const bool vertical = m_orientation == kVertical;
  return GetChildMeasureSpec(spec, 0, vertical ? params.m_layoutWidth : params.m_layoutHeight,
                             vertical ? params.m_widthFraction : params.m_heightFraction, GetViewportSize());
}

int32_t CListView::ItemMainAxisSpec(const CDisplayObject& view, int32_t viewType, int32_t spec, bool placing) const {
  const CLayoutParams& params = *view.GetLayoutParams();
  const bool vertical = m_orientation == kVertical;
  const int32_t layoutSize = vertical ? params.m_layoutHeight : params.m_layoutWidth;
  if (layoutSize > 0) return ExactlyOf(layoutSize);
  if (viewType >= 0 && static_cast<size_t>(viewType) < m_itemsDimension.size()) {
    const float share = m_itemsDimension[static_cast<size_t>(viewType)];
    if (!placing || share > 0.0f) {
      const float length = static_cast<float>(vertical ? GetHeight() : GetWidth());
      return ExactlyOf(TndClampToInteger<int32_t>(length * share + 0.5f));
    }
  }
  if (layoutSize == 0) return 0;
  return GetChildMeasureSpec(spec, 0, layoutSize, vertical ? params.m_heightFraction : params.m_widthFraction,
                             GetViewportSize());
}

std::shared_ptr<CDisplayObject> CListView::PlaceItemView(std::shared_ptr<CDisplayObject> view, int32_t position,
                                                         int32_t coordinate, bool forward, bool selected,
                                                         bool recycled) {
  if (!view || !m_dataProvider) return nullptr;
  const bool selectedChanged = selected != view->IsSelected();
  const bool pressed = (m_touchMode == kTouchTapping || m_touchMode == kTouchAbandoned) && position == m_motionPosition;
  const bool needMeasure = !recycled || selectedChanged || view->IsLayoutRequested();
  int32_t viewType = m_dataProvider->GetItemViewType(position);
  CListViewLayoutParams* params = &GetListLayoutParams(*view);
  params->m_viewType = viewType;
  {
    CTreeLock lock(*this);
    if (!((recycled && !params->m_forceAdd) ||
          (params->m_fixedRecycled && viewType == IDataProvider::kItemTypeFixed))) {
      params->m_forceAdd = false;
      if (viewType == IDataProvider::kItemTypeFixed) params->m_fixedRecycled = true;
    }
    AddChildAt(view, forward ? GetNumChildren() : 0);
  }
  if (selectedChanged) {
    view->SetSelected(selected);
    std::shared_ptr<CDisplayObject> replacement = m_dataProvider->GetView(position, view);
    if (replacement && replacement != view && ReplaceChild(view.get(), replacement)) {
      view = replacement;
      params = &GetListLayoutParams(*view);
      params->m_viewType = viewType;
    }
  }
  if (pressed != view->IsActivated()) view->SetActivated(pressed);
  const bool vertical = m_orientation == kVertical;
  if (needMeasure) {
    const int32_t cross = ItemCrossAxisSpec(*view, vertical ? m_widthMeasureSpec : m_heightMeasureSpec);
    const int32_t main = ItemMainAxisSpec(*view, viewType, vertical ? m_heightMeasureSpec : m_widthMeasureSpec, true);
    if (vertical) {
      view->Measure(cross, main);
    } else {
      view->Measure(main, cross);
    }
  } else {
    view->ClearForceLayout();
  }
  const int32_t width = view->GetMeasuredWidth();
  const int32_t height = view->GetMeasuredHeight();
  const int32_t left = vertical ? 0 : (forward ? coordinate : coordinate - width);
  const int32_t top = vertical ? (forward ? coordinate : coordinate - height) : 0;
  if (needMeasure) {
    view->Layout(left, top, left + width, top + height);
  } else {
    view->SetPosition(left, top);
  }
  if (recycled && params->m_scrappedFromPosition != position) Invalidate(true);
  return view;
}

std::shared_ptr<CDisplayObject> CListView::AddItemView(int32_t position, int32_t coordinate, bool forward,
                                                       bool selected) {
  if (!m_dataChanged) {
    if (std::shared_ptr<CDisplayObject> active = m_recycler.TakeActiveView(position)) {
      return PlaceItemView(std::move(active), position, coordinate, forward, selected, true);
    }
  }
  std::shared_ptr<CDisplayObject> view = ObtainItemView(position, m_lastObtainWasScrap);
  return PlaceItemView(std::move(view), position, coordinate, forward, selected, m_lastObtainWasScrap);
}

std::shared_ptr<CDisplayObject> CListView::AddScrollItem(int32_t position, int32_t coordinate, bool forward) {
  bool recycled = false;
  std::shared_ptr<CDisplayObject> view = ObtainItemView(position, recycled);
  return PlaceItemView(std::move(view), position, coordinate, forward, position == m_nextSelectedPosition, recycled);
}

void CListView::ScrapChildAt(int32_t index, int32_t position) {
  std::shared_ptr<CDisplayObject> child = RemoveChildAt(index);
  m_recycler.PutScrapView(child, position);
}

void CListView::MeasureItemView(CDisplayObject& view, int32_t position, int32_t crossSpec) {
  CListViewLayoutParams& params = GetListLayoutParams(view);
  params.m_viewType = m_dataProvider ? m_dataProvider->GetItemViewType(position) : 0;
  params.m_forceAdd = true;
  const int32_t cross = ItemCrossAxisSpec(view, crossSpec);
  const int32_t main = ItemMainAxisSpec(view, params.m_viewType, crossSpec, false);
  if (m_orientation == kVertical) {
    view.Measure(cross, main);
  } else {
    view.Measure(main, cross);
  }
}

int32_t CListView::MeasureItemsHeight(int32_t widthSpec, int32_t start, int32_t end, int32_t maxHeight,
                                      int32_t disallowPartial) {
  return MeasureItemsAlong(true, widthSpec, start, end, maxHeight, disallowPartial);
}

int32_t CListView::MeasureItemsWidth(int32_t heightSpec, int32_t start, int32_t end, int32_t maxWidth,
                                     int32_t disallowPartial) {
  return MeasureItemsAlong(false, heightSpec, start, end, maxWidth, disallowPartial);
}

int32_t CListView::MeasureItemsAlong(bool vertical, int32_t crossSpec, int32_t start, int32_t end, int32_t limit,
                                     int32_t disallowPartial) {
  int64_t total = vertical ? GetPaddingTop() + GetPaddingBottom() : GetPaddingLeft() + GetPaddingRight();
  if (!m_dataProvider) return static_cast<int32_t>(total);
  if (end == -1) end = std::max(m_dataProvider->GetCount(), 0) - 1;
  int64_t saved = 0;
  for (int32_t position = start; position <= end; ++position) {
    bool recycled = false;
    std::shared_ptr<CDisplayObject> view = ObtainItemView(position, recycled);
    if (!view) continue;
    MeasureItemView(*view, position, crossSpec);
    if (position > start) total += vertical ? m_dividerHeight : m_dividerWidth;
    if (GetListLayoutParams(*view).m_viewType >= 0) m_recycler.PutScrapView(view, -1);
    total += vertical ? view->GetMeasuredHeight() : view->GetMeasuredWidth();
    if (total >= limit) {
      const bool partial = disallowPartial >= 0 && position > disallowPartial && saved > 0 && total != limit;
      return partial ? static_cast<int32_t>(saved) : limit;
    }
    if (disallowPartial >= 0 && position >= disallowPartial) saved = total;
  }
  return static_cast<int32_t>(total);
}

void CListView::LayoutItemsVertical() { RunItemLayout(); }

void CListView::LayoutItemsHorizontal() { RunItemLayout(); }

void CListView::RunItemLayout() {
  if (m_blockLayoutRequests) return;
  if (!m_dataProvider) {
    ClearItems();
    Invalidate(true);
    return;
  }
  m_blockLayoutRequests = true;
  const bool vertical = m_orientation == kVertical;
  const int32_t count = GetNumChildren();
  bool hasNewSel = false;
  int32_t newSelStart = 0;
  int32_t oldSelStart = 0;
  int32_t oldFirstStart = 0;
  bool selectedShown = false;
  if (m_layoutMode == kLayoutShowSelection) {
    const int32_t index = m_nextSelectedPosition - m_firstPosition;
    if (index >= 0 && index < count) {
      hasNewSel = true;
      newSelStart = StartOf(*ChildAt(index), vertical);
    }
  } else if (m_layoutMode == kLayoutNormal) {
    const int32_t index = m_selectedPosition - m_firstPosition;
    selectedShown = index >= 0 && index < count;
    if (selectedShown) oldSelStart = StartOf(*ChildAt(index), vertical);
    if (count > 0) oldFirstStart = StartOf(*FirstChild(), vertical);
  }
  if (m_dataChanged) ReconcileAfterDataChange();
  if (m_itemCount == 0) {
    m_blockLayoutRequests = false;
    ClearItems();
    Invalidate(true);
    return;
  }
  // Keeping the first item in place after rows went can leave the next
  // selection beyond the items: the last enabled item takes it.
  if (m_nextSelectedPosition >= m_itemCount) SetNextSelectedPosition(FindEnabledPosition(m_itemCount - 1, false));
  SetSelectedPosition(m_nextSelectedPosition);
  const int32_t first = m_firstPosition;
  {
    CTreeLock lock(*this);
    if (m_dataChanged) {
      for (int32_t index = 0; index < count; ++index) {
        m_recycler.PutScrapView(ChildAt(index)->shared_from_this(), first + index);
      }
    } else {
      m_recycler.RecordActiveViews(count, first);
    }
    RemoveChildren(0, -1);
  }
  const int32_t end = vertical ? GetHeight() : GetWidth();
  auto fillForward = [&](int32_t position, int32_t edge) {
    return vertical ? FillForwardVertical(position, edge) : FillForwardHorizontal(position, edge);
  };
  auto fillAround = [&](int32_t position, int32_t edge) {
    position = std::clamp(position, 0, m_itemCount - 1);
    return vertical ? FillAroundPositionVertical(position, edge) : FillAroundPositionHorizontal(position, edge);
  };
  switch (m_layoutMode) {
    case kLayoutFromStart:
      m_firstPosition = 0;
      fillForward(0, 0);
      if (vertical) {
        RemoveLeadingGapVertical();
      } else {
        RemoveLeadingGapHorizontal();
      }
      break;
    case kLayoutShowSelection:
      if (hasNewSel) {
        if (vertical) {
          FillAtSelectionVertical(newSelStart, 0, end);
        } else {
          FillAtSelectionHorizontal(newSelStart, 0, end);
        }
      } else if (vertical) {
        FillCenteredVertical(0, end);
      } else {
        FillCenteredHorizontal(0, end);
      }
      break;
    case kLayoutAtOffset:
      fillAround(ClampedSelectionPosition(), vertical ? m_specificTop : m_specificLeft);
      break;
    case kLayoutRestoreAnchor:
      fillAround(m_syncPosition, vertical ? m_specificTop : m_specificLeft);
      break;
    default:
      if (count > 0) {
        if (selectedShown && m_selectedPosition < m_itemCount && m_syncBySelectedItem) {
          fillAround(m_selectedPosition, oldSelStart);
        } else if (m_firstPosition < m_itemCount) {
          fillAround(m_firstPosition, oldFirstStart);
        } else {
          fillAround(0, 0);
        }
      } else {
        SetSelectedPosition(0);
        m_firstPosition = 0;
        fillForward(0, 0);
      }
      break;
  }
  m_recycler.ScrapUnusedActiveViews();
  m_layoutMode = kLayoutNormal;
  m_dataChanged = false;
  SetNextSelectedPosition(m_selectedPosition);
  m_blockLayoutRequests = false;
  if (m_itemCount > 0) ReportSelectionIfChanged();
  Invalidate(true);
}

std::shared_ptr<CDisplayObject> CListView::FillForwardVertical(int32_t position, int32_t top) {
  return FillForwardAlong(true, position, top);
}

std::shared_ptr<CDisplayObject> CListView::FillForwardHorizontal(int32_t position, int32_t left) {
  return FillForwardAlong(false, position, left);
}

std::shared_ptr<CDisplayObject> CListView::FillBackwardVertical(int32_t position, int32_t bottom) {
  return FillBackwardAlong(true, position, bottom);
}

std::shared_ptr<CDisplayObject> CListView::FillBackwardHorizontal(int32_t position, int32_t right) {
  return FillBackwardAlong(false, position, right);
}

std::shared_ptr<CDisplayObject> CListView::FillForwardAlong(bool vertical, int32_t position, int32_t edge) {
  std::shared_ptr<CDisplayObject> selectedView;
  const int32_t end = vertical ? GetHeight() : GetWidth();
  while (edge < end && position < m_itemCount) {
    std::shared_ptr<CDisplayObject> view = AddItemView(position, edge, true, position == m_selectedPosition);
    if (!view) break;
    if (position == m_selectedPosition) selectedView = view;
    edge = vertical ? view->GetBottom() + m_dividerHeight : view->GetRight() + m_dividerWidth;
    ++position;
  }
  return selectedView;
}

std::shared_ptr<CDisplayObject> CListView::FillBackwardAlong(bool vertical, int32_t position, int32_t edge) {
  std::shared_ptr<CDisplayObject> selectedView;
  while (edge > 0 && position >= 0) {
    std::shared_ptr<CDisplayObject> view = AddItemView(position, edge, false, position == m_selectedPosition);
    if (!view) break;
    if (position == m_selectedPosition) selectedView = view;
    edge = vertical ? view->GetY() - m_dividerHeight : view->GetX() - m_dividerWidth;
    --position;
  }
  m_firstPosition = position + 1;
  return selectedView;
}

std::shared_ptr<CDisplayObject> CListView::FillAroundPositionVertical(int32_t position, int32_t top) {
  std::shared_ptr<CDisplayObject> view = AddItemView(position, top, true, position == m_selectedPosition);
  m_firstPosition = position;
  if (!view) return nullptr;
  std::shared_ptr<CDisplayObject> above = FillBackwardVertical(position - 1, view->GetY() - m_dividerHeight);
  RemoveLeadingGapVertical();
  std::shared_ptr<CDisplayObject> below = FillForwardVertical(position + 1, view->GetBottom() + m_dividerHeight);
  if (GetNumChildren() > 0) CloseEndGapVertical(GetNumChildren());
  if (position == m_selectedPosition) return view;
  return above ? above : below;
}

std::shared_ptr<CDisplayObject> CListView::FillAroundPositionHorizontal(int32_t position, int32_t left) {
  std::shared_ptr<CDisplayObject> view = AddItemView(position, left, true, position == m_selectedPosition);
  m_firstPosition = position;
  if (!view) return nullptr;
  if (position == m_selectedPosition) AdjustAnchoredItemHorizontal(*view);
  std::shared_ptr<CDisplayObject> before = FillBackwardHorizontal(position - 1, view->GetX() - m_dividerWidth);
  RemoveLeadingGapHorizontal();
  std::shared_ptr<CDisplayObject> after = FillForwardHorizontal(position + 1, view->GetRight() + m_dividerWidth);
  if (GetNumChildren() > 0) CloseEndGapHorizontal(GetNumChildren());
  if (position == m_selectedPosition) return view;
  return before ? before : after;
}

std::shared_ptr<CDisplayObject> CListView::FillCenteredVertical(int32_t start, int32_t end) {
  const int32_t position = ClampedSelectionPosition();
  std::shared_ptr<CDisplayObject> view = AddItemView(position, start, true, true);
  m_firstPosition = position;
  if (!view) return nullptr;
  const int32_t height = view->GetMeasuredHeight();
  if (height <= end - start) view->SetY(view->GetY() + (end - start - height) / 2);
  FillAroundView(*view, position);
  CloseEndGapVertical(GetNumChildren());
  return view;
}

std::shared_ptr<CDisplayObject> CListView::FillCenteredHorizontal(int32_t start, int32_t end) {
  const int32_t position = ClampedSelectionPosition();
  std::shared_ptr<CDisplayObject> view = AddItemView(position, start, true, true);
  m_firstPosition = position;
  if (!view) return nullptr;
  const int32_t width = view->GetMeasuredWidth();
  if (width <= end - start) view->SetX(view->GetX() + (end - start - width) / 2);
  AdjustAnchoredItemHorizontal(*view);
  FillAroundView(*view, position);
  CloseEndGapHorizontal(GetNumChildren());
  return view;
}

std::shared_ptr<CDisplayObject> CListView::FillAtSelectionVertical(int32_t selectedTop, int32_t start, int32_t end) {
  const int32_t position = ClampedSelectionPosition();
  std::shared_ptr<CDisplayObject> view = AddItemView(position, selectedTop, true, true);
  m_firstPosition = position;
  if (!view) return nullptr;
  if (view->GetBottom() > end) {
    view->SetY(view->GetY() - std::min(view->GetY() - start, view->GetBottom() - end));
  } else if (view->GetY() < start) {
    view->SetY(view->GetY() + std::min(start - view->GetY(), end - view->GetBottom()));
  }
  FillAroundView(*view, position);
  CloseEndGapVertical(GetNumChildren());
  return view;
}

std::shared_ptr<CDisplayObject> CListView::FillAtSelectionHorizontal(int32_t selectedLeft, int32_t start, int32_t end) {
  const int32_t position = ClampedSelectionPosition();
  std::shared_ptr<CDisplayObject> view = AddItemView(position, selectedLeft, true, true);
  m_firstPosition = position;
  if (!view) return nullptr;
  if (view->GetRight() > end) {
    view->SetX(view->GetX() - std::min(view->GetX() - start, view->GetRight() - end));
  } else if (view->GetX() < start) {
    view->SetX(view->GetX() + std::min(start - view->GetX(), end - view->GetRight()));
  }
  AdjustAnchoredItemHorizontal(*view);
  FillAroundView(*view, position);
  CloseEndGapHorizontal(GetNumChildren());
  return view;
}

std::shared_ptr<CDisplayObject> CListView::FillAroundView(CDisplayObject& view, int32_t position) {
  if (m_orientation == kVertical) {
    std::shared_ptr<CDisplayObject> above = FillBackwardVertical(position - 1, view.GetY() - m_dividerHeight);
    RemoveLeadingGapVertical();
    std::shared_ptr<CDisplayObject> below = FillForwardVertical(position + 1, view.GetBottom() + m_dividerHeight);
    return above ? above : below;
  }
  std::shared_ptr<CDisplayObject> before = FillBackwardHorizontal(position - 1, view.GetX() - m_dividerWidth);
  RemoveLeadingGapHorizontal();
  std::shared_ptr<CDisplayObject> after = FillForwardHorizontal(position + 1, view.GetRight() + m_dividerWidth);
  return before ? before : after;
}

void CListView::RemoveLeadingGapVertical() {
  CDisplayObject* first = FirstChild();
  if (!first) return;
  const int32_t delta = first->GetY() - (m_firstPosition != 0 ? m_dividerHeight : 0);
  if (delta > 0) OffsetChildrenY(-delta);
}

void CListView::RemoveLeadingGapHorizontal() {
  CDisplayObject* first = FirstChild();
  if (!first) return;
  const int32_t delta = first->GetX() - (m_firstPosition != 0 ? m_dividerWidth : 0);
  if (delta > 0) OffsetChildrenX(-delta);
}

void CListView::CloseEndGapVertical(int32_t childCount) {
  if (childCount <= 0 || GetNumChildren() == 0 || m_firstPosition + childCount != m_itemCount) return;
  int32_t gap = GetHeight() - LastChild()->GetBottom();
  const int32_t firstTop = FirstChild()->GetY();
  if (gap <= 0 || (m_firstPosition <= 0 && firstTop >= 0)) return;
  if (m_firstPosition == 0) gap = std::min(gap, -firstTop);
  OffsetChildrenY(gap);
  if (m_firstPosition > 0) {
    FillBackwardVertical(m_firstPosition - 1, FirstChild()->GetY() - m_dividerHeight);
    RemoveLeadingGapVertical();
  }
}

void CListView::CloseEndGapHorizontal(int32_t childCount) {
  if (childCount <= 0 || GetNumChildren() == 0 || m_firstPosition + childCount != m_itemCount) return;
  int32_t gap = GetWidth() - LastChild()->GetRight();
  const int32_t firstLeft = FirstChild()->GetX();
  if (gap <= 0 || (m_firstPosition <= 0 && firstLeft >= 0)) return;
  if (m_firstPosition == 0) gap = std::min(gap, -firstLeft);
  OffsetChildrenX(gap);
  if (m_firstPosition > 0) {
    FillBackwardHorizontal(m_firstPosition - 1, FirstChild()->GetX() - m_dividerWidth);
    RemoveLeadingGapHorizontal();
  }
}

void CListView::SetSelectedPosition(int32_t position) {
  m_selectedPosition = position;
  m_selectedItemId = ItemIdAt(position);
}

void CListView::SetNextSelectedPosition(int32_t position) {
  m_nextSelectedPosition = position;
  m_nextSelectedItemId = ItemIdAt(position);
  if (m_needSync && m_syncMode == 0 && position >= 0) {
    m_syncPosition = position;
    m_syncItemId = m_nextSelectedItemId;
  }
}

void CListView::ReportSelectionIfChanged() {
  if (m_selectedPosition == m_reportedPosition && m_selectedItemId == m_reportedItemId) return;
  OnSelectionChanged();
  m_reportedPosition = m_selectedPosition;
  m_reportedItemId = m_selectedItemId;
}

void CListView::OnSelectionChanged() { RaiseItemSelected(); }

void CListView::RaiseItemSelected() {
  const int32_t position = m_nextSelectedPosition;
  if (position < 0 || !m_dataProvider) return;
  SItemSelected selected{position, m_dataProvider->GetItemId(position)};
  DispatchEventWith("listview_item_selected", false, &selected);
  CTndVariant payload;
  payload.SetKey("selection", selected.position);
  payload.SetKey("id", selected.id);
  PostMessage(kMessageItemSelected, payload);
}

void CListView::RaiseSelectedItemClicked(CTndVariant record) {
  const int32_t position = m_nextSelectedPosition;
  if (position < 0 || !m_dataProvider) return;
  record.SetKey("selection", position);
  record.SetKey("id", m_dataProvider->GetItemId(position));
  CTndVariant timestamp;
  timestamp.SetInt64(platform::clock::MonotonicNs() / 1000000);
  record.SetKey("timestamp", timestamp);
  DispatchEventWith("listview_selected_item_clicked", false, &record);
  PostMessage(kMessageSelectedItemClicked, record);
}

int32_t CListView::ClampedSelectionPosition() const {
  const int32_t position = m_selectedPosition >= 0 ? m_selectedPosition : m_resurrectPosition;
  return std::clamp(position, 0, std::max(m_itemCount - 1, 0));
}

int32_t CListView::FindEnabledPosition(int32_t position, bool forward) const {
  if (!m_dataProvider) return kNoPosition;
  const int32_t count = m_dataProvider->GetCount();
  if (m_areAllItemsEnabled) return (position < 0 || position >= count) ? kNoPosition : position;
  if (!forward) {
    for (position = std::min(position, count - 1); position >= 0; --position) {
      if (m_dataProvider->IsEnabled(position)) return position;
    }
    return kNoPosition;
  }
  for (position = std::max(position, 0); position < count; ++position) {
    if (m_dataProvider->IsEnabled(position)) return position;
  }
  return kNoPosition;
}

void CListView::DropSelection() {
  if (m_selectedPosition == kNoPosition) return;
  if (m_layoutMode != kLayoutAtOffset) m_resurrectPosition = m_selectedPosition;
  if (m_nextSelectedPosition >= 0 && m_nextSelectedPosition != m_selectedPosition) {
    m_resurrectPosition = m_nextSelectedPosition;
  }
  SetSelectedPosition(kNoPosition);
  SetNextSelectedPosition(kNoPosition);
}

void CListView::ResetSelectionForTouch(bool flag) {
  if (!flag) return;
  DropSelection();
  const int32_t length = m_orientation == kVertical ? GetHeight() : GetWidth();
  if (GetNumChildren() > 0 && length > 0) RunItemLayoutByOrientation();
}

void CListView::SetSelection(int32_t position) {
  if (!m_dataProvider) return;
  if (m_dataProvider->GetCount() != m_itemCount) {
    m_nextSelectedPosition = position;
    return;
  }
  position = std::clamp(position, 0, std::max(m_itemCount - 1, 0));
  if (position == m_selectedPosition) return;
  SetNextSelectedPosition(position);
  m_layoutMode = kLayoutShowSelection;
  if (m_orientation == kVertical) {
    m_specificTop = 0;
  } else {
    m_specificLeft = 0;
  }
  if (!IsLayoutRequested()) RunItemLayoutByOrientation();
  Invalidate(true);
}

void CListView::ShowPositionAtTop(int32_t position, int32_t offset) {
  ShowPositionAt(position, offset + GetPaddingTop(), m_specificTop);
}

void CListView::ShowPositionAtLeft(int32_t position, int32_t offset) {
  ShowPositionAt(position, offset + GetPaddingLeft(), m_specificLeft);
}

void CListView::ShowPositionAt(int32_t position, int32_t start, int32_t& specificStart) {
  if (!m_dataProvider) return;
  if (IsTouchInProgress()) {
    m_resurrectPosition = position;
    if (position < 0) return;
  } else {
    position = FindEnabledPosition(position, true);
    if (position < 0) return;
    SetNextSelectedPosition(position);
  }
  m_layoutMode = kLayoutAtOffset;
  specificStart = start;
  if (m_needSync) {
    m_syncPosition = position;
    m_syncItemId = m_dataProvider->GetItemId(position);
  }
  RequestLayout();
}

void CListView::RememberScrollAnchor() {
  if (GetNumChildren() == 0) return;
  const bool vertical = m_orientation == kVertical;
  m_needSync = true;
  m_syncHeight = GetHeight();
  m_syncWidth = GetWidth();
  int32_t& offset = vertical ? m_specificTop : m_specificLeft;
  // A selected row scrolled out of sight does not pull the list back to it
  // when the data changes: the rows in sight stay.
  const int32_t selectedIndex = m_selectedPosition - m_firstPosition;
  if (m_syncBySelectedItem && m_selectedPosition >= 0 && selectedIndex >= 0 && selectedIndex < GetNumChildren()) {
    m_syncItemId = m_nextSelectedItemId;
    m_syncPosition = m_nextSelectedPosition;
    offset = StartOf(*ChildAt(selectedIndex), vertical);
    m_syncMode = 0;
    return;
  }
  m_syncPosition = m_firstPosition;
  const int32_t count = m_dataProvider ? m_dataProvider->GetCount() : 0;
  m_syncItemId = (m_firstPosition >= 0 && m_firstPosition < count) ? ItemIdAt(m_firstPosition) : kNoItemId;
  offset = StartOf(*FirstChild(), vertical);
  m_syncMode = 1;
}

int32_t CListView::FindSyncPositionById(int32_t seed, int32_t count) const {
  const int32_t indexed = m_dataProvider->FindItemIdPosition(m_syncItemId);
  if (indexed != IDataProvider::kPositionUnknown) {
    return indexed >= 0 && indexed < count && m_dataProvider->GetItemId(indexed) == m_syncItemId ? indexed
                                                                                                 : kNoPosition;
  }
  seed = std::clamp(seed, 0, count - 1);
  const int64_t startNs = platform::clock::MonotonicNs();
  int32_t low = seed;
  int32_t high = seed;
  bool upNext = false;
  for (int32_t visited = 1;; ++visited) {
    if (m_dataProvider->GetItemId(seed) == m_syncItemId) return seed;
    // Reading the clock costs as much as comparing a row: the budget is
    // looked at once per stride, which overshoots it by a stride at most.
    if (visited % kSyncSearchClockStride == 0 && platform::clock::MonotonicNs() - startNs >= kSyncSearchBudgetNs)
      return kNoPosition;
    const bool hitLow = low == 0;
    const bool hitHigh = high == count - 1;
    if (hitLow && hitHigh) return kNoPosition;
    if (hitLow || (upNext && !hitHigh)) {
      seed = ++high;
      upNext = false;
    } else {
      seed = --low;
      upNext = true;
    }
  }
}

void CListView::ReconcileAfterDataChange() {
  const int32_t count = m_itemCount;
  const bool vertical = m_orientation == kVertical;
  if (count > 0 && m_needSync) {
    m_needSync = false;
    if (m_syncMode == 1 || (m_syncMode == 0 && IsTouchInProgress())) {
      m_layoutMode = kLayoutRestoreAnchor;
      m_syncPosition = std::clamp(m_syncPosition, 0, count - 1);
      return;
    }
    if (m_syncItemId != kNoItemId) {
      const int32_t found = FindSyncPositionById(m_syncPosition, count);
      if (found >= 0 && FindEnabledPosition(found, true) == found) {
        m_syncPosition = found;
        const bool sameSize = vertical ? GetHeight() == m_syncHeight : GetWidth() == m_syncWidth;
        m_layoutMode = sameSize ? kLayoutRestoreAnchor : kLayoutShowSelection;
        SetNextSelectedPosition(found);
        return;
      }
    }
  }
  if (count > 0) {
    if (!IsTouchInProgress()) {
      const int32_t position = std::clamp(GetSelectedPosition(), 0, count - 1);
      int32_t enabled = FindEnabledPosition(position, true);
      if (enabled < 0) enabled = FindEnabledPosition(position, false);
      if (enabled >= 0) {
        SetNextSelectedPosition(enabled);
        return;
      }
    } else if (m_resurrectPosition >= 0) {
      return;
    }
  }
  m_selectedPosition = kNoPosition;
  m_selectedItemId = kNoItemId;
  m_nextSelectedPosition = kNoPosition;
  m_nextSelectedItemId = kNoItemId;
  m_layoutMode = kLayoutFromStart;
  m_needSync = false;
  ReportSelectionIfChanged();
}

void CListView::RunItemLayoutByOrientation() {
  if (m_orientation == kVertical) {
    LayoutItemsVertical();
  } else {
    LayoutItemsHorizontal();
  }
}

}  // namespace libvint
