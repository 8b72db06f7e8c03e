#include "libvint/widgets/scroll_layout.h"

#include <algorithm>

#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/create.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/display/tree_lock.h"
#include "libvint/render/render_support.h"
#include "libvint/widgets/iscroll_bar.h"
#include "libvint/widgets/scroll_layout_fling_runner.h"
#include "libvint/widgets/widget_input.h"
#include "platform/platform_id.h"

namespace libvint {

namespace {

constexpr uint32_t kWmMouseWheel = 522;
const char* const kScrollBarEvent = "scrollbar.pos_changed";

constexpr int32_t kKeyPageUp = 0x21;
constexpr int32_t kKeyPageDown = 0x22;
constexpr int32_t kKeyEnd = 0x23;
constexpr int32_t kKeyHome = 0x24;
constexpr int32_t kKeyUp = 0x26;
constexpr int32_t kKeyDown = 0x28;

int32_t ToInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

int32_t AtMost(int32_t size) { return MeasureSpec::MakeMeasureSpec(size, MeasureSpec::AT_MOST); }

}  // namespace

std::shared_ptr<CScrollLayout> CScrollLayout::Create() { return TndCreate<CScrollLayout>(); }

std::shared_ptr<CDisplayObject> CScrollLayout::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CScrollLayout>(&record);
}

CScrollLayout::CScrollLayout() {
  AdvanceEachFrame();
  SetTouchable(true);
  SetFocusable(true);
  if (platform::GetPlatformId() != platform::kDesktopPlatformId) {
    m_flingRunner = std::make_unique<CScrollLayoutFlingRunner>(*this);
  }
}

CScrollLayout::~CScrollLayout() {
  m_flingRunner.reset();
  if (m_scrollBarListener && m_scrollBar) m_scrollBar->RemoveEventListener(m_scrollBarListener);
}

int32_t CScrollLayout::GetCursor() const {
  if (const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock()) return hovered->GetCursor();
  if (const std::shared_ptr<CDisplayObject> target = m_touchTarget.lock()) return target->GetCursor();
  return CFrameLayout::GetCursor();
}

void CScrollLayout::LoadDefinition(const CTndVariant& record) {
  CFrameLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("fillLayoutViewport", &value)) SetFillViewport(value->ToBool());
  LoadDecorations(record);
  if (record.TryGet("scrollbarShowMode", &value)) {
    m_scrollBarShowMode = kScrollBarWhileScrollable;
    if (value->GetType() == CTndVariant::TYPE_STRING) {
      if (value->GetStringRef() == "always") m_scrollBarShowMode = kScrollBarAlways;
      if (value->GetStringRef() == "scrolling") m_scrollBarShowMode = kScrollBarWhileScrolling;
    }
  }
}

void CScrollLayout::GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const {
  CFrameLayout::GetBounds(targetSpace, bounds);
  if (!m_scrollBar || !m_scrollBar->IsVisible() || !m_scrollBar->IsTouchable()) return;
  SRect bar;
  m_scrollBar->GetBounds(this, bar);
  bounds.right = std::max(bounds.right, bounds.left + bar.right);
  bounds.bottom = std::max(bounds.bottom, bounds.top + bar.bottom);
}

void CScrollLayout::AddChildSorted(const std::shared_ptr<CDisplayObject>& child, int32_t zOrder, bool requestLayout) {
  if (!child || GetNumChildren() > 0) return;
  CFrameLayout::AddChildSorted(child, zOrder, requestLayout);
}

void CScrollLayout::AddChild(const std::shared_ptr<CDisplayObject>& child, bool requestLayout) {
  if (!child || GetNumChildren() > 0) return;
  AddChildSorted(child, child->GetZOrder(), requestLayout);
}

void CScrollLayout::AddChildAt(const std::shared_ptr<CDisplayObject>& child, int32_t index, bool requestLayout) {
  if (!child || GetNumChildren() > 0) return;
  CFrameLayout::AddChildAt(child, index, requestLayout);
}

void CScrollLayout::OnLayout(bool, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t width = right - left;
  const int32_t height = bottom - top;
  if (m_scrollBar) LayoutChildByGravity(*m_scrollBar, 0, 0, width, height, false);
  LayoutChildren(left, top, right, bottom);
  ClearLayoutFlags();
  Invalidate(true);
  if (CDisplayObject* content = Content()) {
    if (m_scrollY != 0) {
      const int32_t contentHeight = content->GetHeight();
      const int32_t viewHeight = GetHeight();
      if (contentHeight <= viewHeight) {
        m_scrollY = 0;
      } else if (contentHeight - m_scrollY < viewHeight) {
        m_scrollY = contentHeight - viewHeight;
      }
    }
    content->SetY(-m_scrollY);
  }
  if (m_overscrollHeader) LayoutChildByGravity(*m_overscrollHeader, 0, 0, width, height, false);
  if (m_overscrollFooter) LayoutChildByGravity(*m_overscrollFooter, 0, 0, width, height, false);
  UpdateScrollBar();
  Invalidate(true);
}

void CScrollLayout::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  CFrameLayout::OnMeasure(widthSpec, heightSpec);
  const int32_t width = GetMeasuredWidth();
  const int32_t height = GetMeasuredHeight();
  for (CDisplayObject* decoration : {m_overscrollHeader.get(), m_overscrollFooter.get(), m_scrollBar.get()}) {
    if (decoration) CLayoutBase::MeasureChildWithMargins(*decoration, AtMost(width), 0, AtMost(height), 0);
  }
  CDisplayObject* content = Content();
  const SSize viewport = GetViewportSize();
  if (m_fillViewport && content && MeasureSpec::GetMode(heightSpec) != MeasureSpec::UNSPECIFIED) {
    const CLayoutParams& params = *content->GetLayoutParams();
    const int32_t available =
        height - GetPaddingTop() - GetPaddingBottom() - params.m_topMargin - params.m_bottomMargin;
    if (content->GetMeasuredHeight() < available) {
      const int32_t horizontal = GetPaddingLeft() + GetPaddingRight() + params.m_leftMargin + params.m_rightMargin;
      content->Measure(
          GetChildMeasureSpec(widthSpec, horizontal, params.m_layoutWidth, params.m_widthFraction, viewport),
          MeasureSpec::MakeMeasureSpec(available, MeasureSpec::EXACTLY));
    }
  }
  SetTouchSlop(TndTouchSlopOf(viewport));
}

void CScrollLayout::MeasureChildWithMargins(CDisplayObject& child, int32_t widthSpec, int32_t widthUsed,
                                            int32_t heightSpec, int32_t heightUsed) {
  const CLayoutParams& params = *child.GetLayoutParams();
  const int32_t horizontal =
      GetPaddingLeft() + GetPaddingRight() + params.m_leftMargin + params.m_rightMargin + widthUsed;
  const int32_t vertical =
      GetPaddingTop() + GetPaddingBottom() + params.m_topMargin + params.m_bottomMargin + heightUsed;
  const int32_t childWidthSpec =
      GetChildMeasureSpec(widthSpec, horizontal, params.m_layoutWidth, params.m_widthFraction, GetViewportSize());
  const int32_t heightLeft = std::max(0, MeasureSpec::GetSize(heightSpec) - vertical);
  child.Measure(childWidthSpec, MeasureSpec::MakeMeasureSpec(heightLeft, MeasureSpec::UNSPECIFIED));
}

void CScrollLayout::MeasureChild(CDisplayObject& child, int32_t widthSpec, int32_t heightSpec) {
  const CLayoutParams& params = *child.GetLayoutParams();
  const int32_t childWidthSpec = GetChildMeasureSpec(widthSpec, GetPaddingLeft() + GetPaddingRight(),
                                                     params.m_layoutWidth, params.m_widthFraction, GetViewportSize());
  const int32_t heightLeft = std::max(0, MeasureSpec::GetSize(heightSpec) - GetPaddingTop() - GetPaddingBottom());
  child.Measure(childWidthSpec, MeasureSpec::MakeMeasureSpec(heightLeft, MeasureSpec::UNSPECIFIED));
}

void CScrollLayout::AdvanceTime(int64_t) {
  if (m_flingRunner) m_flingRunner->Tick();
}

void CScrollLayout::Render(CRenderSupport* renderSupport, float parentAlpha) {
  const int32_t clip = ApplyClip(renderSupport, true);
  if (clip < 0) return;
  const bool masked = renderSupport && GetMaskTexture() && renderSupport->BeginMask(*this);
  SortChildrenIfDirty();
  const float alpha = parentAlpha * GetAlpha();
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    const std::shared_ptr<CDisplayObject> child = GetChildObjectAt(index)->weak_from_this().lock();
    RenderChild(child.get(), renderSupport, alpha);
  }
  if (m_scrollY > 0) RenderChild(m_overscrollHeader.get(), renderSupport, alpha);
  if (m_scrollY != GetScrollRange()) RenderChild(m_overscrollFooter.get(), renderSupport, alpha);
  if (masked) renderSupport->EndMask();
  if (clip > 0) renderSupport->PopClipRect();
  RenderChild(m_scrollBar.get(), renderSupport, alpha);
}

bool CScrollLayout::OnKeyDown(const CTndVariant& record) {
  if (GetScrollRange() <= 0 || TndRecordBool(record, "shift") || TndRecordBool(record, "ctrl")) return false;
  const int64_t position = m_scrollY;
  const int64_t page = GetHeight();
  int64_t target = 0;
  switch (TndRecordInt(record, "key")) {
    case kKeyPageUp:
      target = position - page;
      break;
    case kKeyPageDown:
      target = position + page;
      break;
    case kKeyEnd:
      target = GetScrollRange();
      break;
    case kKeyHome:
      target = 0;
      break;
    case kKeyUp:
      target = position - m_keyScrollStep;
      break;
    case kKeyDown:
      target = position + m_keyScrollStep;
      break;
    default:
      return false;
  }
  ScrollTo(ToInt32(target));
  return true;
}

bool CScrollLayout::OnMouseWheel(const CTndVariant& record) {
  if (TakesInput()) {
    CTreeLock lock(*this);
    const int32_t x = TndRecordInt(record, "xstage");
    const int32_t y = TndRecordInt(record, "ystage");
    const int64_t units = TndRecordInt(record, "delta");
    CDisplayObject* hit = TndHitBelow(*this, x, y);
    if (hit && hit != this && hit->CanScrollVerticallyBy(ToInt32(units * 5))) {
      hit->OnMouseWheel(record);
    } else if (Content()) {
      ScrollTo(ToInt32(GetScrollY() - units * m_wheelScrollStep));
    }
  }
  PostMessage(kWmMouseWheel, record);
  HideTooltip();
  return true;
}

void CScrollLayout::SetStage(CStage* stage) {
  CFrameLayout::SetStage(stage);
  // The decorations follow the layout off a stage too, so that none keeps
  // a stage it no longer belongs to.
  for (CDisplayObject* decoration : {m_overscrollHeader.get(), m_overscrollFooter.get(), m_scrollBar.get()}) {
    if (!decoration) continue;
    decoration->SetParent(this);
    decoration->SetStage(stage);
  }
  IStage* current = GetStage();
  if (!current || !m_flingRunner) return;
  if (std::shared_ptr<CDisplayObject> self = weak_from_this().lock()) current->AddTimerObject(self);
}

void CScrollLayout::SetFillViewport(bool fill) {
  if (fill == m_fillViewport) return;
  m_fillViewport = fill;
  RequestLayout();
  Invalidate(true);
}

void CScrollLayout::ScrollTo(int32_t y) {
  const int32_t range = GetScrollRange();
  if (range <= 0) return;
  y = std::clamp(y, 0, range);
  if (y == m_scrollY) return;
  m_scrollY = y;
  RelayoutInPlace();
  Invalidate(true);
}

bool CScrollLayout::CanScroll() const {
  const CDisplayObject* content = Content();
  if (!content) return false;
  return int64_t{GetHeight()} < int64_t{GetPaddingTop()} + GetPaddingBottom() + content->GetHeight();
}

int32_t CScrollLayout::GetScrollRange() const {
  const CDisplayObject* content = Content();
  if (!content) return 0;
  const int64_t range = int64_t{GetPaddingTop()} + GetPaddingBottom() + content->GetHeight() - GetHeight();
  return ToInt32(std::max<int64_t>(range, 0));
}

bool CScrollLayout::ScrollBy(int32_t delta) {
  if (!Content()) return true;
  const int32_t limit = std::max(GetHeight() - GetPaddingTop() - GetPaddingBottom() - 1, 0);
  delta = std::clamp(delta, -limit, limit);
  if ((m_scrollY == 0 && delta >= 0) || (m_scrollY == GetScrollRange() && delta <= 0)) return delta != 0;
  ScrollTo(ToInt32(int64_t{m_scrollY} - delta));
  return false;
}

void CScrollLayout::UpdateScrollBar() {
  CDisplayObject* content = Content();
  if (!content || !m_scrollBar) return;
  const int32_t range = GetScrollRange();
  if (m_scrollBarShowMode == kScrollBarAlways) {
    m_scrollBar->SetVisible(true);
    if (range <= 0) return;
  } else {
    const bool moving = m_touchState >= kScrollDragging && m_touchState <= kScrollOverScrolling;
    if (range <= 0 || (m_scrollBarShowMode == kScrollBarWhileScrolling && !moving)) {
      m_scrollBar->SetVisible(false);
      return;
    }
  }
  if (auto* bar = static_cast<IScrollBar*>(m_scrollBar->QueryKind(kQueryKindScrollBar))) {
    bar->SetMax(content->GetHeight());
    bar->SetPage(GetHeight());
    bar->SetPosition(m_scrollY);
  }
  m_scrollBar->SetVisible(true);
}

void CScrollLayout::OnScrollBarPositionChanged(IEvent* event) {
  if (!event || !event->GetData()) return;
  ScrollTo(*static_cast<const int32_t*>(event->GetData()));
}

bool CScrollLayout::TakesInput() const { return IsEnabled() && IsTouchable() && IsVisible(); }

CDisplayObject* CScrollLayout::Content() const { return GetNumChildren() > 0 ? GetChildObjectAt(0) : nullptr; }

bool CScrollLayout::IsOnScrollBar(int32_t x, int32_t y) const {
  if (!m_scrollBar || !m_scrollBar->IsVisible() || !m_scrollBar->IsEnabled() || !m_scrollBar->IsTouchable()) {
    return false;
  }
  SRect own;
  GetBounds(nullptr, own);
  SRect bar;
  m_scrollBar->GetBounds(this, bar);
  const int32_t localX = x - own.left;
  const int32_t localY = y - own.top;
  return localX >= bar.left && localX <= bar.right && localY >= bar.top && localY <= bar.bottom;
}

void CScrollLayout::RelayoutInPlace() { OnLayout(false, 0, 0, GetMeasuredWidth(), GetMeasuredHeight()); }

void CScrollLayout::LoadDecorations(const CTndVariant& record) {
  CBoss* boss = CBoss::FindInstance();
  CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
  if (!creator) return;
  if (auto header = CreateDecoration(*creator, record, "overscroll_header", 0x40, 0x30)) {
    m_overscrollHeader = header;
  }
  if (auto footer = CreateDecoration(*creator, record, "overscroll_footer", 0x20, 0x50)) {
    m_overscrollFooter = footer;
  }
  if (auto bar = CreateDecoration(*creator, record, "scrollbar", 0x02, 0x05)) SetScrollBar(bar);
}

std::shared_ptr<CDisplayObject> CScrollLayout::CreateDecoration(CDisplayObjectsCreator& creator,
                                                                const CTndVariant& record, const char* key,
                                                                int32_t clearGravity, int32_t setGravity) {
  CTndVariant* value = nullptr;
  if (!record.TryGet(key, &value) || value->GetType() != CTndVariant::TYPE_MAP || value->Count() == 0) return {};
  std::shared_ptr<CDisplayObject> decoration = creator.CreateFromDefinition(*value);
  if (!decoration) return {};
  int32_t& gravity = decoration->GetLayoutParams()->m_gravity;
  gravity = (gravity & ~clearGravity) | setGravity;
  AdoptDecoration(*decoration);
  return decoration;
}

void CScrollLayout::SetScrollBar(const std::shared_ptr<CDisplayObject>& bar) {
  if (m_scrollBar && m_scrollBarListener) m_scrollBar->RemoveEventListener(m_scrollBarListener);
  m_scrollBar = bar;
  if (!m_scrollBarListener) {
    m_scrollBarListener =
        CEventListener::Create(kScrollBarEvent, [this](IEvent* event) { OnScrollBarPositionChanged(event); });
  }
  m_scrollBar->AddEventListener(m_scrollBarListener);
}

void CScrollLayout::AdoptDecoration(CDisplayObject& decoration) {
  decoration.SetParent(this);
  if (auto* stage = dynamic_cast<CStage*>(GetStage())) decoration.SetStage(stage);
}

void CScrollLayout::StopFling() {
  if (m_flingRunner) m_flingRunner->StopFling();
}

}  // namespace libvint
