#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/display/frame_layout.h"
#include "libvint/widgets/velocity_tracker.h"

namespace libvint {

class CDisplayObjectsCreator;
class CEventListener;
class CScrollLayoutFlingRunner;
class IEvent;

// A vertical scrolling viewport: a frame layout with one content child that
// may be as tall as it likes, moved up by the scroll position so that the
// part the position selects shows. The content scrolls by dragging, the
// wheel, the navigation keys, an optional scroll bar ("scrollbar") and code;
// an over-scroll header and footer hint at content above and below. The
// layout routes the pointer itself: it decides whether a press drags the
// content or belongs to the descendant under it, and passes presses, moves,
// releases and hover on to that descendant. Off the desktop a released drag
// flings on. Made by definition files as "scrolllayout":
//   {"type": "scrolllayout", "scrollbarShowMode": "scrolling",
//    "children": [{"type": "linearlayout", ...}]}
class CScrollLayout : public CFrameLayout {
 public:
  // The touch states of a press.
  static constexpr int32_t kScrollIdle = -1;
  static constexpr int32_t kScrollPressed = 0;
  static constexpr int32_t kScrollPressedDesktop = 1;
  static constexpr int32_t kScrollBarDrag = 2;
  static constexpr int32_t kScrollDragging = 3;
  static constexpr int32_t kScrollFlinging = 4;
  static constexpr int32_t kScrollDraggingOverScroll = 5;
  static constexpr int32_t kScrollOverScrolling = 6;

  // The scroll bar's show modes.
  static constexpr int32_t kScrollBarWhileScrollable = 0;
  static constexpr int32_t kScrollBarAlways = 1;
  static constexpr int32_t kScrollBarWhileScrolling = 2;

  // A new layout, object and reference count in one allocation; empty when
  // the allocation fails.
  static std::shared_ptr<CScrollLayout> Create();
  // The creator of "scrolllayout": Create, then LoadDefinition for a map.
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // Touchable and focusable; with a fling runner off the desktop.
  CScrollLayout();
  ~CScrollLayout() override;

  // The layout routes the pointer to its descendants itself.
  bool IsHitTestChildrenDisabled() const override { return true; }
  // The hovered descendant's cursor, else the touch target's, else its own.
  int32_t GetCursor() const override;
  // The frame layout's keys, then "fillLayoutViewport", "overscroll_header",
  // "overscroll_footer", "scrollbar" and "scrollbarShowMode".
  void LoadDefinition(const CTndVariant& record) override;
  // The layout's own bounds, grown to take in a visible, touchable scroll bar.
  void GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const override;
  // Each adds nothing while the layout has a child: it holds at most one.
  void AddChildSorted(const std::shared_ptr<CDisplayObject>& child, int32_t zOrder,
                      bool requestLayout = false) override;
  void AddChild(const std::shared_ptr<CDisplayObject>& child, bool requestLayout = false) override;
  void AddChildAt(const std::shared_ptr<CDisplayObject>& child, int32_t index, bool requestLayout = false) override;
  // Places the content at minus the scroll position (clamped to what the
  // content's height allows), the decorations by their gravity, and updates
  // the scroll bar.
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // The frame's measure with the content's height unlimited, the
  // decorations, the fill-viewport stretch and the drag slop.
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  // The fling runner's frame step; the layout has no timer or tooltip step.
  void AdvanceTime(int64_t elapsedMs) override;
  // The content, the header and footer by the scroll position, all clipped
  // to the layout; then the scroll bar, unclipped. No background.
  void Render(CRenderSupport* renderSupport, float parentAlpha) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnMouseEnter(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  // Hands the turn to the descendant under the pointer when it can scroll
  // by it, else scrolls 10 pixels per unit; always posts 522 and answers true.
  bool OnMouseWheel(const CTndVariant& record) override;
  bool OnTouchCancel(const CTndVariant& record) override;
  // Page up and down, end, home and the up and down arrows, without shift or
  // ctrl; false when there is nothing to scroll.
  bool OnKeyDown(const CTndVariant& record) override;
  // Also attaches the decorations to the stage, and registers the layout as
  // a timer object when it has a fling runner.
  void SetStage(CStage* stage) override;
  // The content's width as a frame child's; its height unlimited.
  void MeasureChildWithMargins(CDisplayObject& child, int32_t widthSpec, int32_t widthUsed, int32_t heightSpec,
                               int32_t heightUsed) override;
  void MeasureChild(CDisplayObject& child, int32_t widthSpec, int32_t heightSpec) override;

  virtual bool IsFillViewport() const { return m_fillViewport; }
  // Requests a layout when the value changes.
  virtual void SetFillViewport(bool fill);
  // How many pixels of content lie above the viewport.
  virtual int32_t GetScrollY() const { return m_scrollY; }
  // Moves to y clamped to the scroll range and lays out; nothing while the
  // range is 0.
  virtual void ScrollTo(int32_t y);
  using CFrameLayout::CanScroll;
  // Whether the content is taller than the layout less its vertical padding.
  virtual bool CanScroll() const;
  // The vertical padding plus the content's height less the layout's
  // height, at least 0; 0 without content.
  virtual int32_t GetScrollRange() const;
  // Moves the content down by delta (limited to less than the inner
  // height); true when it was blocked at an edge (or there is no content),
  // false when it moved or delta is 0 at an edge.
  virtual bool ScrollBy(int32_t delta);
  // Shows or hides the scroll bar by its show mode and gives it the
  // content's height, the layout's height and the scroll position.
  virtual void UpdateScrollBar();
  // The "scrollbar.pos_changed" handler: scrolls to the bar's position.
  virtual void OnScrollBarPositionChanged(IEvent* event);

  int32_t GetTouchState() const { return m_touchState; }
  bool HasFlingRunner() const { return m_flingRunner != nullptr; }
  int32_t GetScrollBarShowMode() const { return m_scrollBarShowMode; }
  const std::shared_ptr<CDisplayObject>& GetOverscrollHeader() const { return m_overscrollHeader; }
  const std::shared_ptr<CDisplayObject>& GetOverscrollFooter() const { return m_overscrollFooter; }
  const std::shared_ptr<CDisplayObject>& GetScrollBar() const { return m_scrollBar; }

 private:
  friend class CScrollLayoutFlingRunner;

  bool TakesInput() const;
  CDisplayObject* Content() const;
  bool IsOnScrollBar(int32_t x, int32_t y) const;
  // The press is taken by the descendant under the point, if any.
  void PassPressOn(const CTndVariant& record, int32_t x, int32_t y);
  // The drag decision of a press that has not dragged yet; sets forward
  // when the move is to go to the descendants.
  void DecideDrag(const CTndVariant& record, int32_t x, int32_t y, int32_t dy, bool& forward);
  // Passes a move to the descendants; true when one of them took it.
  bool ForwardMove(const CTndVariant& record, int32_t x, int32_t y, int32_t dy, bool pressed);
  void ReleaseDrag();
  void ReleaseOverScroll();
  void RelayoutInPlace();
  void LoadDecorations(const CTndVariant& record);
  // Makes the decoration of the key (a non-empty record) and adopts it;
  // empty when the key gives none or nothing can make it.
  std::shared_ptr<CDisplayObject> CreateDecoration(CDisplayObjectsCreator& creator, const CTndVariant& record,
                                                   const char* key, int32_t clearGravity, int32_t setGravity);
  void SetScrollBar(const std::shared_ptr<CDisplayObject>& bar);
  void AdoptDecoration(CDisplayObject& decoration);
  void StopFling();

  bool m_fillViewport = false;
  int32_t m_scrollY = 0;
  bool m_isDragging = false;
  bool m_childOwnsGesture = false;
  int32_t m_lastY = 0;
  int32_t m_lastX = 0;
  int32_t m_touchState = kScrollIdle;
  int32_t m_overflingDistance = 0;
  int32_t m_keyScrollStep = 5;
  int32_t m_wheelScrollStep = 10;
  std::weak_ptr<CDisplayObject> m_hoveredChild;
  std::weak_ptr<CDisplayObject> m_touchTarget;
  CVelocityTracker m_velocityTracker;
  std::unique_ptr<CScrollLayoutFlingRunner> m_flingRunner;
  std::shared_ptr<CDisplayObject> m_overscrollHeader;
  std::shared_ptr<CDisplayObject> m_overscrollFooter;
  std::shared_ptr<CDisplayObject> m_scrollBar;
  std::shared_ptr<CEventListener> m_scrollBarListener;
  int32_t m_scrollBarShowMode = kScrollBarWhileScrollable;
};

}  // namespace libvint
