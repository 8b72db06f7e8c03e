#include "libvint/widgets/list_view_recycler.h"

#include "libvint/display/display_object.h"
#include "libvint/widgets/idata_provider.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_layout_params.h"

namespace libvint {

void CListViewRecycler::SetViewTypeCount(int32_t viewTypeCount) {
  m_viewTypeCount = viewTypeCount > 0 ? viewTypeCount : 0;
  m_scrapHeaps.clear();
  m_scrapHeaps.resize(static_cast<size_t>(m_viewTypeCount));
}

void CListViewRecycler::Clear() {
  for (auto& heap : m_scrapHeaps) heap.clear();
  m_activeViews.clear();
  m_skippedViews.clear();
}

void CListViewRecycler::RecordActiveViews(int32_t count, int32_t firstPosition) {
  const size_t slots = count > 0 ? static_cast<size_t>(count) : 0;
  if (m_activeViews.size() < slots) {
    m_activeViews.clear();
    m_activeViews.resize(slots);
  }
  m_firstActivePosition = firstPosition;
  const int32_t children = m_list.GetNumChildren();
  for (int32_t index = 0; index < count && index < children; ++index) {
    CDisplayObject* child = m_list.GetChildObjectAt(index);
    if (GetListLayoutParams(*child).m_viewType == IDataProvider::kItemTypeFixed) continue;
    child->SetTimer(0, false);
    m_activeViews[static_cast<size_t>(index)] = child->shared_from_this();
  }
}

std::shared_ptr<CDisplayObject> CListViewRecycler::TakeActiveView(int32_t position) {
  const int64_t index = static_cast<int64_t>(position) - m_firstActivePosition;
  if (index < 0 || index >= static_cast<int64_t>(m_activeViews.size())) return nullptr;
  return std::move(m_activeViews[static_cast<size_t>(index)]);
}

void CListViewRecycler::ScrapUnusedActiveViews() {
  for (size_t slot = m_activeViews.size(); slot-- > 0;) {
    std::shared_ptr<CDisplayObject> view = std::move(m_activeViews[slot]);
    if (!view) continue;
    view->RemoveFromParent();
    CListViewLayoutParams& params = GetListLayoutParams(*view);
    if (params.m_viewType >= 0 && params.m_viewType < GetHeapCount()) {
      params.m_scrappedFromPosition = m_firstActivePosition + static_cast<int32_t>(slot);
      m_scrapHeaps[static_cast<size_t>(params.m_viewType)].push_back(std::move(view));
    } else if (params.m_viewType != IDataProvider::kItemTypeFixed) {
      m_skippedViews.push_back(std::move(view));
    }
  }
}

void CListViewRecycler::PutScrapView(const std::shared_ptr<CDisplayObject>& view, int32_t position) {
  if (!view) return;
  CListViewLayoutParams& params = GetListLayoutParams(*view);
  params.m_scrappedFromPosition = position;
  if (params.m_viewType < 0 || params.m_viewType >= GetHeapCount()) return;
  view->SetTimer(0, false);
  m_scrapHeaps[static_cast<size_t>(params.m_viewType)].push_back(view);
}

std::shared_ptr<CDisplayObject> CListViewRecycler::TakeScrapView(int32_t heap, int32_t position) {
  if (heap < 0 || heap >= GetHeapCount()) return nullptr;
  auto& views = m_scrapHeaps[static_cast<size_t>(heap)];
  if (views.empty()) return nullptr;
  size_t found = views.size() - 1;
  for (size_t index = 0; index < views.size(); ++index) {
    if (GetListLayoutParams(*views[index]).m_scrappedFromPosition == position) {
      found = index;
      break;
    }
  }
  std::shared_ptr<CDisplayObject> view = std::move(views[found]);
  if (found != views.size() - 1) views[found] = std::move(views.back());
  views.pop_back();
  return view;
}

void CListViewRecycler::TrimScrapHeaps() {
  const size_t limit = m_activeViews.size();
  for (auto& heap : m_scrapHeaps) {
    while (heap.size() > limit) {
      m_skippedViews.push_back(std::move(heap.back()));
      heap.pop_back();
    }
  }
}

size_t CListViewRecycler::GetScrapCount(int32_t heap) const {
  if (heap < 0 || heap >= GetHeapCount()) return 0;
  return m_scrapHeaps[static_cast<size_t>(heap)].size();
}

}  // namespace libvint
