#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/record_members.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/stage.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/scroll_layout.h"
#include "libvint/widgets/widget_input.h"
#include "platform/clock.h"

namespace tndpokerlib {

using libvint::CDisplayObject;
using libvint::CTreeLock;
using libvint::MeasureSpec;
using libvint::SRect;

namespace {

constexpr int64_t kSwipeReleaseNs = 700'000'000;
constexpr float kSwipeThresholdShare = 0.0122f;
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorHand = 3;
constexpr uint32_t kMouseWheelMessage = 522;

using TndRecord::BoolMember;
using TndRecord::FloatMember;

float Ratio(int64_t part, int64_t whole) {
  if (whole < 1) return 1.0f;
  return std::min(1.0f, static_cast<float>(part) / static_cast<float>(whole));
}

}  // namespace

CGameLabSectionPagesAccordion::CGameLabSectionPagesAccordion() {
  AdvanceEachFrame();
  SetTouchable(true);
}

std::shared_ptr<CDisplayObject> CGameLabSectionPagesAccordion::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CGameLabSectionPagesAccordion>(&record);
}

void* CGameLabSectionPagesAccordion::QueryKind(int32_t kind) { return CFrameLayout::QueryKind(kind); }

std::shared_ptr<CDisplayObject> CGameLabSectionPagesAccordion::GetStoredView(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(m_pageViews.size())) return nullptr;
  return m_pageViews[static_cast<size_t>(index)];
}

CDisplayObject* CGameLabSectionPagesAccordion::Stored(int32_t index) const { return GetStoredView(index).get(); }

bool CGameLabSectionPagesAccordion::IsBookmark(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(m_bookmarkBits.size()) &&
         m_bookmarkBits[static_cast<size_t>(index)] && Stored(index) != nullptr;
}

void CGameLabSectionPagesAccordion::LoadDefinition(const CTndVariant& record) {
  CFrameLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  m_currentPageInCenter = BoolMember(record, "currentPageInCenter", m_currentPageInCenter);
  m_animatePageChange = BoolMember(record, "animatePageChange", m_animatePageChange);
  m_scaleFactor = FloatMember(record, "bookmarkScaleFactor", m_scaleFactor);
  CTndVariant* margin = nullptr;
  if (record.TryGet("bookmarkMargin", &margin)) ReadMargin(*margin);
  m_swipeEnabled = BoolMember(record, "swipeEnabled", m_swipeEnabled);
  m_bookmarkDurationMs =
      TndRecord::Int32Member(record, "durationAnimationPageChangeByBookmarkTouch", m_bookmarkDurationMs);
  m_intermediateDurationMs = TndRecord::Int32Member(record, "durationAnimationIntermediatePageChangeByBookmarkTouch",
                                                    m_intermediateDurationMs);
  m_ratioDivider = FloatMember(record, "animationPageChangeByBookmarkTouchMainRatioDividerValue", m_ratioDivider);
  // A divider on or outside the ends would leave no room for one of the phases.
  if (!(m_ratioDivider > 0.0f && m_ratioDivider < 1.0f)) m_ratioDivider = 0.5f;
  m_swipeDurationMs = TndRecord::Int32Member(record, "durationAnimationPageChangeBySwipe", m_swipeDurationMs);
  CTndVariant* table = nullptr;
  if (record.TryGet("ratioRangesAnimationPageChangeByBookmarkTouch", &table))
    ParseRatioRanges(*table, m_bookmarkRanges);
  if (record.TryGet("ratioRangesAnimationIntermediatePageChangeByBookmarkTouch", &table))
    ParseRatioRanges(*table, m_intermediateRanges);
  if (record.TryGet("ratioRangesAnimationPageChangeBySwipe", &table)) ParseRatioRanges(*table, m_swipeRanges);
}

void CGameLabSectionPagesAccordion::ReadMargin(const CTndVariant& value) {
  m_marginViewportAxis = 0;
  if (value.GetType() != CTndVariant::TYPE_STRING) {
    m_marginPixels = value.ToInt32();
  } else {
    const TTndString<char>& text = value.GetStringRef();
    const bool width = text.find("vw") != std::string::npos;
    const bool height = text.find("vh") != std::string::npos;
    if (width || height) {
      m_marginViewportAxis = width ? 1 : 2;
      m_marginViewportFraction = std::max(-100.0f, std::strtof(text.c_str(), nullptr)) / 100.0f;
    } else if (text.find('%') != std::string::npos || text == "match_parent" || text == "wrap_content") {
      m_marginPixels = 0;
    } else {
      m_marginPixels = libvint::TndParseDimension(text);
    }
  }
  m_margin = std::max(1, m_marginPixels);
}

void CGameLabSectionPagesAccordion::ParseRatioRanges(const CTndVariant& definition, TRatioRanges& table) {
  if (definition.GetType() != CTndVariant::TYPE_VECTOR || definition.Count() == 0) return;
  TRatioRanges parsed;
  for (const TndVariantPtr& entry : definition.GetVector()) {
    SRatioRange range;
    if (entry && TndReadGameLabRatioRange(*entry, range)) parsed.push_back(std::move(range));
  }
  if (!parsed.empty()) table = std::move(parsed);
}

bool CGameLabSectionPagesAccordion::IsActive() const {
  return IsEnabled() && IsTouchable() && IsVisible() && m_adapter && m_pageCount > 0;
}

void CGameLabSectionPagesAccordion::SetCurrentPage(int32_t index) {
  if (!m_adapter || m_pageCount <= 0 || index == m_currentPage || index < 0 || index >= m_pageCount) return;
  m_currentPage = index;
  RequestLayout();
}

void CGameLabSectionPagesAccordion::ChangePage(int32_t index, bool bySwipe) {
  if (!IsEnabled() || !IsVisible() || !m_adapter || m_pageCount <= 0) return;
  m_targetPage = index;
  if (index < 0 || index >= m_pageCount) return;
  m_animating = true;
  m_setUpDone = false;
  m_animation = bySwipe ? EAnimation::Swipe : EAnimation::Bookmark;
}

void CGameLabSectionPagesAccordion::SetAdapter(const std::shared_ptr<IGameLabSectionPagesAccordionAdapter>& adapter) {
  if (adapter == m_adapter) return;
  if (m_adapter) {
    FinishRunningAnimation();
    m_animating = m_swiping = m_touchDown = m_gestureLost = false;
    m_animation = EAnimation::None;
    m_elapsedMs = 0;
    m_pressedBookmark = m_currentPage = m_targetPage = -1;
    for (int32_t i = 0; i < m_pageCount; ++i) m_adapter->OnPageDetached(i);
    m_pageCount = 0;
    ForgetChildren();
    RemoveChildren();
    m_pageViews.clear();
    m_bookmarkBits.clear();
  }
  m_adapter = adapter;
  m_pageCount = m_adapter ? std::max(0, m_adapter->GetPageCount()) : 0;
  if (!m_adapter) m_currentPage = m_targetPage = -1;
  m_pageViews.assign(static_cast<size_t>(m_pageCount), nullptr);
  m_bookmarkBits.assign(static_cast<size_t>(m_pageCount), false);
  RequestLayout();
}

void CGameLabSectionPagesAccordion::FinishRunningAnimation() {
  if (!m_animating) return;
  if (!m_setUpDone) {
    m_animating = false;
    m_targetPage = -1;
    return;
  }
  if (m_animation == EAnimation::Bookmark) {
    StepBookmarkAnimation(m_currentDurationMs);
  } else {
    ApplySwipeAnimation(1.0f);
  }
}

void CGameLabSectionPagesAccordion::ForgetChildren() {
  m_touchedChild.reset();
  m_hoveredChild.reset();
}

void CGameLabSectionPagesAccordion::RequestLayout() {
  if (m_animating) {
    m_layoutPending = true;
    return;
  }
  CFrameLayout::RequestLayout();
}

void CGameLabSectionPagesAccordion::ResolveMargin() {
  const libvint::SSize reference = GetViewportSize();
  if (m_marginViewportAxis != 0) {
    const int32_t side = m_marginViewportAxis == 1 ? reference.width : reference.height;
    m_marginPixels = static_cast<int32_t>(static_cast<float>(side) * m_marginViewportFraction);
  }
  m_margin = std::max(1, m_marginPixels);
  m_swipeThreshold =
      static_cast<int32_t>(static_cast<float>(std::max(reference.width, reference.height)) * kSwipeThresholdShare);
}

float CGameLabSectionPagesAccordion::ScaleAt(int32_t distance) const {
  return std::pow(m_scaleFactor, static_cast<float>(distance));
}

void CGameLabSectionPagesAccordion::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  if (GetStage() != nullptr) ResolveMargin();
  m_widestBookmark = 0;
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  int32_t leftSum = 0;
  int32_t rightSum = 0;
  if (m_pageCount >= 1 && m_adapter) {
    const bool ignoring = IsIgnoringLayoutRequests();
    SetIgnoreLayoutRequests(true);
    ForgetChildren();
    RemoveChildren();
    for (int32_t i = 0; i < m_pageCount; ++i) {
      const bool bookmark = i != m_currentPage;
      const size_t slot = static_cast<size_t>(i);
      if (bookmark && m_pageViews[slot] && !m_bookmarkBits[slot]) {
        // The page left by a change without animation: its own view goes.
        m_pageViews[slot].reset();
        m_adapter->OnPageDetached(i);
      }
      if (!m_pageViews[slot] || m_bookmarkBits[slot] != bookmark) {
        std::shared_ptr<CDisplayObject> view = bookmark ? m_adapter->GetBookmarkView(i) : m_adapter->GetPageView(i);
        if (!view) continue;
        m_pageViews[slot] = std::move(view);
        m_bookmarkBits[slot] = bookmark;
      }
      CDisplayObject& view = *m_pageViews[slot];
      AddChildAt(m_pageViews[slot], i);
      m_adapter->OnPageAttached(i, bookmark);
      view.SetZOrder(bookmark ? 0 : 1);
      view.GetLayoutParams();
      MeasureChildWithMargins(view, widthSpec, 0, heightSpec, 0);
      if (!bookmark) {
        pageWidth = view.GetMeasuredWidth();
        pageHeight = view.GetMeasuredHeight();
        continue;
      }
      const float s = ScaleAt(std::abs(m_currentPage - i));
      const int32_t extent = static_cast<int32_t>(static_cast<float>(view.GetMeasuredHeight()) * s + 0.5f);
      m_widestBookmark = std::max(m_widestBookmark, extent);
      (i < m_currentPage ? leftSum : rightSum) += extent + m_margin;
    }
    SetIgnoreLayoutRequests(ignoring);
  }
  int32_t width = m_currentPageInCenter ? 2 * std::max(leftSum, rightSum) + pageWidth : leftSum + rightSum + pageWidth;
  SetMeasuredDimension(std::max(width, GetMinWidth()), std::max(pageHeight, GetMinHeight()));
}

int32_t CGameLabSectionPagesAccordion::HalfExtent(const CDisplayObject& view, float scale) {
  return static_cast<int32_t>(static_cast<float>(view.GetMeasuredHeight()) / 2.0f * scale + 0.5f);
}

void CGameLabSectionPagesAccordion::PlaceBookmark(CDisplayObject& view, int32_t centreX, float scale) const {
  const int32_t bw = view.GetMeasuredWidth();
  const int32_t bh = view.GetMeasuredHeight();
  view.SetPivot(bw / 2, bh / 2);
  view.SetScale(scale);
  view.SetRotation(-90.0f);
  const CDisplayObject* page = Stored(m_currentPage);
  const int32_t centreLine = page != nullptr ? page->GetY() + page->GetHeight() / 2 : GetHeight() / 2;
  view.Layout(centreX, centreLine, centreX + bw, centreLine + bh);
}

void CGameLabSectionPagesAccordion::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (m_pageCount <= 0) return;
  for (int32_t i = 0; i < m_pageCount; ++i)
    if (Stored(i) == nullptr) return;
  int32_t x = 0;
  int32_t w = 0;
  CDisplayObject* page = Stored(m_currentPage);
  if (page != nullptr && !IsBookmark(m_currentPage)) {
    w = page->GetMeasuredWidth();
    const int32_t h = page->GetMeasuredHeight();
    x = m_currentPageInCenter
            ? (right - w - left) / 2
            : m_currentPage * m_margin +
                  static_cast<int32_t>(
                      static_cast<float>(m_currentPage) * static_cast<float>(m_widestBookmark) * m_scaleFactor + 0.5f);
    const int32_t y = (bottom - top - h) / 2;
    page->Layout(x, y, x + w, y + h);
  }
  float s = m_scaleFactor;
  int32_t cursor = x;
  for (int32_t i = m_currentPage - 1; i >= 0; --i, s *= m_scaleFactor) {
    CDisplayObject& view = *Stored(i);
    const int32_t c = HalfExtent(view, s);
    cursor -= m_margin + c;
    PlaceBookmark(view, cursor, s);
    cursor -= c;
  }
  s = m_scaleFactor;
  cursor = x + w;
  for (int32_t i = m_currentPage + 1; i < m_pageCount; ++i, s *= m_scaleFactor) {
    CDisplayObject& view = *Stored(i);
    const int32_t c = HalfExtent(view, s);
    PlaceBookmark(view, cursor + m_margin + c, s);
    cursor += m_margin + 2 * c;
  }
  ClearLayoutFlags();
  Invalidate(true);
}

bool CGameLabSectionPagesAccordion::Contains(const CDisplayObject* view, int32_t stageX, int32_t stageY) const {
  if (view == nullptr) return false;
  SRect own;
  GetBounds(nullptr, own);
  SRect bounds;
  view->GetBounds(this, bounds);
  const int32_t x = stageX - own.left;
  const int32_t y = stageY - own.top;
  return x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom;
}

bool CGameLabSectionPagesAccordion::IsInCurrentPage(int32_t stageX, int32_t stageY) const {
  return !IsBookmark(m_currentPage) && Contains(Stored(m_currentPage), stageX, stageY);
}

bool CGameLabSectionPagesAccordion::IsOnBookmark(int32_t index, int32_t stageX, int32_t stageY) const {
  return index >= 0 && index < m_pageCount && IsBookmark(index) && Contains(Stored(index), stageX, stageY);
}

int32_t CGameLabSectionPagesAccordion::GetBookmarkAt(int32_t stageX, int32_t stageY) const {
  for (int32_t i = 0; i < m_pageCount; ++i)
    if (IsOnBookmark(i, stageX, stageY)) return i;
  return -1;
}

void CGameLabSectionPagesAccordion::Post(uint32_t id, int32_t page) { PostMessage(id, CTndVariant(page)); }

void CGameLabSectionPagesAccordion::DispatchChange(const char* type, int32_t left, int32_t reached) {
  CTndVariant pair;
  pair.PushBack(CTndVariant(left));
  pair.PushBack(CTndVariant(reached));
  DispatchEventWith(type, false, &pair);
}

void CGameLabSectionPagesAccordion::RestorePressedScale() {
  if (CDisplayObject* view = Stored(m_pressedBookmark)) view->SetScale(m_pressedScale);
}

bool CGameLabSectionPagesAccordion::OnTouchBegin(const CTndVariant& record) {
  if (!IsActive()) return CFrameLayout::OnTouchBegin(record);
  const int32_t x = libvint::TndRecordInt(record, "xstage");
  const int32_t y = libvint::TndRecordInt(record, "ystage");
  {
    CTreeLock lock(*this);
    m_touchDown = true;
    if (!m_animating && !m_swiping) {
      m_touchStartNs = platform::clock::MonotonicNs();
      m_touchStartX = m_lastX = x;
      m_touchStartY = y;
      CDisplayObject* hit = libvint::TndHitBelow(*this, x, y);
      if (hit == this) {
        m_pressedBookmark = GetBookmarkAt(x, y);
        if (CDisplayObject* pressed = Stored(m_pressedBookmark)) {
          m_pressedScale = pressed->GetScaleX();
          pressed->SetScale(1.0f);
        } else {
          m_touchDown = IsInCurrentPage(x, y);
        }
      } else if (hit != nullptr) {
        const std::shared_ptr<CDisplayObject> child = hit->weak_from_this().lock();
        m_touchedChild = child;
        if (child) child->OnTouchBegin(record);
      }
    }
  }
  return CFrameLayout::OnTouchBegin(record);
}

bool CGameLabSectionPagesAccordion::OnTouchMove(const CTndVariant& record) {
  const int32_t x = libvint::TndRecordInt(record, "xstage");
  const int32_t y = libvint::TndRecordInt(record, "ystage");
  if (IsActive() && m_pressedBookmark >= 0 && !m_animating) {
    CTreeLock lock(*this);
    const int32_t under = GetBookmarkAt(x, y);
    if (under < 0) {
      RestorePressedScale();
      m_pressedBookmark = -1;
      m_touchDown = false;
      SetCursor(kCursorArrow);
    } else if (under != m_pressedBookmark) {
      RestorePressedScale();
      m_pressedBookmark = under;
      m_pressedScale = Stored(under)->GetScaleX();
      Stored(under)->SetScale(1.0f);
    }
    return true;
  }
  if (IsActive() && !m_animating && HandleSwipeMove(x, y)) return true;
  if (!m_touchDown && !m_swiping && ForwardPointer(record)) return true;
  return CFrameLayout::OnTouchMove(record);
}

bool CGameLabSectionPagesAccordion::HandleSwipeMove(int32_t x, int32_t y) {
  const int32_t dx = x - m_lastX;
  CTreeLock lock(*this);
  if (m_swiping) {
    const bool against = m_swipeForward ? dx > 0 : dx < 0;
    if (against && std::abs(dx) >= m_swipeThreshold) m_swipeMayChangePage = false;
    m_lastX = x;
    return true;
  }
  if (m_touchDown && !m_gestureLost && m_swipeEnabled && m_pageCount > 1) {
    if (IsInCurrentPage(x, y)) {
      const int32_t fromStartX = x - m_touchStartX;
      const int32_t dy = std::abs(y - m_touchStartY);
      if (std::abs(fromStartX) > m_swipeThreshold && dy < std::abs(fromStartX) / 2) {
        StartSwipe(x, y, fromStartX);
        return true;
      }
      if (dy > m_swipeThreshold) m_gestureLost = true;
    } else {
      m_gestureLost = true;
    }
  }
  if (!m_gestureLost) {
    if (const std::shared_ptr<CDisplayObject> child = m_touchedChild.lock())
      m_gestureLost = child->CanScrollHorizontally(x - m_touchStartX);
  }
  return false;
}

void CGameLabSectionPagesAccordion::StartSwipe(int32_t x, int32_t y, int32_t dx) {
  const int32_t previousLastX = m_lastX;
  m_lastX = dx < 1 ? m_touchStartX - m_swipeThreshold : m_touchStartX + m_swipeThreshold;
  m_touchStartY = y;
  m_swiping = m_swipeMayChangePage = true;
  m_swipeForward = x < previousLastX;
  if (const std::shared_ptr<CDisplayObject> child = m_touchedChild.lock()) child->OnTouchCancel(CTndVariant());
  m_touchedChild.reset();
  m_swipeStartNs = platform::clock::MonotonicNs();
}

bool CGameLabSectionPagesAccordion::ForwardPointer(const CTndVariant& record) {
  const int32_t x = libvint::TndRecordInt(record, "xstage");
  const int32_t y = libvint::TndRecordInt(record, "ystage");
  CTreeLock lock(*this);
  CDisplayObject* hit = libvint::TndHitBelow(*this, x, y);
  if (hit == nullptr) return false;
  if (hit == this) {
    if (const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock()) {
      hovered->OnMouseLeave(record);
      SetCursor(kCursorArrow);
    }
    m_hoveredChild.reset();
    if (!m_touchDown) SetCursor(GetBookmarkAt(x, y) >= 0 ? kCursorHand : kCursorArrow);
    return false;
  }
  const std::shared_ptr<CDisplayObject> child = hit->weak_from_this().lock();
  if (!child) return false;
  const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock();
  bool handled = false;
  if (hovered != child) {
    if (hovered) hovered->OnTouchCancel(record);
    m_hoveredChild = child;
    handled = child->OnMouseEnter(record);
  } else {
    handled = child->OnTouchMove(record);
  }
  SetCursor(child->GetCursor());
  return handled;
}

bool CGameLabSectionPagesAccordion::OnTouchEnd(const CTndVariant& record) {
  const int32_t x = libvint::TndRecordInt(record, "xstage");
  const int32_t y = libvint::TndRecordInt(record, "ystage");
  const bool wasTouchDown = m_touchDown;
  m_touchDown = m_gestureLost = false;
  {
    CTreeLock lock(*this);
    if (IsActive() && m_swiping) {
      const bool quick = platform::clock::MonotonicNs() - m_touchStartNs < kSwipeReleaseNs;
      int32_t target = -1;
      if (m_swipeMayChangePage && quick) {
        if (m_swipeForward && m_currentPage < m_pageCount - 1) target = m_currentPage + 1;
        if (!m_swipeForward && m_currentPage > 0) target = m_currentPage - 1;
      }
      if (target >= 0) {
        m_targetPage = target;
        m_animation = EAnimation::Swipe;
        m_setUpDone = false;
        m_animating = true;
      }
      m_swiping = m_swipeMayChangePage = false;
      return true;
    }
    m_swiping = m_swipeMayChangePage = false;
  }
  if (m_animating) return CFrameLayout::OnTouchEnd(record);
  if (const std::shared_ptr<CDisplayObject> child = m_touchedChild.lock()) {
    m_touchedChild.reset();
    return child->OnTouchEnd(record);
  }
  if (wasTouchDown && m_pressedBookmark >= 0 && IsOnBookmark(m_pressedBookmark, x, y)) {
    const int32_t pressed = m_pressedBookmark;
    if (m_animatePageChange) {
      m_targetPage = pressed;
      m_animation = EAnimation::Bookmark;
      m_setUpDone = false;
      m_animating = true;
    } else {
      RestorePressedScale();
      m_pressedBookmark = -1;
      SetCurrentPage(pressed);
      Post(VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED, m_currentPage);
    }
  }
  return CFrameLayout::OnTouchEnd(record);
}

bool CGameLabSectionPagesAccordion::OnMouseLeave(const CTndVariant& record) {
  {
    CTreeLock lock(*this);
    const std::shared_ptr<CDisplayObject> child = m_swiping ? m_touchedChild.lock() : m_hoveredChild.lock();
    if (child) child->OnMouseLeave(record);
    ForgetChildren();
  }
  return CFrameLayout::OnMouseLeave(record);
}

bool CGameLabSectionPagesAccordion::OnMouseWheel(const CTndVariant& record) {
  if (IsActive()) {
    CTreeLock lock(*this);
    if (const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock()) return hovered->OnMouseWheel(record);
    const int32_t deltaX = libvint::TndRecordInt(record, "deltaX");
    const int32_t d = deltaX != 0 ? -deltaX : libvint::TndRecordInt(record, "delta");
    const int32_t before = m_currentPage;
    SetCurrentPage(d < 0 ? m_currentPage + 1 : m_currentPage - 1);
    if (m_currentPage != before) Post(VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED, m_currentPage);
  }
  PostMessage(kMouseWheelMessage, record);
  HideTooltip();
  return true;
}

bool CGameLabSectionPagesAccordion::CanScrollVerticallyBy(int32_t distance) const {
  if (distance == 0 || m_pageCount <= 1) return false;
  for (const CDisplayObject* node = GetParent(); node != nullptr; node = node->GetParent()) {
    const auto* scroll = dynamic_cast<const libvint::CScrollLayout*>(node);
    if (scroll == nullptr) continue;
    const bool moves = distance > 0 ? scroll->GetScrollY() > 0 : scroll->GetScrollY() < scroll->GetScrollRange();
    if (moves) return false;
    break;
  }
  const int32_t target = distance < 0 ? m_currentPage + 1 : m_currentPage - 1;
  return target >= 0 && target < m_pageCount;
}

bool CGameLabSectionPagesAccordion::CanScrollHorizontally(int32_t direction) const {
  if (!m_touchDown || m_pageCount <= 1) return false;
  return direction < 1 ? m_currentPage < m_pageCount - 1 : m_currentPage > 0;
}

void CGameLabSectionPagesAccordion::SetStage(libvint::CStage* stage) {
  CFrameLayout::SetStage(stage);
  if (stage == nullptr) return;
  if (std::shared_ptr<CDisplayObject> self = weak_from_this().lock()) stage->AddTimerObject(self);
}

void CGameLabSectionPagesAccordion::AdvanceTime(int64_t elapsedMs) {
  CFrameLayout::AdvanceTime(elapsedMs);
  if (!m_animating || !m_adapter) return;
  float progress = 0.0f;
  if (!m_setUpDone) {
    SetUpAnimation();
    // A duration below 1 ms finishes in the frame that starts it.
    const int32_t duration = m_animation == EAnimation::Bookmark ? m_currentDurationMs : m_swipeDurationMs;
    if (duration < 1 || (m_animation == EAnimation::Bookmark && m_bookmarkDurationMs < 1)) {
      if (m_animation == EAnimation::Bookmark) {
        StepBookmarkAnimation(std::max(1, m_currentDurationMs));
      } else {
        ApplySwipeAnimation(1.0f);
      }
      progress = 1.0f;
    }
  } else if (m_animation == EAnimation::Bookmark) {
    progress = Ratio(m_elapsedMs, m_currentDurationMs);
    StepBookmarkAnimation(m_elapsedMs);
  } else {
    progress = Ratio(m_elapsedMs, m_swipeDurationMs);
    ApplySwipeAnimation(progress);
  }
  m_elapsedMs =
      static_cast<int32_t>(std::min<int64_t>(int64_t{m_elapsedMs} + std::max<int64_t>(0, elapsedMs), INT32_MAX));
  ServePendingLayout();
  if (progress >= 1.0f) {
    m_elapsedMs = 0;
    const int32_t target = m_targetPage;
    m_pressedBookmark = -1;
    m_targetPage = -1;
    m_layoutPending = false;
    SetCurrentPage(target);
    Post(VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED, m_currentPage);
  }
  Invalidate(true);
}

void CGameLabSectionPagesAccordion::ServePendingLayout() {
  if (!m_layoutPending || !m_incomingPage) return;
  m_layoutPending = false;
  CDisplayObject& view = *m_incomingPage;
  MeasureChildWithMargins(view, GetLastWidthMeasureSpec(), 0, GetLastHeightMeasureSpec(), 0);
  // Laid out where the animation has moved it, so that a late layout never makes it jump.
  view.Layout(view.GetX(), m_outgoingArea.top, view.GetX() + view.GetMeasuredWidth(),
              m_outgoingArea.top + view.GetMeasuredHeight());
}

void CGameLabSectionPagesAccordion::MeasureAndPlaceOver(CDisplayObject& view, const SRect& area) {
  MeasureChildWithMargins(view, GetLastWidthMeasureSpec(), 0, GetLastHeightMeasureSpec(), 0);
  view.Layout(area.left, area.top, area.left + view.GetMeasuredWidth(), area.top + view.GetMeasuredHeight());
}

void CGameLabSectionPagesAccordion::SetUpAnimation() {
  m_setUpDone = true;
  m_elapsedMs = 0;
  m_forward = m_currentPage < m_targetPage;
  m_lastMainRatio = m_lastIntermediateRatio = 0.0f;
  m_dividerReached = false;
  m_completedSteps = 0;
  m_intermediateViews.clear();
  if (m_pressedBookmark == m_targetPage) RestorePressedScale();
  m_outgoingPage = GetStoredView(m_currentPage);
  m_outgoingArea = m_outgoingPage ? SRect{m_outgoingPage->GetX(), m_outgoingPage->GetY(), m_outgoingPage->GetRight(),
                                          m_outgoingPage->GetBottom()}
                                  : SRect{0, 0, 0, 0};
  m_startX = m_outgoingArea.left;
  const bool bookmark = m_animation == EAnimation::Bookmark;
  const int32_t step = m_forward ? 1 : -1;
  const int32_t between = std::abs(m_currentPage - m_targetPage) - 1;
  m_currentDurationMs = m_bookmarkDurationMs;
  if (bookmark && between > 0) {
    m_currentDurationMs += between * std::max(0, m_intermediateDurationMs);
    for (int32_t i = m_currentPage + step; i != m_targetPage; i += step) {
      std::shared_ptr<CDisplayObject> view = m_adapter->GetPageView(i);
      if (!view) continue;
      AddChild(view);
      m_adapter->OnPageAttached(i, false);
      view->SetZOrder(3);
      MeasureAndPlaceOver(*view, m_outgoingArea);
      view->SetVisible(false);
      m_intermediateViews.push_back(std::move(view));
    }
  }
  m_incomingPage = m_adapter->GetPageView(m_targetPage);
  if (m_incomingPage) {
    AddChild(m_incomingPage);
    m_adapter->OnPageAttached(m_targetPage, false);
    m_incomingPage->SetZOrder(3);
    m_incomingPage->SetRotation(0.0f);
    m_incomingPage->SetScale(1.0f);
    m_incomingPage->SetPivot(0, 0);
    MeasureAndPlaceOver(*m_incomingPage, m_outgoingArea);
    // Over several pages it shows once the steps before it are done.
    m_incomingPage->SetVisible(m_intermediateViews.empty());
  }
  m_intermediateIndex = m_currentPage;
  m_neighbourIndex = -1;
  TakeStepGeometry();
  m_finalX = m_currentPageInCenter
                 ? m_startX
                 : static_cast<int32_t>(
                       static_cast<float>(m_targetPage) * static_cast<float>(m_widestBookmark) * m_scaleFactor + 0.5f) +
                       m_targetPage * m_margin;
  m_outgoingBookmark = m_adapter->GetBookmarkView(m_currentPage);
  if (m_outgoingBookmark) {
    m_outgoingBookmark->SetAlpha(0.0f);
    AddChild(m_outgoingBookmark);
    m_adapter->OnPageAttached(m_currentPage, true);
    m_outgoingBookmark->SetZOrder(0);
    MeasureChildWithMargins(*m_outgoingBookmark, GetLastWidthMeasureSpec(), 0, GetLastHeightMeasureSpec(), 0);
    const int32_t c = HalfExtent(*m_outgoingBookmark, m_scaleFactor);
    const int32_t beside = m_forward ? m_startX - m_margin - c : m_outgoingArea.right + m_margin + c;
    PlaceBookmark(*m_outgoingBookmark, beside, m_scaleFactor);
  }
  m_runningStep = m_outgoingPage;
  m_nextStep = m_intermediateViews.empty() ? m_incomingPage : m_intermediateViews.front();
  if (bookmark) {
    m_adapter->OnBookmarkChangeStarted(m_currentPage, false, m_forward);
    m_adapter->OnBookmarkChangeStarted(m_targetPage, true, m_forward);
  } else {
    m_adapter->OnSwipeChangeStarted(m_currentPage, false, m_forward);
    m_adapter->OnSwipeChangeStarted(m_targetPage, true, m_forward);
  }
  DispatchChange(kAccordionPageChangeStartedEvent, m_currentPage, m_targetPage);
}

void CGameLabSectionPagesAccordion::TakeStepGeometry() {
  const int32_t step = m_forward ? 1 : -1;
  m_neighbourIndex = m_intermediateIndex + step;
  CDisplayObject* neighbour = IsBookmark(m_neighbourIndex) ? Stored(m_neighbourIndex) : nullptr;
  const int32_t pageWidth = m_outgoingArea.right - m_outgoingArea.left;
  m_neighbourExtent = 0;
  if (neighbour != nullptr) {
    m_neighbourX = neighbour->GetX();
    m_neighbourExtent = static_cast<int32_t>(static_cast<float>(neighbour->GetHeight()) * neighbour->GetScaleY());
  } else {
    m_neighbourX = m_forward ? m_startX + pageWidth : m_startX;
  }
  if (m_animation == EAnimation::Swipe) {
    // A swipe covers every bookmark it passes in one move.
    for (int32_t i = m_neighbourIndex + step; i != m_targetPage + step && IsBookmark(i); i += step)
      m_neighbourExtent += static_cast<int32_t>(static_cast<float>(Stored(i)->GetHeight()) * Stored(i)->GetScaleY());
  }
  const int32_t farIndex = m_intermediateIndex + 2 * step;
  m_initialFarScale = IsBookmark(farIndex) ? Stored(farIndex)->GetScaleY() : m_scaleFactor;
  const int32_t half = m_neighbourExtent / 2;
  m_endX = m_forward ? m_neighbourX + half - pageWidth : m_neighbourX - half;
}

void CGameLabSectionPagesAccordion::StepBookmarkAnimation(int32_t elapsedMs) {
  const int32_t main = std::max(1, m_bookmarkDurationMs);
  if (m_currentDurationMs <= main) {
    ApplyBookmarkAnimation(Ratio(elapsedMs, main));
    return;
  }
  const float r = static_cast<float>(elapsedMs) / static_cast<float>(main);
  if (r < m_ratioDivider) {
    ApplyBookmarkAnimation(r);
    return;
  }
  if (!m_dividerReached) {
    m_dividerReached = true;
    ApplyBookmarkAnimation(m_ratioDivider);
    NextIntermediatePage();
    if (m_runningStep) m_runningStep->SetVisible(true);
    m_lastIntermediateRatio = 0.0f;
  }
  const int32_t steps = static_cast<int32_t>(m_intermediateViews.size());
  const int32_t mainHead = static_cast<int32_t>(static_cast<float>(main) * m_ratioDivider);
  const int32_t tail = main - mainHead;
  const int32_t step = m_intermediateDurationMs;
  if (elapsedMs < m_currentDurationMs - tail && step >= 1) {
    const int32_t l = elapsedMs - mainHead;
    const int32_t k = l < step ? 0 : l / step;
    while (m_completedSteps < std::min(k, steps)) ApplyIntermediateStep(1.0f);
    if (m_completedSteps < steps) ApplyIntermediateStep(static_cast<float>(l - k * step) / static_cast<float>(step));
    return;
  }
  while (m_completedSteps < steps) ApplyIntermediateStep(1.0f);
  const float tailRatio = static_cast<float>(elapsedMs + tail - m_currentDurationMs) / static_cast<float>(tail);
  ApplyBookmarkAnimation(std::clamp(tailRatio * (1.0f - m_ratioDivider) + m_ratioDivider, m_ratioDivider, 1.0f));
}

void CGameLabSectionPagesAccordion::ApplyTable(const TRatioRanges& table, float ratio, float last, bool swipe) {
  for (const SRatioRange& range : table) {
    float value = -1.0f;
    if (ratio > range.end && last <= range.end) {
      value = 1.0f;
    } else if (range.start <= ratio && ratio <= range.end) {
      value = static_cast<float>(range.transition((ratio - range.start) / range.length));
    }
    if (value < 0.0f) continue;
    if (swipe) {
      ApplySwipeChannel(range.channel, value);
    } else {
      ApplyBookmarkChannel(range.channel, value);
    }
  }
}

void CGameLabSectionPagesAccordion::ApplyBookmarkAnimation(float ratio) {
  ApplyTable(m_bookmarkRanges, ratio, m_lastMainRatio, false);
  m_adapter->OnBookmarkChangeProgress(m_currentPage, false, m_forward, false, ratio);
  m_adapter->OnBookmarkChangeProgress(m_targetPage, true, m_forward, false, ratio);
  m_lastMainRatio = ratio;
  if (ratio >= 1.0f) FinishAnimation();
}

void CGameLabSectionPagesAccordion::ApplyIntermediateStep(float ratio) {
  ApplyTable(m_intermediateRanges, ratio, m_lastIntermediateRatio, false);
  m_adapter->OnBookmarkChangeProgress(m_intermediateIndex, true, m_forward, true, ratio);
  m_lastIntermediateRatio = ratio;
  if (ratio < 1.0f) return;
  if (m_runningStep) m_runningStep->SetVisible(false);
  NextIntermediatePage();
  if (m_runningStep) m_runningStep->SetVisible(true);
  m_lastIntermediateRatio = 0.0f;
  ++m_completedSteps;
}

void CGameLabSectionPagesAccordion::NextIntermediatePage() {
  if (m_intermediateIndex == m_targetPage) return;
  m_intermediateIndex += m_forward ? 1 : -1;
  m_runningStep = m_nextStep;
  if (m_runningStep) m_startX = m_runningStep->GetX();
  const auto at = std::find(m_intermediateViews.begin(), m_intermediateViews.end(), m_runningStep);
  if (at != m_intermediateViews.end() && at + 1 != m_intermediateViews.end()) {
    m_nextStep = *(at + 1);
  } else if (at != m_intermediateViews.end()) {
    m_nextStep = m_incomingPage;
  } else {
    m_nextStep.reset();
  }
  if (!m_nextStep) return;
  TakeStepGeometry();
  m_adapter->OnBookmarkChangeProgress(m_intermediateIndex, true, m_forward, true, 0.0f);
}

void CGameLabSectionPagesAccordion::ApplySwipeAnimation(float ratio) {
  ApplyTable(m_swipeRanges, ratio, m_lastMainRatio, true);
  m_adapter->OnSwipeChangeProgress(m_currentPage, false, m_forward, ratio);
  m_adapter->OnSwipeChangeProgress(m_targetPage, true, m_forward, ratio);
  m_lastMainRatio = ratio;
  if (ratio >= 1.0f) FinishAnimation();
}

void CGameLabSectionPagesAccordion::ApplyBookmarkChannel(int32_t channel, float value) {
  const int32_t direction = m_forward ? 1 : -1;
  CDisplayObject* neighbour = IsBookmark(m_neighbourIndex) ? Stored(m_neighbourIndex) : nullptr;
  const auto moveX = [&](CDisplayObject* view, int32_t from, int32_t to) {
    if (view != nullptr) view->SetX(from - static_cast<int32_t>(static_cast<float>(from - to) * value));
  };
  switch (channel) {
    case 0:
      moveX(m_nextStep.get(), m_startX, m_endX);
      break;
    case 1:
      if (neighbour != nullptr) {
        neighbour->SetX(m_neighbourX + direction * static_cast<int32_t>(value * static_cast<float>(m_neighbourExtent)));
        neighbour->SetAlpha(1.0f - value);
      }
      if (value >= 1.0f && m_outgoingBookmark) m_outgoingBookmark->SetAlpha(0.0f);
      break;
    case 2:
      for (int32_t i = m_neighbourIndex + direction, k = 0; IsBookmark(i); i += direction, ++k)
        Stored(i)->SetScale(((m_scaleFactor - m_initialFarScale) * value + m_initialFarScale) * ScaleAt(k));
      break;
    case 3:
      moveX(m_incomingPage.get(), m_endX, m_finalX);
      break;
    case 4:
      if (m_outgoingBookmark) m_outgoingBookmark->SetAlpha(value);
      break;
    case 5:
      moveX(m_runningStep.get(), m_startX, m_endX);
      break;
    case 6:
      if (neighbour != nullptr && m_runningStep && m_neighbourExtent > 0) {
        const int32_t half = m_neighbourExtent / 2;
        const int32_t covered = std::max(0, std::min(m_runningStep->GetRight(), m_neighbourX + half) -
                                                std::max(m_runningStep->GetX(), m_neighbourX - half));
        neighbour->SetAlpha(covered >= m_neighbourExtent
                                ? 0.0f
                                : 1.0f - static_cast<float>(covered) / static_cast<float>(m_neighbourExtent));
      }
      break;
    default:
      break;
  }
}

void CGameLabSectionPagesAccordion::ApplySwipeChannel(int32_t channel, float value) {
  const int32_t direction = m_forward ? 1 : -1;
  switch (channel) {
    case 0:
      if (m_incomingPage)
        m_incomingPage->SetX(m_startX - static_cast<int32_t>(static_cast<float>(m_startX - m_endX) * value));
      break;
    case 1:
      for (int32_t i = m_currentPage + direction; i != m_targetPage + direction && IsBookmark(i); i += direction)
        Stored(i)->SetAlpha(1.0f - value);
      break;
    case 2:
      ApplyBookmarkChannel(2, value);
      break;
    case 3:
      ApplyBookmarkChannel(3, value);
      break;
    case 4:
      if (m_outgoingBookmark) m_outgoingBookmark->SetAlpha(value);
      break;
    default:
      break;
  }
}

void CGameLabSectionPagesAccordion::FinishAnimation() {
  const bool swipe = m_animation == EAnimation::Swipe;
  m_animating = false;
  m_elapsedMs = 0;
  const bool leftPageView = m_outgoingPage && !IsBookmark(m_currentPage);
  if (m_outgoingPage) m_outgoingPage->SetVisible(true);
  for (const std::shared_ptr<CDisplayObject>& view : m_intermediateViews) {
    view->RemoveFromParent();
    view->SetVisible(true);
  }
  const int32_t step = m_forward ? 1 : -1;
  for (int32_t i = m_currentPage + step; !m_intermediateViews.empty() && i != m_targetPage; i += step)
    m_adapter->OnPageDetached(i);
  // The page left stands as its bookmark from now on: its own view goes, and
  // its owner hides it.
  if (leftPageView) {
    m_outgoingPage->RemoveFromParent();
    m_adapter->OnPageDetached(m_currentPage);
  }
  m_intermediateViews.clear();
  // The views the change built stand for their pages from now on, so the
  // next measure asks the adapter for nothing.
  for (int32_t i = 0; i < m_pageCount; ++i)
    if (CDisplayObject* view = Stored(i)) view->SetAlpha(1.0f);
  if (m_incomingPage && m_targetPage >= 0 && m_targetPage < m_pageCount) {
    m_incomingPage->SetVisible(true);
    m_pageViews[static_cast<size_t>(m_targetPage)] = m_incomingPage;
    m_bookmarkBits[static_cast<size_t>(m_targetPage)] = false;
  }
  if (m_outgoingBookmark && m_currentPage >= 0 && m_currentPage < m_pageCount) {
    m_outgoingBookmark->SetAlpha(1.0f);
    m_pageViews[static_cast<size_t>(m_currentPage)] = m_outgoingBookmark;
    m_bookmarkBits[static_cast<size_t>(m_currentPage)] = true;
  }
  m_incomingPage.reset();
  m_outgoingPage.reset();
  m_outgoingBookmark.reset();
  m_runningStep.reset();
  m_nextStep.reset();
  if (swipe) {
    m_adapter->OnSwipeChangeFinished(m_currentPage, false, m_forward);
    m_adapter->OnSwipeChangeFinished(m_targetPage, true, m_forward);
  } else {
    m_adapter->OnBookmarkChangeFinished(m_currentPage, false, m_forward);
    m_adapter->OnBookmarkChangeFinished(m_targetPage, true, m_forward);
  }
  DispatchChange(kAccordionPageChangeFinishedEvent, m_currentPage, m_targetPage);
}

}  // namespace tndpokerlib
