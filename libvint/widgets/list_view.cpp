#include "libvint/widgets/list_view.h"

#include <algorithm>

#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/create.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/display/tree_lock.h"
#include "libvint/render/render_support.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/widgets/iscroll_bar.h"
#include "libvint/widgets/list_view_fling_runner.h"
#include "libvint/widgets/list_view_layout_params.h"
#include "libvint/widgets/widget_input.h"
#include "platform/platform_id.h"

namespace libvint {
namespace {

constexpr uint32_t kMessageFocusSet = 2310;
constexpr uint32_t kMessageFocusLost = 2311;
const char* const kScrollBarEvent = "scrollbar.pos_changed";

int32_t AtMostOf(int32_t size) { return MeasureSpec::MakeMeasureSpec(size, MeasureSpec::AT_MOST); }

}  // namespace

void CListView::CDataSetObserver::OnChanged() {
  CListView* list = m_list;
  if (!list) return;
  list->m_dataChanged = true;
  list->m_itemCount = list->m_dataProvider ? std::max(list->m_dataProvider->GetCount(), 0) : 0;
  list->RememberScrollAnchor();
  list->RequestLayout();
  list->Invalidate(true);
  if (list->m_externalScrollBar) list->m_externalScrollBar->RequestLayout();
}

void CListView::CDataSetObserver::OnInvalidated() {
  CListView* list = m_list;
  if (!list) return;
  list->m_dataChanged = true;
  list->m_itemCount = 0;
  list->m_selectedPosition = kNoPosition;
  list->m_selectedItemId = kNoItemId;
  list->m_nextSelectedPosition = kNoPosition;
  list->m_nextSelectedItemId = kNoItemId;
  list->m_needSync = false;
  list->ForceLayout();
  list->Invalidate(true);
}

std::shared_ptr<CListView> CListView::Create() { return TndCreate<CListView>(); }

std::shared_ptr<CDisplayObject> CListView::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CListView>(&record);
}

CListView::CListView() : m_recycler(*this), m_platformId(platform::GetPlatformId()) {
  AdvanceEachFrame();
  SetTouchable(true);
  SetClipToOwnArea(true);
  if (m_platformId != platform::kDesktopPlatformId) m_flingRunner = std::make_unique<CListViewFlingRunner>(*this);
}

CListView::~CListView() {
  if (m_scrollBarListener) {
    if (m_scrollBar) m_scrollBar->RemoveEventListener(m_scrollBarListener);
    if (m_externalScrollBar) m_externalScrollBar->RemoveEventListener(m_scrollBarListener);
  }
  if (m_observer) {
    m_observer->Detach();
    if (m_dataProvider) m_dataProvider->UnregisterDataObserver(m_observer);
  }
}

void CListView::LoadDecoration(const CTndVariant& record, const char* key, std::shared_ptr<CDisplayObject>& target,
                               int32_t clearVertical, int32_t setVertical, int32_t clearHorizontal,
                               int32_t setHorizontal) {
  CTndVariant* value = nullptr;
  if (!record.TryGet(key, &value) || value->GetType() != CTndVariant::TYPE_MAP || value->Count() == 0) return;
  CDisplayObjectsCreator* creator = CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (!creator) return;
  target = creator->CreateFromDefinition(*value);
  if (!target) return;
  int32_t& gravity = target->GetLayoutParams()->m_gravity;
  if (m_orientation == kVertical) {
    gravity = (gravity & ~clearVertical) | setVertical;
  } else {
    gravity = (gravity & ~clearHorizontal) | setHorizontal;
  }
}

void CListView::LoadDefinition(const CTndVariant& record) {
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  m_blockLayoutRequests = true;
  CLayoutBase::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("orientation", &value) && value->GetType() == CTndVariant::TYPE_STRING) {
    if (value->GetStringRef() == "horizontal") SetOrientation(kHorizontal);
    if (value->GetStringRef() == "vertical") SetOrientation(kVertical);
  }
  if (record.TryGet("items_dimension", &value) && value->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const auto& element : value->GetVector()) m_itemsDimension.push_back(element->ToFloat());
  }
  LoadDecoration(record, "overscroll_header", m_overscrollHeader, 0x40, 0x30, 0x04, 0x03);
  LoadDecoration(record, "overscroll_footer", m_overscrollFooter, 0x20, 0x50, 0x02, 0x05);
  LoadDecoration(record, "scrollbar", m_scrollBar, 0x02, 0x05, 0x20, 0x50);
  if (m_scrollBar) {
    m_scrollBarListener =
        CEventListener::Create(kScrollBarEvent, [this](IEvent* event) { OnScrollBarPositionChanged(event); });
    m_scrollBar->AddEventListener(m_scrollBarListener);
  }
  std::shared_ptr<CDisplayObject> divider;
  LoadDecoration(record, "items_divider", divider, 0, 0, 0, 0);
  if (divider) SetDivider(divider);
  if (record.TryGet("scrollbarShowMode", &value)) {
    m_scrollBarShowMode = 0;
    if (value->GetType() == CTndVariant::TYPE_STRING) {
      if (value->GetStringRef() == "always") m_scrollBarShowMode = 1;
      if (value->GetStringRef() == "scrolling") m_scrollBarShowMode = 2;
    }
  }
  if (record.TryGet("showScrollbarAlways", &value)) m_scrollBarShowMode = value->ToBool() ? 1 : 0;
  if (record.TryGet("syncBySelectedItem", &value)) m_syncBySelectedItem = value->ToBool();
  m_blockLayoutRequests = false;
  CDisplayObject::RequestLayout();
}

void* CListView::QueryKind(int32_t kind) {
  if (kind == kQueryKindListView) return static_cast<IListView*>(this);
  if (kind == kQueryKindDisplayObject || kind == kQueryKindQuad) return static_cast<CDisplayObject*>(this);
  return nullptr;
}

void CListView::SetFocused(bool focused) {
  if (focused == IsFocused()) return;
  CDisplayObject::SetFocused(focused);
  if (!IsFocusable()) return;
  if (focused) TakeWindowFocus();
  PostMessage(focused ? kMessageFocusSet : kMessageFocusLost, CTndVariant());
  Invalidate(true);
}

// The window takes the focus from the object that held it, so only one
// object of the window shows itself focused.
void CListView::TakeWindowFocus() {
  IStage* stage = GetStage();
  if (IWindow* window = stage ? stage->GetWindow() : nullptr) window->SetFocusedObject(GetSharedPtr());
}

void CListView::GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const {
  CLayoutBase::GetBounds(targetSpace, bounds);
  if (!m_scrollBar || !m_scrollBar->IsVisible() || !m_scrollBar->IsTouchable()) return;
  SRect bar;
  m_scrollBar->GetBounds(this, bar);
  bounds.right = std::max(bounds.right, bar.right + bounds.left);
  bounds.bottom = std::max(bounds.bottom, bar.bottom + bounds.top);
}

void CListView::RequestLayout() {
  if (m_blockLayoutRequests || m_inLayout || m_scrollState != 0) return;
  CLayoutBase::RequestLayout();
}

void CListView::Invalidate(bool redraw) {
  if (m_blockLayoutRequests) return;
  if (redraw && !IsVisible()) return;
  CLayoutBase::Invalidate(redraw);
}

void CListView::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return;
  m_orientation = orientation;
  m_dataChanged = true;
  RequestLayout();
}

void CListView::SetDataProvider(const std::shared_ptr<IListDataProvider>& provider) {
  if (provider == m_dataProvider) return;
  if (m_dataProvider && m_observer) m_dataProvider->UnregisterDataObserver(m_observer);
  ClearItems();
  m_recycler.Clear();
  m_dataProvider = provider;
  m_reportedPosition = kNoPosition;
  m_reportedItemId = kNoItemId;
  m_scrollState = 0;
  m_dataChanged = true;
  if (m_dataProvider) {
    m_areAllItemsEnabled = m_dataProvider->AreAllItemsEnabled();
    m_dataProvider->HasStableIds();
    m_itemCount = std::max(m_dataProvider->GetCount(), 0);
    if (m_observer) m_observer->Detach();
    m_observer = std::make_shared<CDataSetObserver>(this);
    m_dataProvider->RegisterDataObserver(m_observer);
    m_recycler.SetViewTypeCount(m_dataProvider->GetViewTypeCount());
    SetSelectedPosition(0);
    SetNextSelectedPosition(0);
    if (m_itemCount == 0) ReportSelectionIfChanged();
  } else {
    m_areAllItemsEnabled = true;
    m_itemCount = 0;
    m_recycler.SetViewTypeCount(0);
    ReportSelectionIfChanged();
  }
  if (IScrollBar* bar = GetScrollBar()) bar->SetMax(m_itemCount > 0 ? m_itemCount - 1 : 0);
  if (m_externalScrollBar) {
    m_externalScrollBar->SetVisible(true);
    m_externalScrollBar->RequestLayout();
  }
  RequestLayout();
}

void CListView::SetDivider(const std::shared_ptr<CDisplayObject>& divider) {
  if (!divider) {
    m_dividerHeight = 0;
    m_dividerWidth = 0;
  }
  if (divider == m_divider) return;
  m_divider = divider;
  if (m_divider && GetStage()) {
    m_divider->SetParent(this);
    m_divider->SetStage(static_cast<CStage*>(GetStage()));
  }
  RequestLayout();
  Invalidate(true);
}

int32_t CListView::ItemIdAt(int32_t position) const {
  if (!m_dataProvider || position < 0) return kNoItemId;
  return m_dataProvider->GetItemId(position);
}

std::shared_ptr<CDisplayObject> CListView::GetSelectedItemView() const {
  const int32_t index = m_selectedPosition - m_firstPosition;
  if (m_itemCount <= 0 || m_selectedPosition < 0 || index < 0 || index >= GetNumChildren()) return nullptr;
  return ChildAt(index)->shared_from_this();
}

void CListView::ClearItems() {
  {
    CTreeLock lock(*this);
    m_recycler.RecordActiveViews(GetNumChildren(), m_firstPosition);
    RemoveChildren(0, -1);
  }
  m_firstPosition = 0;
  m_dataChanged = false;
  m_needSync = false;
  m_reportedPosition = kNoPosition;
  m_reportedItemId = kNoItemId;
  SetSelectedPosition(kNoPosition);
  SetNextSelectedPosition(kNoPosition);
  Invalidate(true);
  m_layoutMode = kLayoutNormal;
}

void CListView::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  if (MeasureSpec::GetMode(heightSpec) == MeasureSpec::UNSPECIFIED && MeasureSpec::GetSize(heightSpec) == 0 &&
      GetLayoutParams()->m_layoutHeight == kLayoutWrapContent) {
    heightSpec = AtMostOf(std::min(0x7FFFFFFF, GetMaxHeight()));
  }
  m_itemCount = m_dataProvider ? std::max(m_dataProvider->GetCount(), 0) : 0;
  const int32_t widthMode = MeasureSpec::GetMode(widthSpec);
  const int32_t heightMode = MeasureSpec::GetMode(heightSpec);
  int32_t itemWidth = 0;
  int32_t itemHeight = 0;
  int32_t itemState = 0;
  if (m_itemCount > 0 && (widthMode == MeasureSpec::UNSPECIFIED || heightMode == MeasureSpec::UNSPECIFIED)) {
    bool recycled = false;
    std::shared_ptr<CDisplayObject> view = ObtainItemView(0, recycled);
    if (view) {
      MeasureItemView(*view, 0, m_orientation == kVertical ? widthSpec : heightSpec);
      itemWidth = view->GetMeasuredWidth();
      itemHeight = view->GetMeasuredHeight();
      itemState = view->GetMeasuredState();
      if (RecyclesMeasuredItems()) m_recycler.PutScrapView(view, 0);
    }
  }
  if (m_divider) {
    MeasureChildWithMargins(*m_divider, AtMostOf(MeasureSpec::GetSize(widthSpec)), 0,
                            AtMostOf(MeasureSpec::GetSize(heightSpec)), 0);
    m_dividerHeight = m_divider->GetMeasuredHeight();
    m_dividerWidth = m_divider->GetMeasuredWidth();
  }
  const int32_t widthSize = MeasureSpec::GetSize(widthSpec);
  const int32_t heightSize = MeasureSpec::GetSize(heightSpec);
  int32_t width = widthSize;
  if (widthMode == MeasureSpec::UNSPECIFIED) {
    width = itemWidth;
  } else if (m_orientation == kVertical) {
    width = widthSize | (itemState & MEASURED_STATE_MASK);
  } else if (widthMode == MeasureSpec::AT_MOST) {
    width = MeasureItemsWidth(heightSpec, 0, -1, widthSize, -1);
  }
  int32_t height = heightSize;
  if (heightMode == MeasureSpec::UNSPECIFIED) {
    height = itemHeight;
  } else if (m_orientation == kHorizontal) {
    height = heightSize | ((itemState << 16) & MEASURED_STATE_MASK);
  } else if (heightMode == MeasureSpec::AT_MOST) {
    height = MeasureItemsHeight(widthSpec, 0, -1, heightSize, -1);
  }
  width = std::min(std::max(width, GetMinWidth()), GetMaxWidth());
  height = std::min(std::max(height, GetMinHeight()), GetMaxHeight());
  SetMeasuredDimension(width, height);
  m_widthMeasureSpec = widthSpec;
  m_heightMeasureSpec = heightSpec;
  const int32_t measuredWidth = AtMostOf(GetMeasuredWidth());
  const int32_t measuredHeight = AtMostOf(GetMeasuredHeight());
  for (CDisplayObject* decoration : {m_scrollBar.get(), m_overscrollHeader.get(), m_overscrollFooter.get()}) {
    if (decoration) MeasureChildWithMargins(*decoration, measuredWidth, 0, measuredHeight, 0);
  }
  SetTouchSlop(TndTouchSlopOf(GetViewportSize()));
}

void CListView::OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_inLayout = true;
  if (changed) {
    for (int32_t index = 0; index < GetNumChildren(); ++index) ChildAt(index)->ForceLayout();
    m_recycler.ForEachScrapView([](CDisplayObject& view) { view.ForceLayout(); });
  }
  const int32_t width = right - left;
  const int32_t height = bottom - top;
  if (m_scrollBar) LayoutChildByGravity(*m_scrollBar, 0, 0, width, height, false);
  if (m_orientation == kVertical) {
    LayoutItemsVertical();
    m_edgeOverscrollDistance = height / 3;
  } else {
    LayoutItemsHorizontal();
    m_edgeOverscrollDistance = width / 3;
  }
  for (CDisplayObject* decoration : {m_overscrollHeader.get(), m_overscrollFooter.get(), m_divider.get()}) {
    if (decoration) LayoutChildByGravity(*decoration, 0, 0, width, height, false);
  }
  UpdateScrollBar(false);
  m_inLayout = false;
}

void CListView::AdvanceTime(int64_t /*elapsedMs*/) {
  if (m_flingRunner) m_flingRunner->Tick();
  m_recycler.TrimScrapHeaps();
  m_recycler.ReleaseSkippedViews();
  if (m_pendingScrollBarMoves.empty()) return;
  std::vector<CTndVariant> moves;
  moves.swap(m_pendingScrollBarMoves);
  if (m_scrollBar) m_scrollBar->OnTouchMove(moves.back());
}

void CListView::Render(CRenderSupport* renderSupport, float parentAlpha) {
  const float alpha = parentAlpha * GetAlpha();
  const int32_t clip = ApplyClip(renderSupport, false);
  if (clip < 0) return;
  SortChildrenIfDirty();
  RenderSelf(renderSupport, alpha);
  const int32_t count = GetNumChildren();
  for (int32_t index = 0; index < count; ++index) {
    CDisplayObject* child = ChildAt(index);
    if (!child->IsRenderable()) continue;
    RenderChild(child, renderSupport, alpha);
    if (!m_divider || m_firstPosition + index >= m_itemCount - 1) continue;
    if (m_orientation == kVertical) {
      m_divider->SetY(child->GetBottom());
    } else {
      m_divider->SetX(child->GetRight());
    }
    RenderChild(m_divider.get(), renderSupport, alpha);
  }
  RenderOverscrollObjects(renderSupport, alpha);
  if (m_scrollBar) RenderChild(m_scrollBar.get(), renderSupport, alpha);
  if (clip > 0) renderSupport->PopClipRect();
}

void CListView::RenderOverscrollObjects(CRenderSupport* renderSupport, float alpha) {
  if (m_itemCount <= 0) return;
  CDisplayObject* first = FirstChild();
  CDisplayObject* last = LastChild();
  const bool vertical = m_orientation == kVertical;
  if (m_overscrollHeader && m_overscrollHeader->IsRenderable()) {
    const bool before = m_firstPosition > 0 ||
                        (first && (vertical ? first->GetY() < GetPaddingTop() : first->GetX() < GetPaddingLeft()));
    if (before) RenderChild(m_overscrollHeader.get(), renderSupport, alpha);
  }
  if (m_overscrollFooter && m_overscrollFooter->IsRenderable()) {
    const bool after = m_firstPosition + GetNumChildren() < m_itemCount ||
                       (last && (vertical ? last->GetBottom() > GetHeight() : last->GetRight() > GetWidth()));
    if (after) RenderChild(m_overscrollFooter.get(), renderSupport, alpha);
  }
}

void CListView::SetStage(CStage* stage) {
  CLayoutBase::SetStage(stage);
  if (!stage) return;
  for (CDisplayObject* decoration :
       {m_scrollBar.get(), m_divider.get(), m_overscrollHeader.get(), m_overscrollFooter.get()}) {
    if (!decoration) continue;
    decoration->SetParent(this);
    decoration->SetStage(stage);
  }
  if (std::shared_ptr<CDisplayObject> self = weak_from_this().lock()) stage->AddTimerObject(self);
}

bool CListView::CanScrollVerticallyBy(int32_t delta) const {
  if (m_orientation != kVertical || m_itemCount <= 0 || (delta > -4 && delta < 4)) return false;
  const int32_t children = GetNumChildren();
  if (delta <= -4) {
    if (m_firstPosition + children < m_itemCount) return true;
    if (m_firstPosition + children > m_itemCount) return false;
    return children > 0 && LastChild()->GetBottom() > GetHeight();
  }
  if (m_firstPosition > 0) return true;
  return children > 0 && FirstChild()->GetY() < 0;
}

IScrollBar* CListView::GetScrollBar() const {
  CDisplayObject* bar = m_scrollBar ? m_scrollBar.get() : m_externalScrollBar.get();
  if (!bar) return nullptr;
  return static_cast<IScrollBar*>(bar->QueryKind(kQueryKindScrollBar));
}

int32_t CListView::GetScrollBarPosition() const {
  IScrollBar* bar = GetScrollBar();
  return bar ? bar->GetPosition() : -1;
}

void CListView::SetScrollBarPosition(int32_t position) {
  IScrollBar* bar = GetScrollBar();
  if (!bar || position < 0 || position == bar->GetPosition()) return;
  bar->SetPosition(position);
  ScrollItemsBy(m_scrollBarPosition - position, false, false);
  m_scrollBarPosition = position;
}

void CListView::SetExternalScrollBar(const std::shared_ptr<CDisplayObject>& scrollBar) {
  if (scrollBar == m_externalScrollBar) return;
  if (m_externalScrollBar && m_scrollBarListener) m_externalScrollBar->RemoveEventListener(m_scrollBarListener);
  m_externalScrollBar = scrollBar;
  if (!m_externalScrollBar) return;
  UpdateScrollBar(false);
  if (!m_scrollBarListener) {
    m_scrollBarListener =
        CEventListener::Create(kScrollBarEvent, [this](IEvent* event) { OnScrollBarPositionChanged(event); });
  }
  m_externalScrollBar->AddEventListener(m_scrollBarListener);
  m_externalScrollBar->RequestLayout();
}

int32_t CListView::ScrollBarExtent() const {
  const int32_t children = GetNumChildren();
  if (children == 0) return 0;
  const bool vertical = m_orientation == kVertical;
  const CDisplayObject* first = FirstChild();
  const CDisplayObject* last = LastChild();
  int64_t extent = static_cast<int64_t>(children) * 100;
  const int32_t firstSize = vertical ? first->GetHeight() : first->GetWidth();
  if (firstSize > 0) extent += static_cast<int64_t>(vertical ? first->GetY() : first->GetX()) * 100 / firstSize;
  const int32_t lastSize = vertical ? last->GetHeight() : last->GetWidth();
  if (lastSize > 0) {
    const int64_t beyond = vertical ? static_cast<int64_t>(GetHeight()) - last->GetBottom()
                                    : static_cast<int64_t>(GetWidth()) - last->GetRight();
    extent += beyond * 100 / lastSize;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(extent, INT32_MIN, INT32_MAX));
}

int32_t CListView::ScrollBarRange() const {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(m_itemCount) * 100, 0, INT32_MAX));
}

int32_t CListView::ScrollBarOffset() const {
  const CDisplayObject* first = FirstChild();
  if (!first || m_firstPosition < 0) return 0;
  const bool vertical = m_orientation == kVertical;
  const int32_t size = vertical ? first->GetHeight() : first->GetWidth();
  if (size <= 0) return 0;
  const int64_t offset = static_cast<int64_t>(m_firstPosition) * 100 -
                         static_cast<int64_t>(vertical ? first->GetY() : first->GetX()) * 100 / size;
  return static_cast<int32_t>(std::clamp<int64_t>(offset, 0, INT32_MAX));
}

void CListView::UpdateScrollBar(bool visibilityOnly) {
  CDisplayObject* barObject = m_scrollBar ? m_scrollBar.get() : m_externalScrollBar.get();
  if (!barObject) return;
  const bool wasBlocking = m_blockLayoutRequests;
  m_blockLayoutRequests = true;
  bool visible = m_scrollBarShowMode == 1;
  if (GetNumChildren() > 0) {
    const int32_t extent = ScrollBarExtent();
    const int32_t range = ScrollBarRange();
    if (extent < range) {
      visible = m_scrollBarShowMode != 2 || (m_touchMode >= kTouchDragging && m_touchMode <= kTouchOverFling);
      IScrollBar* bar = GetScrollBar();
      if (!visibilityOnly && visible && bar) {
        bar->SetMax(range);
        bar->SetPage(extent);
        m_scrollBarPosition = ScrollBarOffset();
        bar->SetPosition(m_scrollBarPosition);
      }
    }
  }
  barObject->SetVisible(visible);
  if (!wasBlocking) m_blockLayoutRequests = false;
}

void CListView::OnScrollBarPositionChanged(IEvent* event) {
  if (!event || !event->GetData()) return;
  const int32_t position = *static_cast<const int32_t*>(event->GetData());
  CTreeLock lock(*this);
  CDisplayObject* first = FirstChild();
  if (!first) return;
  const bool vertical = m_orientation == kVertical;
  const int64_t size = vertical ? first->GetHeight() : first->GetWidth();
  const int64_t offset = vertical ? first->GetY() : first->GetX();
  if (size <= 0) return;
  const int64_t distance =
      (static_cast<int64_t>(m_firstPosition) - position / 100) * size - (position % 100) * size / 100 - offset;
  ScrollItemsBy(static_cast<int32_t>(std::clamp<int64_t>(distance, INT32_MIN + 1, INT32_MAX)), false, true);
  Invalidate(true);
}

}  // namespace libvint
