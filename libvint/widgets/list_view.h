#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/variant.h"
#include "libvint/display/layout_base.h"
#include "libvint/widgets/idata_observer.h"
#include "libvint/widgets/ilist_view.h"
#include "libvint/widgets/list_view_recycler.h"
#include "libvint/widgets/velocity_tracker.h"

namespace libvint {

class CEventListener;
class CListViewFlingRunner;
class IEvent;
class IListDataProvider;

// The engine's recycling list: a container that shows a long run of items
// from a data provider along one axis while holding display objects only for
// the items on screen. Item views come from IDataProvider::GetView, are
// placed one after another with an optional divider between neighbours, and
// go to per-type scrap heaps when they leave the screen, to be offered back
// as convert views. A press and release on an enabled item selects it
// (event "listview_item_selected", message 4097) and clicks it
// ("listview_selected_item_clicked", 4098). Made by definition files as
// "listview" or in code:
//   auto list = CListView::Create(); list->SetDataProvider(provider);
// Everything runs with the stage locked: the passes inside the stage's
// layout pass, input on the render thread, the provider's notifications on
// the thread that changed the rows (which holds the stage lock).
class CListView : public CLayoutBase, public IListView {
 public:
  static constexpr int32_t kNoPosition = -1;
  static constexpr int32_t kNoItemId = static_cast<int32_t>(0x80000000u);
  static constexpr int32_t kVertical = 1;
  static constexpr int32_t kHorizontal = 0;

  static constexpr int32_t kLayoutNormal = 0;
  static constexpr int32_t kLayoutFromStart = 1;
  static constexpr int32_t kLayoutShowSelection = 2;
  static constexpr int32_t kLayoutAtOffset = 4;
  static constexpr int32_t kLayoutRestoreAnchor = 5;

  static constexpr int32_t kTouchIdle = -1;
  static constexpr int32_t kTouchDown = 0;
  static constexpr int32_t kTouchTapping = 1;
  static constexpr int32_t kTouchAbandoned = 2;
  static constexpr int32_t kTouchDragging = 3;
  static constexpr int32_t kTouchFlinging = 4;
  static constexpr int32_t kTouchOverDrag = 5;
  static constexpr int32_t kTouchOverFling = 6;

  static constexpr uint32_t kMessageItemSelected = 4097;
  static constexpr uint32_t kMessageSelectedItemClicked = 4098;

  // The data of "listview_item_selected", valid during the dispatch.
  struct SItemSelected {
    int32_t position;
    int32_t id;
  };

  // Tells its list about the provider's changes; shared with the provider.
  class CDataSetObserver : public IDataObserver {
   public:
    explicit CDataSetObserver(CListView* list) : m_list(list) {}
    void OnChanged() override;
    void OnInvalidated() override;
    // The list forgets its observer before it goes.
    void Detach() { m_list = nullptr; }

   private:
    CListView* m_list;
  };

  static std::shared_ptr<CListView> Create();
  // The creator of "listview".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CListView();
  ~CListView() override;
  CListView(const CListView&) = delete;
  CListView& operator=(const CListView&) = delete;

  // The layout keys, then "orientation", "items_dimension",
  // "overscroll_header", "overscroll_footer", "scrollbar", "items_divider",
  // "scrollbarShowMode", "showScrollbarAlways" and "syncBySelectedItem".
  void LoadDefinition(const CTndVariant& record) override;
  void* QueryKind(int32_t kind) override;
  void SetFocused(bool focused) override;
  void GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const override;
  void RequestLayout() override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void AdvanceTime(int64_t elapsedMs) override;
  void Render(CRenderSupport* renderSupport, float parentAlpha) override;
  void Invalidate(bool redraw) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnDoubleClick(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnMouseEnter(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  bool OnMouseWheel(const CTndVariant& record) override;
  bool OnTouchCancel(const CTndVariant& record) override;
  bool OnKeyDown(const CTndVariant& record) override;
  bool CanScrollVerticallyBy(int32_t delta) const override;
  void SetStage(CStage* stage) override;

  int32_t GetOrientation() const override { return m_orientation; }
  void SetOrientation(int32_t orientation) override;
  std::shared_ptr<IListDataProvider> GetDataProvider() const override { return m_dataProvider; }
  void SetDataProvider(const std::shared_ptr<IListDataProvider>& provider) override;
  int32_t GetCount() const override { return m_itemCount; }
  int32_t GetSelectedPosition() const override { return m_nextSelectedPosition; }
  int32_t GetSelectedItemId() const override { return m_nextSelectedItemId; }
  void SetSelection(int32_t position) override;
  void ShowPositionAtTop(int32_t position, int32_t offset) override;
  void ShowPositionAtLeft(int32_t position, int32_t offset) override;
  std::shared_ptr<CDisplayObject> GetDivider() const override { return m_divider; }
  void SetDivider(const std::shared_ptr<CDisplayObject>& divider) override;
  IScrollBar* GetScrollBar() const override;
  int32_t GetScrollBarPosition() const override;
  void SetScrollBarPosition(int32_t position) override;

  virtual int32_t ItemIdAt(int32_t position) const;
  virtual std::shared_ptr<CDisplayObject> GetSelectedItemView() const;
  virtual int32_t GetFirstShownPosition() const { return m_firstPosition; }
  virtual void SetExternalScrollBar(const std::shared_ptr<CDisplayObject>& scrollBar);
  virtual void ClearItems();

  // Moves the items by distance pixels along the axis (positive shows
  // earlier items), recycling views that leave and adding views to fill.
  virtual void ScrollItemsBy(int32_t distance, bool snap, bool updateScrollBar);

  int32_t GetTouchMode() const { return m_touchMode; }
  int32_t GetScrollState() const { return m_scrollState; }
  int32_t GetLayoutMode() const { return m_layoutMode; }
  int32_t GetScrollBarShowMode() const { return m_scrollBarShowMode; }
  bool IsSyncBySelectedItem() const { return m_syncBySelectedItem; }
  const std::vector<float>& GetItemsDimension() const { return m_itemsDimension; }
  const std::shared_ptr<CDisplayObject>& GetOverscrollHeader() const { return m_overscrollHeader; }
  const std::shared_ptr<CDisplayObject>& GetOverscrollFooter() const { return m_overscrollFooter; }
  const std::shared_ptr<CDisplayObject>& GetOwnScrollBar() const { return m_scrollBar; }
  int32_t GetDividerHeight() const { return m_dividerHeight; }
  int32_t GetDividerWidth() const { return m_dividerWidth; }
  const CListViewRecycler& GetRecycler() const { return m_recycler; }
  int32_t GetPlatformId() const { return m_platformId; }
  bool HasFlingRunner() const { return m_flingRunner != nullptr; }

  // Scroll-bar units: hundredths of an item.
  virtual int32_t ScrollBarExtent() const;
  virtual int32_t ScrollBarRange() const;
  virtual int32_t ScrollBarOffset() const;
  // Sets the scroll bar's values and visibility (only the visibility when asked).
  void UpdateScrollBar(bool visibilityOnly);

 protected:
  friend class CDataSetObserver;
  friend class CListViewFlingRunner;
  friend class CListViewRecycler;

  virtual void SetSelectedPosition(int32_t position);
  virtual void SetNextSelectedPosition(int32_t position);
  virtual void ReportSelectionIfChanged();
  virtual void OnSelectionChanged();
  virtual void RaiseItemSelected();
  virtual void RaiseSelectedItemClicked(CTndVariant record);
  virtual int32_t ClampedSelectionPosition() const;
  virtual int32_t FindEnabledPosition(int32_t position, bool forward) const;
  virtual void MeasureItemView(CDisplayObject& view, int32_t position, int32_t crossSpec);
  virtual int32_t MeasureItemsHeight(int32_t widthSpec, int32_t start, int32_t end, int32_t maxHeight,
                                     int32_t disallowPartial);
  virtual int32_t MeasureItemsWidth(int32_t heightSpec, int32_t start, int32_t end, int32_t maxWidth,
                                    int32_t disallowPartial);
  virtual void LayoutItemsVertical();
  virtual void LayoutItemsHorizontal();
  virtual std::shared_ptr<CDisplayObject> FillForwardHorizontal(int32_t position, int32_t left);
  virtual std::shared_ptr<CDisplayObject> FillBackwardHorizontal(int32_t position, int32_t right);
  virtual std::shared_ptr<CDisplayObject> FillAroundPositionHorizontal(int32_t position, int32_t left);
  virtual std::shared_ptr<CDisplayObject> FillCenteredVertical(int32_t start, int32_t end);
  virtual std::shared_ptr<CDisplayObject> FillCenteredHorizontal(int32_t start, int32_t end);
  virtual std::shared_ptr<CDisplayObject> FillAtSelectionVertical(int32_t selectedTop, int32_t start, int32_t end);
  virtual std::shared_ptr<CDisplayObject> FillAtSelectionHorizontal(int32_t selectedLeft, int32_t start, int32_t end);
  virtual void RemoveLeadingGapHorizontal();
  virtual void CloseEndGapHorizontal(int32_t childCount);
  virtual void AddItemBeforeHorizontal(CDisplayObject& child, int32_t position);
  virtual void AddItemAfterHorizontal(CDisplayObject& child, int32_t position);
  virtual bool RecyclesMeasuredItems() const { return true; }
  virtual bool BeginDragIfPastSlopVertical(int32_t x, int32_t y);
  virtual bool BeginDragIfPastSlopHorizontal(int32_t x, int32_t y);
  virtual void DragScrollVertical(int32_t x, int32_t y);
  virtual void DragScrollHorizontal(int32_t x, int32_t y);
  virtual void SetScrollState(int32_t state) { m_scrollState = state; }
  virtual int32_t ItemPositionAtPoint(int32_t x, int32_t y) const;
  virtual bool HitsWithSlop(int32_t x, int32_t y, int32_t slop) const;
  virtual void ResetSelectionForTouch(bool flag);
  virtual void DropSelection();
  virtual void RenderOverscrollObjects(CRenderSupport* renderSupport, float alpha);
  // Called on the anchored item of a horizontal fill (the selected item of
  // FillAroundPositionHorizontal, the item of FillCenteredHorizontal and
  // FillAtSelectionHorizontal) before the fills around it; nothing here.
  virtual void AdjustAnchoredItemHorizontal(CDisplayObject& /*view*/) {}

  std::shared_ptr<CDisplayObject> FillForwardVertical(int32_t position, int32_t top);
  std::shared_ptr<CDisplayObject> FillBackwardVertical(int32_t position, int32_t bottom);
  // Adds items from position on, forward (leading edge at `edge`, until the
  // end of the list's area) or backward (trailing edge at `edge`, until its
  // start), along the list's axis; the selected item's view, if added.
  std::shared_ptr<CDisplayObject> FillForwardAlong(bool vertical, int32_t position, int32_t edge);
  std::shared_ptr<CDisplayObject> FillBackwardAlong(bool vertical, int32_t position, int32_t edge);
  std::shared_ptr<CDisplayObject> FillAroundPositionVertical(int32_t position, int32_t top);
  std::shared_ptr<CDisplayObject> FillAroundView(CDisplayObject& view, int32_t position);
  void RemoveLeadingGapVertical();
  void CloseEndGapVertical(int32_t childCount);
  void RememberScrollAnchor();
  // Shows the position with its start at `start` on the main axis, which
  // goes to `specificStart` (the specific top or left).
  void ShowPositionAt(int32_t position, int32_t start, int32_t& specificStart);
  // A press that moved past the slop along the axis becomes a drag.
  bool BeginDragIfPastSlop(bool vertical, int32_t x, int32_t y);
  void ReconcileAfterDataChange();
  int32_t ItemPositionAtAxis(int32_t coordinate) const;
  void OnScrollBarPositionChanged(IEvent* event);
  // A fling step's move, at most one length less one pixel; true, moving
  // nothing, when the items are at the edge the distance points to.
  bool ScrollItemsByClamped(int32_t distance);

  // The view of the position from the provider, offered a scrap view;
  // recycled says whether the provider gave that scrap view back.
  std::shared_ptr<CDisplayObject> ObtainItemView(int32_t position, bool& recycled);
  // Inserts the view as a child (last when forward, first otherwise), sets
  // its states, measures it when needed and puts its leading (forward) or
  // trailing edge at coordinate. Returns the view placed, empty when none.
  std::shared_ptr<CDisplayObject> PlaceItemView(std::shared_ptr<CDisplayObject> view, int32_t position,
                                                int32_t coordinate, bool forward, bool selected, bool recycled);
  std::shared_ptr<CDisplayObject> AddItemView(int32_t position, int32_t coordinate, bool forward, bool selected);
  // Adds and places one item for a scroll step.
  std::shared_ptr<CDisplayObject> AddScrollItem(int32_t position, int32_t coordinate, bool forward);
  // The items' extent along the list's axis (heights when vertical) from
  // start to end with padding and dividers, measured with crossSpec across;
  // limit when reached (or the last extent that ends on a whole item past
  // disallowPartial, when that is 0 or more).
  int32_t MeasureItemsAlong(bool vertical, int32_t crossSpec, int32_t start, int32_t end, int32_t limit,
                            int32_t disallowPartial);
  // The view leaves the list for its scrap heap.
  void ScrapChildAt(int32_t index, int32_t position);
  CDisplayObject* ChildAt(int32_t index) const { return GetChildObjectAt(index); }
  CDisplayObject* FirstChild() const { return GetNumChildren() > 0 ? GetChildObjectAt(0) : nullptr; }
  CDisplayObject* LastChild() const { return GetNumChildren() > 0 ? GetChildObjectAt(GetNumChildren() - 1) : nullptr; }
  bool IsTouchInProgress() const { return m_touchMode >= kTouchDown && m_touchMode <= kTouchDragging; }
  // The item layout pass of either orientation.
  void RunItemLayout();
  void RunItemLayoutByOrientation();
  // The position of m_syncItemId searched outwards from seed within the
  // search budget; kNoPosition when not found in time.
  int32_t FindSyncPositionById(int32_t seed, int32_t count) const;
  int32_t ItemMainAxisSpec(const CDisplayObject& view, int32_t viewType, int32_t spec, bool placing) const;
  int32_t ItemCrossAxisSpec(const CDisplayObject& view, int32_t spec) const;
  void LoadDecoration(const CTndVariant& record, const char* key, std::shared_ptr<CDisplayObject>& target,
                      int32_t clearVertical, int32_t setVertical, int32_t clearHorizontal, int32_t setHorizontal);
  void ScrollVerticalBy(int32_t distance, bool snap);
  void ScrollHorizontalBy(int32_t distance, bool snap);
  // The fills of a vertical scroll step at the top and at the bottom.
  void FillTopAfterScroll();
  void FillBottomAfterScroll();
  // The list and the item view at the position take or lose the pressed look.
  void SetPressed(int32_t position, bool pressed);
  // The release of a drag: ends idle, or starts a fling off the desktop.
  void ReleaseDrag();
  // Makes the list its window's focused object.
  void TakeWindowFocus();

  int32_t m_orientation = kVertical;
  std::shared_ptr<IListDataProvider> m_dataProvider;
  std::shared_ptr<CDisplayObject> m_divider;
  std::shared_ptr<CDisplayObject> m_overscrollHeader;
  std::shared_ptr<CDisplayObject> m_overscrollFooter;
  int32_t m_dividerHeight = 0;
  int32_t m_dividerWidth = 0;
  int32_t m_widthMeasureSpec = 0;
  int32_t m_heightMeasureSpec = 0;
  bool m_lastObtainWasScrap = false;
  bool m_inLayout = false;
  bool m_blockLayoutRequests = false;
  int32_t m_specificTop = 0;
  int32_t m_specificLeft = 0;
  int32_t m_layoutMode = kLayoutNormal;
  int32_t m_touchMode = kTouchIdle;
  int32_t m_scrollState = 0;
  int32_t m_motionPosition = 0;
  int32_t m_motionCorrection = 0;
  int32_t m_motionX = 0;
  int32_t m_motionY = 0;
  int32_t m_lastX = 0;
  int32_t m_lastY = 0;
  int32_t m_edgeOverscrollDistance = 0;
  int32_t m_overflingDistance = 0;
  bool m_touchOnScrollBar = false;
  bool m_dataChanged = false;
  bool m_areAllItemsEnabled = true;
  int32_t m_itemCount = 0;
  int32_t m_firstPosition = 0;
  int32_t m_selectedPosition = kNoPosition;
  int32_t m_selectedItemId = kNoItemId;
  int32_t m_reportedPosition = kNoPosition;
  int32_t m_reportedItemId = kNoItemId;
  int32_t m_nextSelectedPosition = kNoPosition;
  int32_t m_nextSelectedItemId = kNoItemId;
  int32_t m_resurrectPosition = kNoPosition;
  std::vector<float> m_itemsDimension;
  int32_t m_scrollBarShowMode = 0;
  bool m_needSync = false;
  int32_t m_syncPosition = 0;
  int32_t m_syncItemId = kNoItemId;
  int32_t m_syncHeight = 0;
  int32_t m_syncWidth = 0;
  int32_t m_syncMode = 1;
  bool m_syncBySelectedItem = true;
  CListViewRecycler m_recycler;
  std::shared_ptr<CDataSetObserver> m_observer;
  CVelocityTracker m_velocityTracker;
  // Only off the desktop.
  std::unique_ptr<CListViewFlingRunner> m_flingRunner;
  int32_t m_platformId = 1;
  std::shared_ptr<CDisplayObject> m_scrollBar;
  std::shared_ptr<CDisplayObject> m_externalScrollBar;
  std::shared_ptr<CEventListener> m_scrollBarListener;
  int32_t m_scrollBarPosition = 0;
  std::vector<CTndVariant> m_pendingScrollBarMoves;
};

}  // namespace libvint
