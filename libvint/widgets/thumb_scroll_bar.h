#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"
#include "libvint/display/frame_layout.h"
#include "libvint/widgets/iscroll_bar.h"

namespace libvint {

// A scroll position shown as a thumb sliding along a track: the user drags
// the thumb or clicks the track to page, and the bar raises
// "scrollbar.pos_changed" (data: a pointer to its 32-bit position, valid
// during the dispatch). Track and thumb come from the definition's "track"
// and "thumb" records; the bar owns, measures, places and draws them itself,
// outside its child list. Made by definition files as "thumbscrollbar",
// usually nested in a scrolling widget's definition. Drag moves are
// coalesced: at most one, the latest, is applied per frame.
class CThumbScrollBar : public CFrameLayout, public IScrollBar {
 public:
  static std::shared_ptr<CThumbScrollBar> Create();
  // The creator of "thumbscrollbar".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // Vertical, range 0 to 0, page 3, step 1; touchable.
  CThumbScrollBar();

  // The frame layout's keys, then "orientation", "min", "max", "step",
  // "page", "useExtendedTouchArea", "track" and "thumb" (made through the
  // engine's display-object creator, when it has one).
  void LoadDefinition(const CTndVariant& record) override;
  void* QueryKind(int32_t kind) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  // Applies the queued drag move, if any.
  void AdvanceTime(int64_t elapsedMs) override;
  // Draws the track, then the thumb; nothing else.
  void Render(CRenderSupport* renderSupport, float parentAlpha) override;
  // Starts a drag on the thumb (or, with the extended touch area, across
  // the bar at the thumb's place); always true.
  bool OnTouchBegin(const CTndVariant& record) override;
  // Ends a drag at the release point, or pages on a click beside the thumb;
  // false for a click outside the bar or on the thumb.
  bool OnTouchEnd(const CTndVariant& record) override;
  // Queues the move of a running drag; always true.
  bool OnTouchMove(const CTndVariant& record) override;
  void SetStage(CStage* stage) override;

  int32_t GetOrientation() const override { return m_orientation; }
  void SetOrientation(int32_t orientation) override { m_orientation = orientation; }
  int32_t GetMin() const override { return m_min; }
  void SetMin(int32_t min) override;
  int32_t GetMax() const override { return m_max; }
  void SetMax(int32_t max) override;
  int32_t GetPosition() const override { return m_position; }
  void SetPosition(int32_t position) override;
  int32_t GetStep() const override { return m_step; }
  void SetStep(int32_t step) override;
  int32_t GetPage() const override { return m_page; }
  void SetPage(int32_t page) override;

  // The thumb's place in the bar's coordinates, as last laid out or dragged.
  const SRect& GetThumbRect() const { return m_thumbRect; }
  bool IsDragging() const { return m_dragging; }

 protected:
  // Measures the thumb within the given sizes (their low 30 bits).
  virtual void MeasureThumb(int32_t width, int32_t height);
  // Sizes and places the thumb for the model; hides it while the range is
  // below 1.
  virtual void UpdateThumb();
  // Moves the thumb by the drag from the last drag point to (x, y) and, with
  // commit, stores the position it stands for and raises the event when it
  // changed.
  virtual void DragThumbTo(int32_t x, int32_t y, bool commit);
  virtual void NotifyPositionChanged();
  virtual void ProcessPendingMove(const CTndVariant& record);

 private:
  // The record's stage point in the bar's coordinates.
  SPoint ToBarPoint(const CTndVariant& record) const;
  int32_t Clamped(int64_t position) const;
  void ModelChanged();
  void Adopt(const std::shared_ptr<CDisplayObject>& part);
  std::shared_ptr<CDisplayObject> CreatePart(const CTndVariant& record) const;

  int32_t m_orientation = 1;
  int32_t m_min = 0;
  int32_t m_max = 0;
  int32_t m_position = 0;
  int32_t m_step = 1;
  int32_t m_page = 3;
  std::shared_ptr<CDisplayObject> m_track;
  std::shared_ptr<CDisplayObject> m_thumb;
  bool m_extendedTouchArea = false;
  bool m_dragging = false;
  SPoint m_lastDragPoint;
  SRect m_thumbRect;
  // At most one queued touch-move record.
  std::vector<CTndVariant> m_pendingMoves;
};

}  // namespace libvint
