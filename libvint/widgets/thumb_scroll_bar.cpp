#include "libvint/widgets/thumb_scroll_bar.h"

#include <algorithm>

#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/create.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/display/tree_lock.h"
#include "libvint/render/render_support.h"

namespace libvint {

namespace {

constexpr int32_t kHorizontal = 0;
constexpr int32_t kStateBits = static_cast<int32_t>(0xFF000000u);

int32_t ToInt(double value) { return TndClampToInteger<int32_t>(value); }

int32_t ResolveWanted(int32_t wanted, int32_t spec) {
  const int32_t size = MeasureSpec::GetSize(spec);
  switch (MeasureSpec::GetMode(spec)) {
    case MeasureSpec::EXACTLY:
      return size;
    case MeasureSpec::AT_MOST:
      return size < wanted ? size | MEASURED_STATE_TOO_SMALL : wanted;
    default:
      return wanted;
  }
}

// The part of a measured size its anchor moves before its position does not count.
int32_t WantedExtent(int32_t measured, int32_t marginA, int32_t marginB, float anchor) {
  const int32_t anchored = ToInt(static_cast<float>(measured) * anchor);
  return std::max(ToInt(static_cast<double>(measured) + marginA + marginB - anchored), 0);
}

}  // namespace

std::shared_ptr<CThumbScrollBar> CThumbScrollBar::Create() { return TndCreate<CThumbScrollBar>(); }

std::shared_ptr<CDisplayObject> CThumbScrollBar::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CThumbScrollBar>(&record);
}

CThumbScrollBar::CThumbScrollBar() {
  AdvanceEachFrame();
  SetTouchable(true);
}

void CThumbScrollBar::LoadDefinition(const CTndVariant& record) {
  CFrameLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("orientation", &value) && value->GetType() == CTndVariant::TYPE_STRING) {
    if (value->GetStringRef() == "horizontal") SetOrientation(kHorizontal);
    if (value->GetStringRef() == "vertical") SetOrientation(1);
  }
  if (record.TryGet("min", &value)) SetMin(value->ToInt32());
  if (record.TryGet("max", &value)) SetMax(value->ToInt32());
  if (record.TryGet("step", &value)) SetStep(value->ToInt32());
  if (record.TryGet("page", &value)) SetPage(value->ToInt32());
  if (record.TryGet("useExtendedTouchArea", &value)) m_extendedTouchArea = value->ToBool();
  if (record.TryGet("track", &value)) {
    if (std::shared_ptr<CDisplayObject> track = CreatePart(*value)) {
      track->SetVisible(true);
      m_track = track;
      Adopt(m_track);
    }
  }
  if (record.TryGet("thumb", &value)) {
    if (std::shared_ptr<CDisplayObject> thumb = CreatePart(*value)) {
      thumb->SetTouchable(true);
      m_thumb = thumb;
      Adopt(m_thumb);
    }
  }
}

void* CThumbScrollBar::QueryKind(int32_t kind) {
  if (kind == kQueryKindScrollBar) return static_cast<IScrollBar*>(this);
  return CFrameLayout::QueryKind(kind);
}

void CThumbScrollBar::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  LayoutChildren(left, top, right, bottom);
  ClearLayoutFlags();
  Invalidate(true);
  if (m_track) LayoutChildByGravity(*m_track, 0, 0, GetWidth(), GetHeight(), false);
  UpdateThumb();
}

void CThumbScrollBar::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  int32_t wantedWidth = 0;
  int32_t wantedHeight = 0;
  int32_t trackState = 0;
  if (m_track) {
    MeasureChildWithMargins(*m_track, widthSpec, 0, heightSpec, 0);
    const CLayoutParams& lp = *m_track->GetLayoutParams();
    wantedWidth = WantedExtent(m_track->GetMeasuredWidth(), lp.m_leftMargin, lp.m_rightMargin, m_track->GetAnchor().x);
    wantedHeight =
        WantedExtent(m_track->GetMeasuredHeight(), lp.m_topMargin, lp.m_bottomMargin, m_track->GetAnchor().y);
    trackState = m_track->GetMeasuredState();
  }
  MeasureThumb(MeasureSpec::GetSize(widthSpec), MeasureSpec::GetSize(heightSpec));
  wantedWidth = std::max(wantedWidth, GetMinWidth());
  wantedHeight = std::max(wantedHeight, GetMinHeight());
  int32_t width = ResolveWanted(wantedWidth, widthSpec) | (trackState & kStateBits);
  if (GetMaxWidth() > 0) width = std::min(GetMaxWidth(), wantedWidth);
  int32_t height = ResolveWanted(wantedHeight, heightSpec) |
                   static_cast<int32_t>((static_cast<uint32_t>(trackState) & 0xFF00u) << 16);
  if (GetMaxHeight() > 0 && (GetMaxHeight() < wantedHeight || GetMaxHeight() < height)) height = GetMaxHeight();
  SetMeasuredDimension(width, height);
}

void CThumbScrollBar::AdvanceTime(int64_t elapsedMs) {
  CFrameLayout::AdvanceTime(elapsedMs);
  if (m_pendingMoves.empty()) return;
  const CTndVariant move = m_pendingMoves.front();
  m_pendingMoves.clear();
  ProcessPendingMove(move);
}

void CThumbScrollBar::Render(CRenderSupport* renderSupport, float parentAlpha) {
  if (!IsVisible()) return;
  const float alpha = parentAlpha * GetAlpha();
  for (const std::shared_ptr<CDisplayObject>& part : {m_track, m_thumb}) {
    if (!part || !part->IsVisible()) continue;
    if (renderSupport) {
      renderSupport->PushMatrix();
      renderSupport->PrependMatrix(part->GetLocalMatrix());
    }
    part->Render(renderSupport, alpha);
    if (renderSupport) renderSupport->PopMatrix();
  }
}

bool CThumbScrollBar::OnTouchBegin(const CTndVariant& record) {
  if (!m_thumb || !m_thumb->IsVisible()) return true;
  const SPoint point = ToBarPoint(record);
  bool starts = point.x >= m_thumbRect.left && point.x <= m_thumbRect.right && point.y >= m_thumbRect.top &&
                point.y <= m_thumbRect.bottom;
  if (!starts && m_extendedTouchArea) {
    if (m_orientation == kHorizontal) {
      starts = point.y >= 0 && point.y <= GetHeight() && point.x >= m_thumbRect.left &&
               point.x <= static_cast<int64_t>(m_thumbRect.left) + GetWidth();
    } else {
      starts = point.x >= 0 && point.x <= GetWidth() && point.y >= m_thumbRect.top && point.y <= m_thumbRect.bottom;
    }
  }
  if (starts) {
    m_lastDragPoint = point;
    m_dragging = true;
  }
  return true;
}

bool CThumbScrollBar::OnTouchEnd(const CTndVariant& record) {
  const SPoint point = ToBarPoint(record);
  if (m_dragging) {
    CTreeLock lock(*this);
    m_dragging = false;
    // A move still queued is covered by the release point.
    m_pendingMoves.clear();
    if (m_max != m_min) {
      DragThumbTo(point.x, point.y, true);
      Invalidate(true);
    }
    return true;
  }
  if (!m_thumb || point.x < 0 || point.y < 0 || point.x >= GetWidth() || point.y >= GetHeight()) return false;
  const bool horizontal = m_orientation == kHorizontal;
  const int32_t along = horizontal ? point.x : point.y;
  const int32_t thumbStart = horizontal ? m_thumbRect.left : m_thumbRect.top;
  const int32_t thumbEnd = horizontal ? m_thumbRect.right : m_thumbRect.bottom;
  int64_t target = 0;
  if (along < thumbStart) {
    target = static_cast<int64_t>(m_position) - m_page;
  } else if (along > thumbEnd) {
    target = static_cast<int64_t>(m_position) + m_page;
  } else {
    return false;
  }
  SetPosition(ToInt(static_cast<double>(target)));
  NotifyPositionChanged();
  return true;
}

bool CThumbScrollBar::OnTouchMove(const CTndVariant& record) {
  if (m_max == m_min || !m_dragging) return true;
  CTreeLock lock(*this);
  if (m_pendingMoves.empty()) {
    m_pendingMoves.push_back(record);
  } else {
    m_pendingMoves.front() = record;
  }
  Invalidate(true);
  return true;
}

void CThumbScrollBar::SetStage(CStage* stage) {
  CFrameLayout::SetStage(stage);
  // Detached parts leave the stage too, so that none keeps a stage that may go.
  for (const std::shared_ptr<CDisplayObject>& part : {m_track, m_thumb}) {
    if (!part) continue;
    part->SetParent(this);
    part->SetStage(stage);
  }
  IStage* current = GetStage();
  if (!current) return;
  if (std::shared_ptr<CDisplayObject> self = weak_from_this().lock()) current->AddTimerObject(self);
}

void CThumbScrollBar::SetMin(int32_t min) {
  if (min == m_min) return;
  m_min = min;
  ModelChanged();
}

void CThumbScrollBar::SetMax(int32_t max) {
  if (max == m_max) return;
  m_max = max;
  ModelChanged();
}

void CThumbScrollBar::SetPosition(int32_t position) {
  const int32_t clamped = Clamped(position);
  if (clamped == m_position) return;
  m_position = clamped;
  UpdateThumb();
}

void CThumbScrollBar::SetStep(int32_t step) {
  if (step == m_step) return;
  m_step = step;
  ModelChanged();
}

void CThumbScrollBar::SetPage(int32_t page) {
  if (page == m_page) return;
  m_page = page;
  ModelChanged();
}

void CThumbScrollBar::MeasureThumb(int32_t width, int32_t height) {
  if (!m_thumb) return;
  // Without a track the thumb's own layout size chooses the modes.
  const CLayoutParams& sizing = *(m_track ? m_track : m_thumb)->GetLayoutParams();
  const int32_t widthMode = sizing.m_layoutWidth == kLayoutMatchParent ? MeasureSpec::EXACTLY : MeasureSpec::AT_MOST;
  const int32_t heightMode = sizing.m_layoutHeight == kLayoutMatchParent ? MeasureSpec::EXACTLY : MeasureSpec::AT_MOST;
  MeasureChildWithMargins(*m_thumb, MeasureSpec::MakeMeasureSpec(width, widthMode), 0,
                          MeasureSpec::MakeMeasureSpec(height, heightMode), 0);
}

void CThumbScrollBar::UpdateThumb() {
  if (!m_thumb) return;
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  LayoutChildByGravity(*m_thumb, 0, 0, width, height, false);
  const int64_t range = static_cast<int64_t>(m_max) - m_min;
  if (range < 1) {
    m_thumb->SetVisible(false);
    Invalidate(true);
    return;
  }
  const bool horizontal = m_orientation == kHorizontal;
  const int32_t along = horizontal ? width : height;
  const int32_t across = horizontal ? height : width;
  const float share = static_cast<float>(m_page) * static_cast<float>(along) / static_cast<float>(range);
  const int32_t length = std::max(ToInt(static_cast<double>(share) + 0.5), ToInt(2.0 * across));
  const int32_t travel = ToInt(static_cast<double>(along) - length);
  const int64_t scrollable = range - m_page;
  // Nothing to scroll (the page covers the range): the thumb stays at the start.
  int32_t offset = 0;
  if (scrollable > 0) {
    const float exact = static_cast<float>(m_position) * static_cast<float>(travel) / static_cast<float>(scrollable);
    offset = std::min(ToInt(static_cast<double>(exact) + 0.5), travel);
  }
  if (horizontal) {
    m_thumb->SetWidth(length);
    m_thumb->SetX(offset);
  } else {
    m_thumb->SetHeight(length);
    m_thumb->SetY(offset);
  }
  m_thumbRect = {m_thumb->GetX(), m_thumb->GetY(), ToInt(static_cast<double>(m_thumb->GetX()) + m_thumb->GetWidth()),
                 ToInt(static_cast<double>(m_thumb->GetY()) + m_thumb->GetHeight())};
  m_thumb->SetVisible(true);
  Invalidate(true);
}

void CThumbScrollBar::DragThumbTo(int32_t x, int32_t y, bool commit) {
  if (!m_thumb) return;
  const bool horizontal = m_orientation == kHorizontal;
  const int64_t delta =
      horizontal ? static_cast<int64_t>(x) - m_lastDragPoint.x : static_cast<int64_t>(y) - m_lastDragPoint.y;
  const int32_t barLength = horizontal ? GetWidth() : GetHeight();
  const int32_t thumbLength = horizontal ? m_thumbRect.right - m_thumbRect.left : m_thumbRect.bottom - m_thumbRect.top;
  int64_t offset = (horizontal ? m_thumb->GetX() : m_thumb->GetY()) + delta;
  if (offset < 0) {
    offset = 0;
  } else if (offset + thumbLength > barLength) {
    offset = static_cast<int64_t>(barLength) - thumbLength;
  }
  const int32_t place = ToInt(static_cast<double>(offset));
  if (horizontal) {
    m_thumb->SetX(place);
    m_thumbRect.left = place;
    m_thumbRect.right = ToInt(static_cast<double>(place) + m_thumb->GetWidth());
  } else {
    m_thumb->SetY(place);
    m_thumbRect.top = place;
    m_thumbRect.bottom = ToInt(static_cast<double>(place) + m_thumb->GetHeight());
  }
  const int64_t travel = static_cast<int64_t>(barLength) - thumbLength;
  int32_t position = m_min;
  if (travel != 0) {
    const int64_t scrollable = static_cast<int64_t>(m_max) - m_min - m_page;
    const float exact = static_cast<float>(scrollable) * static_cast<float>(place) / static_cast<float>(travel);
    position = Clamped(ToInt(static_cast<double>(exact) + 0.5));
  } else {
    position = Clamped(m_min);
  }
  if (commit && position != m_position) {
    m_position = position;
    NotifyPositionChanged();
  }
}

void CThumbScrollBar::NotifyPositionChanged() { DispatchEventWith("scrollbar.pos_changed", false, &m_position); }

void CThumbScrollBar::ProcessPendingMove(const CTndVariant& record) {
  const SPoint point = ToBarPoint(record);
  DragThumbTo(point.x, point.y, true);
  m_lastDragPoint = point;
}

SPoint CThumbScrollBar::ToBarPoint(const CTndVariant& record) const {
  SRect bounds;
  GetBounds(nullptr, bounds);
  CTndVariant* x = nullptr;
  CTndVariant* y = nullptr;
  const int32_t stageX = record.TryGet("xstage", &x) ? x->ToInt32() : 0;
  const int32_t stageY = record.TryGet("ystage", &y) ? y->ToInt32() : 0;
  return {ToInt(static_cast<double>(stageX) - bounds.left), ToInt(static_cast<double>(stageY) - bounds.top)};
}

int32_t CThumbScrollBar::Clamped(int64_t position) const {
  // max wins when max < min.
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(position, m_min), m_max));
}

void CThumbScrollBar::ModelChanged() {
  MeasureThumb(GetMeasuredWidth(), GetMeasuredHeight());
  UpdateThumb();
}

void CThumbScrollBar::Adopt(const std::shared_ptr<CDisplayObject>& part) {
  part->SetParent(this);
  if (auto* stage = dynamic_cast<CStage*>(GetStage())) part->SetStage(stage);
}

std::shared_ptr<CDisplayObject> CThumbScrollBar::CreatePart(const CTndVariant& record) const {
  if (record.GetType() != CTndVariant::TYPE_MAP || record.Count() == 0) return nullptr;
  CBoss* boss = CBoss::FindInstance();
  CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
  return creator ? creator->CreateFromDefinition(record) : nullptr;
}

}  // namespace libvint
