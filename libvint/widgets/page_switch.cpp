#include "libvint/widgets/page_switch.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "foundation/numeric_cast.h"
#include "libvint/core/istage.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/widget_input.h"

namespace libvint {

namespace {

constexpr uint32_t kWmMouseWheel = 522;

// The leading number of a text, read in the "C" form; 0 when there is none.
double LeadingNumber(const TTndString<char>& text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  if (begin < end && *begin == '+') ++begin;
  double value = 0.0;
  std::from_chars(begin, end, value);
  return value;
}

}  // namespace

std::shared_ptr<CPageSwitch> CPageSwitch::Create() { return TndCreate<CPageSwitch>(); }

std::shared_ptr<CDisplayObject> CPageSwitch::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CPageSwitch>(&record);
}

CPageSwitch::CPageSwitch() : m_transition(CTween::GetTransitionSlot("easeOutCubic")) {
  AdvanceEachFrame();
  SetTouchable(true);
}

CPageSwitch::~CPageSwitch() = default;

void CPageSwitch::LoadDefinition(const CTndVariant& record) {
  CFrameLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("transition", &value)) {
    const TTndString<char>& name = value->GetStringRef();
    const CTween::TEasing& easing = name.empty() ? CTween::TEasing() : CTween::GetTransitionSlot(name);
    if (easing) m_transition = easing;
  }
  // A change must take time: the animation divides by it.
  if (record.TryGet("pageChangeTime", &value)) m_pageChangeTimeMs = std::max(value->ToInt32(), 1);
  if (record.TryGet("pageSwitchRatio", &value)) m_pageSwitchRatio = std::clamp(value->ToFloat(), 0.0f, 0.5f);
  if (record.TryGet("pageMargin", &value)) LoadPageMargin(*value);
}

void* CPageSwitch::QueryKind(int32_t kind) {
  switch (kind) {
    case kQueryKindPageSwitch:
      return static_cast<IPageSwitch*>(this);
    case kQueryKindDisplayObject:
    case kQueryKindQuad:
    case kQueryKindFrameLayout:
      return CFrameLayout::QueryKind(kind);
    default:
      return nullptr;
  }
}

void CPageSwitch::RequestLayout() {
  if (!IsBusy()) CFrameLayout::RequestLayout();
}

void CPageSwitch::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (IsBusy()) return;
  LayoutChildren(left, top, right, bottom);
  ClearLayoutFlags();
  Invalidate(true);
}

void CPageSwitch::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  if (IsBusy()) return;
  CFrameLayout::OnMeasure(widthSpec, heightSpec);
  const SSize viewport = GetViewportSize();
  if (m_marginUnit == kMarginViewportWidth) {
    m_pageMargin = TndClampToInteger<int32_t>(static_cast<float>(viewport.width) * m_marginFraction);
  } else if (m_marginUnit == kMarginViewportHeight) {
    m_pageMargin = TndClampToInteger<int32_t>(static_cast<float>(viewport.height) * m_marginFraction);
  }
  SetTouchSlop(TndClampToInteger<int32_t>(static_cast<float>(std::max(viewport.width, viewport.height)) * 0.0122f));
}

void CPageSwitch::AdvanceTime(int64_t elapsedMs) {
  if (!m_animating) return;
  m_elapsedMs = std::min(m_elapsedMs + std::max<int64_t>(elapsedMs, 0), m_pageChangeTimeMs);
  const double p = static_cast<float>(m_elapsedMs) / static_cast<float>(m_pageChangeTimeMs);
  const double eased = m_transition ? m_transition(p) : p;
  if (m_currentPage) m_currentPage->SetX(PageX(m_currentStartX, m_currentEndX, eased));
  if (m_incomingPage) m_incomingPage->SetX(PageX(m_incomingStartX, m_incomingEndX, eased));
  if (m_elapsedMs >= m_pageChangeTimeMs) {
    bool notify = false;
    if (m_currentIndex != m_targetIndex) {
      if (m_adapter && m_currentPage) m_adapter->OnPageHidden(m_currentIndex, m_currentPage);
      m_currentPage = m_incomingPage;
      m_currentIndex = m_targetIndex;
      notify = true;
    } else if (m_settlingBack) {
      if (m_adapter && m_incomingPage) m_adapter->OnPageHidden(m_releasedIndex, m_incomingPage);
      notify = true;
    }
    OnPageChangeFinished(notify);
    m_incomingPage.reset();
    m_targetIndex = -1;
    m_releasedIndex = -1;
    m_animating = false;
    m_settlingBack = false;
    RequestLayout();
  }
  Invalidate(true);
}

bool CPageSwitch::OnTouchBegin(const CTndVariant& record) {
  if (!TakesInput()) return CFrameLayout::OnTouchBegin(record);
  const int32_t x = TndRecordInt(record, "xstage");
  m_touchDown = true;
  {
    CTreeLock lock(*this);
    if (m_animating) {
      m_animating = false;
      m_dragging = true;
      m_gestureRefused = true;
      m_settlingBack = false;
      m_referenceX = x;
      m_incomingIndex = m_targetIndex;
      m_targetIndex = -1;
      m_releasedIndex = -1;
    } else {
      const int32_t y = TndRecordInt(record, "ystage");
      m_touchDownX = m_referenceX = x;
      m_touchDownY = y;
      CDisplayObject* hit = TndHitBelow(*this, x, y);
      if (hit && hit != this) {
        const auto target = hit->weak_from_this().lock();
        m_touchTarget = target;
        return target->OnTouchBegin(record);
      }
    }
  }
  return CFrameLayout::OnTouchBegin(record);
}

bool CPageSwitch::OnTouchEnd(const CTndVariant& record) {
  m_touchDown = false;
  m_gestureRefused = false;
  if (TakesInput() && m_dragging && m_currentPage) {
    CTreeLock lock(*this);
    const int32_t x = TndRecordInt(record, "xstage");
    const int64_t moved = int64_t{x} - m_referenceX + m_currentPage->GetX() - m_currentStartX;
    const int64_t travel = std::llabs(int64_t{m_currentEndX} - m_currentStartX);
    // Without any travel there is nothing to settle back to.
    const float ratio = travel == 0 ? 1.0f : static_cast<float>(std::llabs(moved)) / static_cast<float>(travel);
    float p0 = ratio;
    if (ratio > m_pageSwitchRatio) {
      m_targetIndex = m_incomingIndex;
      m_settlingBack = false;
    } else {
      m_releasedIndex = m_incomingIndex;
      m_settlingBack = true;
      m_targetIndex = m_currentIndex;
      p0 = 1.0f - ratio;
    }
    m_elapsedMs = std::clamp<int64_t>(
        TndClampToInteger<int64_t>(static_cast<double>(p0 * static_cast<float>(m_pageChangeTimeMs)) + 0.5), 0,
        m_pageChangeTimeMs);
    m_incomingIndex = -1;
    m_animating = true;
    m_dragging = false;
  }
  {
    CTreeLock lock(*this);
    const std::shared_ptr<CDisplayObject> target = Alive(m_touchTarget);
    if (!m_animating && target) {
      m_touchTarget.reset();
      return target->OnTouchEnd(record);
    }
    m_dragging = false;
    Invalidate(true);
  }
  return CFrameLayout::OnTouchEnd(record);
}

bool CPageSwitch::OnMouseEnter(const CTndVariant& record) { return CLayoutBase::OnMouseEnter(record); }

bool CPageSwitch::OnTouchMove(const CTndVariant& record) {
  if (!TakesInput()) return CFrameLayout::OnTouchMove(record);
  const int32_t x = TndRecordInt(record, "xstage");
  const int32_t y = TndRecordInt(record, "ystage");
  const int32_t dx = x - m_referenceX;
  if (m_dragging) {
    m_referenceX = x;
    {
      CTreeLock lock(*this);
      DragPages(dx);
    }
    return CFrameLayout::OnTouchMove(record);
  }
  if (DetectDrag(record, x, y, dx)) return CFrameLayout::OnTouchMove(record);
  if (ForwardMove(record, x, y, dx)) return true;
  return CFrameLayout::OnTouchMove(record);
}

bool CPageSwitch::OnMouseLeave(const CTndVariant& record) {
  {
    CTreeLock lock(*this);
    if (m_dragging) {
      const std::shared_ptr<CDisplayObject> touch = Alive(m_touchTarget);
      m_touchTarget.reset();
      if (touch) touch->OnMouseLeave(record);
      m_hoverTarget.reset();
    } else {
      if (const std::shared_ptr<CDisplayObject> hover = Alive(m_hoverTarget)) hover->OnMouseLeave(record);
      m_hoverTarget.reset();
      m_touchTarget.reset();
    }
  }
  return CLayoutBase::OnMouseLeave(record);
}

// The wheel goes to what lies under the pointer now: the hover target is
// only known after a move inside the switch, and a wheel may come first.
bool CPageSwitch::OnMouseWheel(const CTndVariant& record) {
  if (TakesInput()) {
    std::shared_ptr<CDisplayObject> target;
    {
      CTreeLock lock(*this);
      CDisplayObject* hit = TndHitBelow(*this, TndRecordInt(record, "xstage"), TndRecordInt(record, "ystage"));
      if (hit != nullptr && hit != this) target = hit->weak_from_this().lock();
    }
    if (!target) target = Alive(m_hoverTarget);
    if (target) return target->OnMouseWheel(record);
  }
  PostMessage(kWmMouseWheel, record);
  HideTooltip();
  return true;
}

void CPageSwitch::SetStage(CStage* stage) {
  CFrameLayout::SetStage(stage);
  IStage* current = GetStage();
  if (!current) return;
  if (std::shared_ptr<CDisplayObject> self = weak_from_this().lock()) current->AddTimerObject(self);
}

void CPageSwitch::MeasurePage(const std::shared_ptr<CDisplayObject>& page) {
  if (page) OnMeasure(GetLastWidthMeasureSpec(), GetLastHeightMeasureSpec());
}

void CPageSwitch::OnPageChangeFinished(bool notify) {
  m_touchTarget.reset();
  m_hoverTarget.reset();
  if (notify) RaisePageSelected();
}

void CPageSwitch::RaisePageSelected() {
  PostMessage(VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(m_currentIndex));
  DispatchEventWith("pageswitch_page_selected", false, &m_currentIndex);
}

void CPageSwitch::SetCurrentPage(int32_t index) {
  if (!m_adapter || m_pageCount <= 0 || (index == m_currentIndex && !m_animating)) return;
  CTreeLock lock(*this);
  index = std::clamp(index, 0, m_pageCount - 1);
  FinishChangeAtOnce();
  if (index == m_currentIndex) return;
  const std::shared_ptr<CDisplayObject> page = m_adapter->GetPage(index);
  if (!page) return;
  if (m_currentIndex < 0) {
    m_currentPage = page;
    m_currentIndex = index;
    OnPageChangeFinished(true);
    RequestLayout();
    Invalidate(true);
    return;
  }
  MeasurePage(page);
  const bool forward = m_currentIndex < index;
  if (m_currentPage) {
    m_currentStartX = m_currentPage->GetX();
    const int32_t step = m_currentPage->GetMeasuredWidth() + m_pageMargin;
    m_currentEndX = forward ? m_currentStartX - step : m_currentStartX + step;
  }
  m_incomingEndX = 0;
  m_incomingStartX = forward ? GetMeasuredWidth() + m_pageMargin : -(page->GetMeasuredWidth() + m_pageMargin);
  PlacePage(*page, m_incomingStartX);
  m_incomingPage = page;
  m_targetIndex = m_incomingIndex = index;
  m_elapsedMs = 0;
  m_animating = true;
  Invalidate(true);
}

void CPageSwitch::SetAdapter(const std::shared_ptr<IPageSwitchAdapter>& adapter) {
  if (adapter == m_adapter) return;
  if (m_adapter) {
    m_animating = m_dragging = m_gestureRefused = m_settlingBack = m_touchDown = false;
    if (m_currentPage) m_adapter->OnPageHidden(m_currentIndex, m_currentPage);
    m_currentPage.reset();
    m_incomingPage.reset();
    m_currentIndex = m_targetIndex = m_incomingIndex = m_releasedIndex = -1;
    m_elapsedMs = 0;
    m_pageCount = 0;
  }
  m_adapter = adapter;
  if (m_adapter) {
    m_pageCount = m_adapter->GetPageCount();
  } else {
    m_pageCount = 0;
    m_currentIndex = m_targetIndex = -1;
  }
  RequestLayout();
}

bool CPageSwitch::TakesInput() const { return IsEnabled() && IsTouchable() && IsVisible(); }

void CPageSwitch::LoadPageMargin(const CTndVariant& value) {
  m_marginUnit = kMarginPixels;
  m_marginFraction = 0.0f;
  if (value.GetType() != CTndVariant::TYPE_STRING) {
    m_pageMargin = value.ToInt32();
    return;
  }
  const TTndString<char>& text = value.GetStringRef();
  if (text == "match_parent" || text == "wrap_content") {
    m_pageMargin = 0;
    return;
  }
  uint8_t unit = kMarginPixels;
  if (text.find('%') != TTndString<char>::npos) {
    unit = kMarginPercent;
  } else if (text.find("vw") != TTndString<char>::npos) {
    unit = kMarginViewportWidth;
  } else if (text.find("vh") != TTndString<char>::npos) {
    unit = kMarginViewportHeight;
  }
  if (unit == kMarginPixels) {
    m_pageMargin = TndParseDimension(text);
    m_marginFraction = static_cast<float>(m_pageMargin);
    return;
  }
  m_marginUnit = unit;
  m_marginFraction = static_cast<float>(std::max(LeadingNumber(text), -100.0) / 100.0);
  m_pageMargin = 0;
}

void CPageSwitch::PlacePage(CDisplayObject& page, int32_t x) {
  CLayoutBase::LayoutChildByGravity(page, 0, 0, GetMeasuredWidth(), GetMeasuredHeight(), false);
  page.SetX(x);
}

void CPageSwitch::DragPages(int32_t dx) {
  if (!m_currentPage) return;
  int32_t nx = m_currentPage->GetX() + dx;
  bool swap = false;
  const int32_t width = m_currentPage->GetMeasuredWidth();
  if (m_incomingIndex > m_currentIndex) {
    if (dx > 0 && nx > m_currentStartX) {
      m_currentEndX = m_currentStartX + width + m_pageMargin;
      swap = m_currentIndex > 0;
      if (!swap) nx = m_currentStartX;
    }
  } else if (dx < 0 && nx < m_currentStartX) {
    m_currentEndX = m_currentStartX - m_pageMargin - width;
    swap = m_currentIndex < m_pageCount - 1;
    if (!swap) nx = m_currentStartX;
  }
  m_currentPage->SetX(nx);
  if (!swap) {
    if (m_incomingPage) m_incomingPage->SetX(m_incomingPage->GetX() + dx);
    return;
  }
  if (m_incomingPage && m_adapter) m_adapter->OnPageHidden(m_incomingIndex, m_incomingPage);
  const bool wasRight = m_incomingIndex > m_currentIndex;
  m_incomingIndex = wasRight ? m_currentIndex - 1 : m_currentIndex + 1;
  m_incomingPage = m_adapter ? m_adapter->GetPage(m_incomingIndex) : nullptr;
  if (!m_incomingPage) return;
  MeasurePage(m_incomingPage);
  m_incomingEndX = 0;
  m_incomingStartX =
      wasRight ? nx - m_pageMargin - m_incomingPage->GetMeasuredWidth() : GetMeasuredWidth() + m_pageMargin + nx;
  PlacePage(*m_incomingPage, m_incomingStartX);
}

bool CPageSwitch::DetectDrag(const CTndVariant& record, int32_t x, int32_t y, int32_t dx) {
  if (!m_touchDown || m_gestureRefused) return false;
  const int32_t adx = std::abs(dx);
  const int32_t ady = std::abs(y - m_touchDownY);
  const int32_t slop = GetTouchSlop();
  if (!(adx > slop && adx / 2 > ady)) {
    if (ady > slop) m_gestureRefused = true;
    return false;
  }
  const int32_t newReference = dx > 0 ? m_touchDownX + slop : m_touchDownX - slop;
  CTreeLock lock(*this);
  const bool toLeft = x < m_referenceX;
  if (!m_incomingPage) {
    m_incomingIndex = toLeft ? m_currentIndex + 1 : m_currentIndex - 1;
    if (m_adapter && m_incomingIndex >= 0 && m_incomingIndex < m_pageCount) {
      m_incomingPage = m_adapter->GetPage(m_incomingIndex);
    }
  }
  if (!m_incomingPage) {
    m_incomingIndex = -1;
    m_gestureRefused = true;
    return false;
  }
  MeasurePage(m_incomingPage);
  if (m_currentPage) {
    m_currentStartX = 0;
    const int32_t step = m_currentPage->GetMeasuredWidth() + m_pageMargin;
    m_currentEndX = toLeft ? -step : step;
    m_currentPage->SetX(dx);
  }
  m_incomingEndX = 0;
  m_incomingStartX = toLeft ? GetMeasuredWidth() + m_currentStartX + m_pageMargin
                            : m_currentStartX - m_pageMargin - m_incomingPage->GetMeasuredWidth();
  PlacePage(*m_incomingPage, m_incomingStartX);
  m_referenceX = newReference;
  m_touchDownY = y;
  m_dragging = true;
  if (const std::shared_ptr<CDisplayObject> touch = Alive(m_touchTarget)) touch->OnTouchCancel(record);
  m_touchTarget.reset();
  if (const std::shared_ptr<CDisplayObject> hover = Alive(m_hoverTarget)) hover->OnMouseLeave(record);
  m_hoverTarget.reset();
  Invalidate(true);
  return true;
}

bool CPageSwitch::ForwardMove(const CTndVariant& record, int32_t x, int32_t y, int32_t dx) {
  CTreeLock lock(*this);
  if (!m_gestureRefused) {
    if (const std::shared_ptr<CDisplayObject> touch = Alive(m_touchTarget)) {
      m_gestureRefused = touch->CanScrollHorizontallyBy(dx);
    }
  }
  CDisplayObject* hit = TndHitBelow(*this, x, y);
  std::shared_ptr<CDisplayObject> hover = Alive(m_hoverTarget);
  if (hit == this) {
    if (hover && hover.get() != this) {
      if (m_touchDown) {
        hover->OnTouchMove(record);
      } else {
        hover->OnMouseLeave(record);
        m_hoverTarget.reset();
      }
    }
    return false;
  }
  const std::shared_ptr<CDisplayObject> h = hit ? hit->weak_from_this().lock() : nullptr;
  bool handled = false;
  if (hover && hover == h) {
    handled = h->OnTouchMove(record);
  } else {
    bool stays = false;
    if (hover) {
      if (m_touchDown) {
        handled = hover->OnTouchMove(record);
        stays = true;
      } else {
        handled = hover->OnTouchCancel(record);
      }
    }
    if (!stays) {
      if (!h) {
        m_hoverTarget.reset();
      } else if (h != hover) {
        m_hoverTarget = h;
        handled |= h->OnMouseEnter(record);
      }
    }
  }
  return handled;
}

std::shared_ptr<CDisplayObject> CPageSwitch::Alive(const std::weak_ptr<CDisplayObject>& target) const {
  return target.lock();
}

void CPageSwitch::FinishChangeAtOnce() {
  if (!m_animating) return;
  if (m_currentPage) m_currentPage->SetX(m_currentEndX);
  if (m_incomingPage) m_incomingPage->SetX(m_incomingEndX);
  if (m_currentIndex != m_targetIndex) {
    if (m_adapter && m_currentPage) m_adapter->OnPageHidden(m_currentIndex, m_currentPage);
    m_currentPage = m_incomingPage;
    m_currentIndex = m_targetIndex;
  }
  m_incomingPage.reset();
  m_targetIndex = m_releasedIndex = -1;
  m_animating = false;
  m_settlingBack = false;
}

int32_t CPageSwitch::PageX(int32_t start, int32_t end, double eased) const {
  const int32_t v = TndClampToInteger<int32_t>(eased * (static_cast<double>(end) - start) + start + 0.5);
  return m_settlingBack ? end - v : v;
}

}  // namespace libvint
