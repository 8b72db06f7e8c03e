#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace libvint {

class CDisplayObject;
class CListView;

// Keeps a list view's item views while they are not on screen: the children
// of the last layout pass as active views, taken back by position during the
// next pass, and the views that left the screen on one scrap heap per view
// type, offered back to the provider. Views of type -1 go to the skipped
// views, released every frame; fixed views (-2) are never kept. Used only by
// its list, with the stage locked.
class CListViewRecycler {
 public:
  explicit CListViewRecycler(CListView& list) : m_list(list) {}

  // Gives the recycler one empty heap per view type, dropping every view.
  void SetViewTypeCount(int32_t viewTypeCount);
  int32_t GetViewTypeCount() const { return m_viewTypeCount; }
  int32_t GetHeapCount() const { return static_cast<int32_t>(m_scrapHeaps.size()); }
  // Drops every heap's views and the active views.
  void Clear();

  // Records the list's first `count` children, shown from firstPosition on.
  void RecordActiveViews(int32_t count, int32_t firstPosition);
  // The active view of the position, moved out of its slot; empty when none.
  std::shared_ptr<CDisplayObject> TakeActiveView(int32_t position);
  // The active views not taken back leave the list for the heaps.
  void ScrapUnusedActiveViews();
  // Puts a view that left the list on its heap; views of a negative type, or
  // of a type without a heap, are dropped.
  void PutScrapView(const std::shared_ptr<CDisplayObject>& view, int32_t position);
  // A view of the heap, preferring the one that last showed the position.
  std::shared_ptr<CDisplayObject> TakeScrapView(int32_t heap, int32_t position);
  // No heap keeps more views than the active-view vector has slots.
  void TrimScrapHeaps();
  void ReleaseSkippedViews() { m_skippedViews.clear(); }

  // Calls fn on every view of every heap.
  template <class TFn>
  void ForEachScrapView(TFn fn) const {
    for (const auto& heap : m_scrapHeaps) {
      for (const auto& view : heap) fn(*view);
    }
  }
  size_t GetScrapCount(int32_t heap) const;
  size_t GetActiveSlotCount() const { return m_activeViews.size(); }

 private:
  CListView& m_list;
  int32_t m_firstActivePosition = 0;
  int32_t m_viewTypeCount = 0;
  std::vector<std::shared_ptr<CDisplayObject>> m_activeViews;
  std::vector<std::vector<std::shared_ptr<CDisplayObject>>> m_scrapHeaps;
  std::vector<std::shared_ptr<CDisplayObject>> m_skippedViews;
};

}  // namespace libvint
