#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/display/frame_layout.h"
#include "tndpokerlib/lobby/game_lab_ratio_range.h"
#include "tndpokerlib/lobby/igame_lab_section_pages_accordion.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

inline constexpr const char* kAccordionPageChangeStartedEvent = "gamelabsectionpagesaccordion_page_change_started";
inline constexpr const char* kAccordionPageChangeFinishedEvent = "gamelabsectionpagesaccordion_page_change_finished";

// A frame layout that shows one page of an adapter whole and every other page
// as a bookmark: the page's small view turned by -90 degrees and shrunk by
// "bookmarkScaleFactor" once per page of distance, stacked left and right of
// the current page. A tap on a bookmark, a quick sideways swipe or the wheel
// changes the page; a change can be animated through channel tables of
// ratio ranges ("ratioRanges..." definitions: {"channel", "range": [start,
// end], "transition"}). Posts 110320 with the new index from itself after
// every change. Made by the creator of "gameLabAccordion"; its owner sets
// the adapter and the current page. Input, layout and frames run on the
// window's render thread with the stage locked; owners call it under the
// stage lock too.
//   accordion->SetAdapter(adapter); accordion->SetCurrentPage(0);
class CGameLabSectionPagesAccordion : public libvint::CFrameLayout, public IGameLabSectionPagesAccordion {
 public:
  static constexpr const char* kTypeName = "gameLabAccordion";

  CGameLabSectionPagesAccordion();
  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  int32_t GetCurrentPage() const override { return m_currentPage; }
  void SetCurrentPage(int32_t index) override;
  int32_t GetTargetPage() const override { return m_targetPage; }
  std::shared_ptr<IGameLabSectionPagesAccordionAdapter> GetAdapter() const override { return m_adapter; }
  void SetAdapter(const std::shared_ptr<IGameLabSectionPagesAccordionAdapter>& adapter) override;
  void ChangePage(int32_t index, bool bySwipe) override;
  bool IsAnimating() const { return m_animating; }
  // The bookmark margin in pixels as the last measure resolved it.
  int32_t GetBookmarkMargin() const { return m_margin; }
  int32_t GetSwipeThreshold() const { return m_swipeThreshold; }
  // The view kept for the page, null when none was built.
  std::shared_ptr<libvint::CDisplayObject> GetStoredView(int32_t index) const;

  // The frame layout's keys, then the accordion's (see the class comment).
  void LoadDefinition(const CTndVariant& record) override;
  void* QueryKind(int32_t kind) override;
  // Deferred while an animation runs.
  void RequestLayout() override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void AdvanceTime(int64_t elapsedMs) override;
  // On a stage the accordion is also one of its timer objects, so that its
  // page changes run inside a parent that steps no children (a scroll layout).
  void SetStage(libvint::CStage* stage) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  bool OnMouseWheel(const CTndVariant& record) override;
  bool CanScrollHorizontally(int32_t direction) const override;
  // Whether the wheel turns a page that way (a negative distance: the next
  // one); inside a scroll layout only once the layout shows its end that way.
  bool CanScrollVerticallyBy(int32_t distance) const override;
  // The accordion routes the pointer to its pages itself.
  bool IsHitTestChildrenDisabled() const override { return true; }

 protected:
  // A range entry of a channel table.
  using SRatioRange = STndGameLabRatioRange;
  using TRatioRanges = std::vector<SRatioRange>;

  virtual bool IsInCurrentPage(int32_t stageX, int32_t stageY) const;
  virtual bool IsOnBookmark(int32_t index, int32_t stageX, int32_t stageY) const;
  virtual int32_t GetBookmarkAt(int32_t stageX, int32_t stageY) const;
  virtual void StepBookmarkAnimation(int32_t elapsedMs);
  virtual void ApplyBookmarkAnimation(float ratio);
  virtual void ApplyIntermediateStep(float ratio);
  virtual void ApplyBookmarkChannel(int32_t channel, float value);
  virtual void ApplySwipeAnimation(float ratio);
  virtual void ApplySwipeChannel(int32_t channel, float value);
  // Replaces the table by the entries of a non-empty array, skipping the
  // malformed ones; anything else leaves it as it was.
  virtual void ParseRatioRanges(const CTndVariant& definition, TRatioRanges& table);
  virtual void NextIntermediatePage();

 private:
  enum class EAnimation { None, Bookmark, Swipe };

  bool IsActive() const;
  bool Contains(const libvint::CDisplayObject* view, int32_t stageX, int32_t stageY) const;
  bool IsBookmark(int32_t index) const;
  libvint::CDisplayObject* Stored(int32_t index) const;
  void ReadMargin(const CTndVariant& value);
  void ResolveMargin();
  float ScaleAt(int32_t distance) const;
  // Half of the bookmark's turned width at scale s.
  static int32_t HalfExtent(const libvint::CDisplayObject& view, float scale);
  void PlaceBookmark(libvint::CDisplayObject& view, int32_t centreX, float scale) const;
  void MeasureAndPlaceOver(libvint::CDisplayObject& view, const libvint::SRect& area);
  void ApplyTable(const TRatioRanges& table, float ratio, float last, bool swipe);
  void SetUpAnimation();
  void TakeStepGeometry();
  void FinishAnimation();
  void FinishRunningAnimation();
  void ServePendingLayout();
  void Post(uint32_t id, int32_t page);
  void DispatchChange(const char* type, int32_t left, int32_t reached);
  void ForgetChildren();
  void RestorePressedScale();
  bool ForwardPointer(const CTndVariant& record);
  bool HandleSwipeMove(int32_t x, int32_t y);
  void StartSwipe(int32_t x, int32_t y, int32_t dx);

  // Configuration.
  bool m_currentPageInCenter = true;
  bool m_animatePageChange = false;
  float m_scaleFactor = 0.95f;
  int32_t m_marginPixels = 2;
  float m_marginViewportFraction = 0.0f;
  int32_t m_marginViewportAxis = 0;  // 0 pixels, 1 width, 2 height
  int32_t m_margin = 2;
  bool m_swipeEnabled = true;
  int32_t m_bookmarkDurationMs = 1000;
  int32_t m_intermediateDurationMs = 150;
  float m_ratioDivider = 0.5f;
  int32_t m_swipeDurationMs = 1000;
  TRatioRanges m_bookmarkRanges;
  TRatioRanges m_intermediateRanges;
  TRatioRanges m_swipeRanges;

  // Pages.
  std::shared_ptr<IGameLabSectionPagesAccordionAdapter> m_adapter;
  int32_t m_pageCount = 0;
  int32_t m_currentPage = -1;
  int32_t m_targetPage = -1;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> m_pageViews;
  std::vector<bool> m_bookmarkBits;
  int32_t m_widestBookmark = 0;

  // Animation.
  bool m_animating = false;
  EAnimation m_animation = EAnimation::None;
  bool m_setUpDone = false;
  bool m_forward = false;
  int32_t m_elapsedMs = 0;
  int32_t m_currentDurationMs = 1000;
  bool m_layoutPending = false;
  std::shared_ptr<libvint::CDisplayObject> m_incomingPage;
  std::shared_ptr<libvint::CDisplayObject> m_outgoingPage;
  std::shared_ptr<libvint::CDisplayObject> m_outgoingBookmark;
  std::shared_ptr<libvint::CDisplayObject> m_runningStep;
  std::shared_ptr<libvint::CDisplayObject> m_nextStep;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> m_intermediateViews;
  libvint::SRect m_outgoingArea;
  int32_t m_startX = 0;
  int32_t m_endX = 0;
  int32_t m_finalX = 0;
  int32_t m_neighbourX = 0;
  int32_t m_neighbourExtent = 0;
  int32_t m_neighbourIndex = -1;
  float m_initialFarScale = 1.0f;
  float m_lastMainRatio = 0.0f;
  float m_lastIntermediateRatio = 0.0f;
  int32_t m_intermediateIndex = -1;
  int32_t m_completedSteps = 0;
  bool m_dividerReached = false;

  // Gestures.
  bool m_touchDown = false;
  bool m_swiping = false;
  bool m_swipeMayChangePage = false;
  bool m_swipeForward = false;
  bool m_gestureLost = false;
  int32_t m_pressedBookmark = -1;
  float m_pressedScale = 1.0f;
  int32_t m_touchStartX = 0;
  int32_t m_touchStartY = 0;
  int32_t m_lastX = 0;
  int64_t m_touchStartNs = 0;
  int64_t m_swipeStartNs = 0;
  int32_t m_swipeThreshold = 0;
  std::weak_ptr<libvint::CDisplayObject> m_touchedChild;
  std::weak_ptr<libvint::CDisplayObject> m_hoveredChild;
};

}  // namespace tndpokerlib
