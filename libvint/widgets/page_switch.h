#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/animation/tween.h"
#include "libvint/display/frame_layout.h"
#include "libvint/widgets/ipage_switch.h"

namespace libvint {

// Shows one page at a time of the pages an adapter supplies. A horizontal
// drag moves the current page with its neighbour; on release the change
// completes or the pages settle back, by how far the page moved. Changes run
// with a named easing over "pageChangeTime" on the stage's frame step. Until
// a drag takes a gesture over, touches and hover go to the child under the
// pointer. Made by definition files as "pageswitch":
//   {"type": "pageswitch", "transition": "easeOutCubic", "pageChangeTime": 250,
//    "pageSwitchRatio": 0.2, "pageMargin": "5vw"}
class CPageSwitch : public CFrameLayout, public IPageSwitch {
 public:
  static std::shared_ptr<CPageSwitch> Create();
  // The creator of "pageswitch".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CPageSwitch();
  ~CPageSwitch() override;

  // A touchable page switch takes the pointer for its children.
  bool IsHitTestChildrenDisabled() const override { return IsTouchable(); }
  // The frame layout's keys, then "transition", "pageChangeTime",
  // "pageSwitchRatio" and "pageMargin".
  void LoadDefinition(const CTndVariant& record) override;
  void* QueryKind(int32_t kind) override;
  // Requests, measure and layout passes are ignored during a change or drag.
  void RequestLayout() override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  // Runs the change animation.
  void AdvanceTime(int64_t elapsedMs) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnMouseEnter(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  bool OnMouseWheel(const CTndVariant& record) override;
  void SetStage(CStage* stage) override;

  // Measures a page just obtained from the adapter as a child.
  virtual void MeasurePage(const std::shared_ptr<CDisplayObject>& page);
  virtual void OnPageChangeFinished(bool notify);
  // Posts VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED and raises
  // "pageswitch_page_selected" with a pointer to the current index.
  virtual void RaisePageSelected();

  int32_t GetCurrentPage() override { return m_currentIndex; }
  void SetCurrentPage(int32_t index) override;
  std::shared_ptr<IPageSwitchAdapter> GetAdapter() override { return m_adapter; }
  void SetAdapter(const std::shared_ptr<IPageSwitchAdapter>& adapter) override;

  int32_t GetPageMargin() const { return m_pageMargin; }
  float GetPageSwitchRatio() const { return m_pageSwitchRatio; }
  int64_t GetPageChangeTime() const { return m_pageChangeTimeMs; }

 private:
  static constexpr uint8_t kMarginPixels = 0;
  static constexpr uint8_t kMarginViewportWidth = 1;
  static constexpr uint8_t kMarginViewportHeight = 2;
  static constexpr uint8_t kMarginPercent = 3;

  bool TakesInput() const;
  bool IsBusy() const { return m_animating || m_dragging; }
  void LoadPageMargin(const CTndVariant& value);
  // The page placed in the switch's box and moved to x.
  void PlacePage(CDisplayObject& page, int32_t x);
  void DragPages(int32_t dx);
  // True when a drag began; false when the gesture is refused or undecided.
  bool DetectDrag(const CTndVariant& record, int32_t x, int32_t y, int32_t dx);
  bool ForwardMove(const CTndVariant& record, int32_t x, int32_t y, int32_t dx);
  std::shared_ptr<CDisplayObject> Alive(const std::weak_ptr<CDisplayObject>& target) const;
  void FinishChangeAtOnce();
  int32_t PageX(int32_t start, int32_t end, double eased) const;

  std::shared_ptr<IPageSwitchAdapter> m_adapter;
  int32_t m_currentIndex = -1;
  int32_t m_targetIndex = -1;
  int32_t m_releasedIndex = -1;
  std::shared_ptr<CDisplayObject> m_currentPage;
  std::shared_ptr<CDisplayObject> m_incomingPage;
  int32_t m_pageMargin = 10;
  uint8_t m_marginUnit = kMarginPixels;
  float m_marginFraction = 0.0f;
  float m_pageSwitchRatio = 0.2f;
  int32_t m_pageCount = 0;
  bool m_animating = false;
  bool m_dragging = false;
  int64_t m_pageChangeTimeMs = 250;
  CTween::TEasing m_transition;
  int64_t m_elapsedMs = 0;
  int32_t m_currentStartX = 0;
  int32_t m_currentEndX = 0;
  int32_t m_incomingStartX = 0;
  int32_t m_incomingEndX = 0;
  int32_t m_touchDownX = 0;
  int32_t m_referenceX = 0;
  int32_t m_touchDownY = 0;
  bool m_touchDown = false;
  int32_t m_incomingIndex = -1;
  bool m_gestureRefused = false;
  bool m_settlingBack = false;
  std::weak_ptr<CDisplayObject> m_hoverTarget;
  std::weak_ptr<CDisplayObject> m_touchTarget;
};

}  // namespace libvint
