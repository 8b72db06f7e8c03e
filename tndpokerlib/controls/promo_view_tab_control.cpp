#include "tndpokerlib/controls/promo_view_tab_control.h"

#include <algorithm>
#include <cmath>

#include "libvint/core/boss.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "libvint/display/tree_lock.h"
#include "libvint/render/render_support.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kMessageItemSelected = 4097;

int32_t Share(int32_t length, float fraction) {
  return static_cast<int32_t>(std::trunc(static_cast<float>(length) * fraction + 0.5f));
}

}  // namespace

void CPromoViewTabControl::CDataSetObserver::OnChanged() {
  const auto control = m_control.lock();
  if (!control) return;
  control->m_itemCount = control->m_provider ? control->m_provider->GetCount() : 0;
  control->RequestLayout();
  control->Invalidate(true);
}

void CPromoViewTabControl::CDataSetObserver::OnInvalidated() {
  const auto control = m_control.lock();
  if (!control) return;
  control->m_itemCount = 0;
  control->ForceLayout();
  control->RequestLayout();
  control->Invalidate(true);
}

CPromoViewTabControl::CPromoViewTabControl() { SetTouchable(true); }

CPromoViewTabControl::~CPromoViewTabControl() {
  if (m_provider && m_observer) m_provider->UnregisterDataObserver(m_observer);
}

std::shared_ptr<libvint::CDisplayObject> CPromoViewTabControl::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CPromoViewTabControl>(&record);
}

void CPromoViewTabControl::LoadDefinition(const CTndVariant& record) {
  m_updating = true;
  CLayoutBase::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("orientation", &value)) {
    m_vertical = !(value->GetType() == CTndVariant::TYPE_STRING && value->GetStringRef() == "horizontal");
  }
  if (record.TryGet("tabItemDivider", &value) && value->GetType() == CTndVariant::TYPE_MAP && value->Count() > 0) {
    libvint::CBoss* boss = libvint::CBoss::GetInstance();
    libvint::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    if (creator) SetDivider(creator->CreateFromDefinition(*value));
  }
  if (record.TryGet("tabItemDesignedDimension", &value)) {
    int32_t size = 0;
    float fraction = 0.0f;
    // match_parent and wrap_content mean nothing for a tab's length.
    if (libvint::TndParseLayoutValue(*value, size, fraction) && size != libvint::kLayoutMatchParent &&
        size != libvint::kLayoutWrapContent) {
      m_designedItemDimension = size;
      m_designedFraction = fraction;
    }
  }
  if (record.TryGet("fitItemsToPage", &value)) m_fitItemsToPage = value->ToBool();
  if (record.TryGet("maxItemsFitToPage", &value)) m_maxItemsFitToPage = value->ToInt32();
  m_updating = false;
  RequestLayout();
}

void CPromoViewTabControl::RequestLayout() {
  if (m_updating) return;
  CLayoutBase::RequestLayout();
}

void CPromoViewTabControl::AttachPart(libvint::CDisplayObject& part) {
  part.SetParent(this);
  part.SetStage(dynamic_cast<libvint::CStage*>(GetStage()));
}

void CPromoViewTabControl::SetStage(libvint::CStage* stage) {
  CLayoutBase::SetStage(stage);
  if (m_divider) AttachPart(*m_divider);
}

void CPromoViewTabControl::SetDivider(const std::shared_ptr<libvint::CDisplayObject>& divider) {
  if (!divider) {
    m_dividerWidth = 0;
    m_dividerHeight = 0;
  }
  if (divider == m_divider) return;
  m_divider = divider;
  if (m_divider) AttachPart(*m_divider);
  RequestLayout();
  Invalidate(true);
}

void CPromoViewTabControl::ResetItems() {
  {
    const libvint::CTreeLock lock(*this);
    RemoveChildren(0, -1);
  }
  m_firstVisibleIndex = 0;
  m_selectedIndex = -1;
  m_pendingSelection = -1;
  m_announcedSelection = -1;
  ClearPress();
  Invalidate(true);
}

void CPromoViewTabControl::SetDataProvider(const std::shared_ptr<IPromoViewTabControlDataProvider>& provider) {
  if (provider == m_provider) return;
  if (m_provider && m_observer) m_provider->UnregisterDataObserver(m_observer);
  m_observer.reset();
  ResetItems();
  m_provider = provider;
  if (m_provider) {
    m_itemCount = m_provider->GetCount();
    m_observer = std::make_shared<CDataSetObserver>(
        std::weak_ptr<CPromoViewTabControl>(std::static_pointer_cast<CPromoViewTabControl>(weak_from_this().lock())));
    m_provider->RegisterDataObserver(m_observer);
    m_selectedIndex = 0;
    m_pendingSelection = 0;
    if (m_itemCount == 0) NotifySelectionIfChanged();
  } else {
    m_itemCount = 0;
    NotifySelectionIfChanged();
  }
  RequestLayout();
  Invalidate(true);
}

void CPromoViewTabControl::SetSelection(int32_t index) {
  if (!m_provider) return;
  {
    const libvint::CTreeLock lock(*this);
    m_pendingSelection = index < 0 ? 0 : std::min(index, m_itemCount - 1);
    if (!IsLayoutRequested()) {
      m_updating = true;
      LayoutAlong(m_vertical);
      m_updating = false;
    }
  }
  Invalidate(true);
}

void CPromoViewTabControl::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  if (m_divider) {
    MeasureChildWithMargins(*m_divider, widthSpec, 0, heightSpec, 0);
    m_dividerWidth = m_divider->GetMeasuredWidth();
    m_dividerHeight = m_divider->GetMeasuredHeight();
  }
  const int32_t width =
      std::clamp(libvint::MeasureSpec::GetSize(widthSpec), GetMinWidth(), std::max(GetMinWidth(), GetMaxWidth()));
  const int32_t height =
      std::clamp(libvint::MeasureSpec::GetSize(heightSpec), GetMinHeight(), std::max(GetMinHeight(), GetMaxHeight()));
  const int32_t mainSize = m_vertical ? height : width;
  if (m_itemCount >= 1) {
    libvint::IStage* stage = GetStage();
    libvint::SSize reference;
    if (stage) reference = stage->GetContentSize();
    int32_t w = m_designedItemDimension;
    if (w == libvint::kLayoutPercentOfParent) w = Share(mainSize, m_designedFraction);
    if (w == libvint::kLayoutPercentOfViewportWidth) w = Share(reference.width, m_designedFraction);
    if (w == libvint::kLayoutPercentOfViewportHeight) w = Share(reference.height, m_designedFraction);
    const int32_t divider = m_vertical ? m_dividerHeight : m_dividerWidth;
    const int32_t pitch = w + divider;
    // Without a designed length, or with a pitch below one pixel, the item
    // size and the slots keep their values.
    if (m_designedItemDimension != 0 && pitch >= 1) {
      const int32_t c = mainSize + divider;
      const int32_t d = c / pitch;
      m_itemsPerPage = d;
      m_itemSize = pitch;
      if (d * pitch - divider != mainSize && d != 0) {
        if (m_itemCount < d) {
          m_itemSize = (m_fitItemsToPage ? c / m_itemCount : pitch) - divider;
        } else if (m_fitItemsToPage && m_itemCount <= m_maxItemsFitToPage) {
          m_itemsPerPage = m_maxItemsFitToPage;
          m_itemSize = c / m_itemCount;
        } else {
          m_itemSize = c / d;
        }
      }
    }
  }
  SetMeasuredDimension(width, height);
  m_lastWidthSpec = widthSpec;
  m_lastHeightSpec = heightSpec;
}

void CPromoViewTabControl::MeasureItem(libvint::CDisplayObject& child, int32_t crossSpec) {
  const libvint::CLayoutParams& params = *child.GetLayoutParams();
  libvint::IStage* stage = GetStage();
  libvint::SSize reference;
  if (stage) reference = stage->GetContentSize();
  const int32_t cross =
      m_vertical ? GetChildMeasureSpec(crossSpec, 0, params.m_layoutWidth, params.m_widthFraction, reference)
                 : GetChildMeasureSpec(crossSpec, 0, params.m_layoutHeight, params.m_heightFraction, reference);
  const int32_t main = libvint::MeasureSpec::MakeMeasureSpec(std::max(0, m_itemSize), libvint::MeasureSpec::EXACTLY);
  if (m_vertical) {
    child.Measure(cross, main);
  } else {
    child.Measure(main, cross);
  }
}

std::shared_ptr<libvint::CDisplayObject> CPromoViewTabControl::GetPageArrowView(bool next) {
  if (!m_provider) return {};
  auto arrow = m_provider->GetPageArrowView(next);
  if (arrow) arrow->SetVisible(false);
  return arrow;
}

std::shared_ptr<libvint::CDisplayObject> CPromoViewTabControl::GetItemView(
    int32_t index, bool selected, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  if (!m_provider) return {};
  // Every view asked for is placed, which shows it: hiding it first would
  // ask for another layout pass from inside this one, at every frame.
  return m_provider->GetView(index, selected, reuse);
}

void CPromoViewTabControl::PlaceSlot(libvint::CDisplayObject& view, int32_t position, bool vertical) {
  MeasureItem(view, vertical ? m_lastWidthSpec : m_lastHeightSpec);
  const int32_t w = view.GetMeasuredWidth();
  const int32_t h = view.GetMeasuredHeight();
  if (vertical) {
    view.Layout(0, position, w, position + h);
  } else {
    view.Layout(position, 0, position + w, h);
  }
  view.SetVisible(true);
}

void CPromoViewTabControl::LayoutHorizontal() { LayoutAlong(false); }

void CPromoViewTabControl::LayoutVertical() { LayoutAlong(true); }

void CPromoViewTabControl::LayoutAlong(bool vertical) {
  const int32_t count = m_itemCount;
  m_selectedIndex = m_pendingSelection >= count ? count - 1 : m_pendingSelection;
  const int32_t selected = m_selectedIndex;
  // No designed length: every tab on one page.
  const int32_t p = m_itemsPerPage > 0 ? m_itemsPerPage : std::max(count, 1);
  const int32_t dividerSize = vertical ? m_dividerHeight : m_dividerWidth;
  const auto extent = [vertical](const libvint::CDisplayObject& view) {
    return vertical ? view.GetMeasuredHeight() : view.GetMeasuredWidth();
  };
  // Fewer than three slots cannot hold arrows and a tab: one tab at a time.
  const bool single = count > p && p < 3;
  int32_t first = 0;
  if (single) {
    first = std::max(0, selected);
  } else if (count > p) {
    if (selected >= p - 1) first = p - 1;
    if (first != 0 && count > 2 * (p - 1)) {
      while (!(selected >= first && selected <= first + p - 3) && first + p - 1 < count) first += p - 2;
    }
  }
  m_firstVisibleIndex = first;
  int32_t position = 0;
  int32_t slots = p;
  if (first == 0 || single) {
    if (m_previousArrow) m_previousArrow->SetVisible(false);
  } else {
    if (!m_previousArrow) {
      m_previousArrow = GetPageArrowView(false);
      if (m_previousArrow) AttachPart(*m_previousArrow);
    }
    if (m_previousArrow) {
      PlaceSlot(*m_previousArrow, 0, vertical);
      position = extent(*m_previousArrow) + dividerSize;
      slots = p - 1;
    }
  }
  const bool lastPage = single || slots + first >= count;
  const int32_t tabs = single ? 1 : (lastPage ? slots : slots - 1);
  int32_t used = 0;
  int32_t placed = 0;
  for (int32_t j = 0; first + j < count && placed < tabs; ++j) {
    const std::shared_ptr<libvint::CDisplayObject> reuse =
        j < GetNumChildren() ? GetChildObjectAt(j)->shared_from_this() : nullptr;
    const auto view = GetItemView(first + j, first + j == selected, reuse);
    used = j + 1;
    if (!view) continue;
    if (j >= GetNumChildren()) AddChild(view);
    PlaceSlot(*view, position, vertical);
    position += extent(*view) + dividerSize;
    ++placed;
  }
  for (int32_t index = used; index < GetNumChildren(); ++index) GetChildObjectAt(index)->SetVisible(false);
  if (lastPage) {
    if (m_nextArrow) m_nextArrow->SetVisible(false);
  } else {
    if (!m_nextArrow) {
      m_nextArrow = GetPageArrowView(true);
      if (m_nextArrow) AttachPart(*m_nextArrow);
    }
    if (m_nextArrow) PlaceSlot(*m_nextArrow, position, vertical);
  }
  if (count > 0) NotifySelectionIfChanged();
  Invalidate(true);
}

void CPromoViewTabControl::OnLayout(bool, int32_t, int32_t, int32_t, int32_t) {
  if (m_updating) return;
  m_updating = true;
  LayoutAlong(m_vertical);
  if (m_divider) LayoutChildByGravity(*m_divider, 0, 0, GetWidth(), GetHeight(), false);
  Invalidate(true);
  m_updating = false;
}

void CPromoViewTabControl::NotifySelectionIfChanged() {
  if (m_selectedIndex == m_announcedSelection) return;
  OnSelectionChanged();
  m_announcedSelection = m_selectedIndex;
}

void CPromoViewTabControl::OnSelectionChanged() { AnnounceSelection(); }

void CPromoViewTabControl::AnnounceSelection() {
  if (m_selectedIndex < 0) return;
  int32_t selection = m_selectedIndex;
  DispatchEventWith("promoviewtabcontrol_item_selected", false, &selection);
  CTndVariant data;
  data.SetKey("selection", selection);
  PostMessage(kMessageItemSelected, data);
}

bool CPromoViewTabControl::IsLive() const { return IsVisible() && IsEnabled() && IsTouchable(); }

libvint::SPoint CPromoViewTabControl::TouchPoint(const CTndVariant& record) const {
  CTndVariant* value = nullptr;
  const int32_t x = record.TryGet("xstage", &value) ? value->ToInt32() : 0;
  const int32_t y = record.TryGet("ystage", &value) ? value->ToInt32() : 0;
  return GlobalToLocal({x, y});
}

bool CPromoViewTabControl::Contains(const libvint::CDisplayObject* target, const libvint::SPoint& point) {
  return target && point.x >= target->GetX() && point.x <= target->GetRight() && point.y >= target->GetY() &&
         point.y <= target->GetBottom();
}

void CPromoViewTabControl::ClearPress() {
  m_pressed = false;
  m_onPreviousArrow = false;
  m_onNextArrow = false;
  m_pressedItem = -1;
}

bool CPromoViewTabControl::OnTouchBegin(const CTndVariant& record) {
  if (IsLive() && !m_pressed) {
    const libvint::SPoint point = TouchPoint(record);
    if (m_previousArrow && m_previousArrow->IsVisible() && Contains(m_previousArrow.get(), point)) {
      m_pressed = m_onPreviousArrow = true;
    } else if (m_nextArrow && m_nextArrow->IsVisible() && Contains(m_nextArrow.get(), point)) {
      m_pressed = m_onNextArrow = true;
    } else {
      for (int32_t j = 0; j < GetNumChildren(); ++j) {
        const CDisplayObject* child = GetChildObjectAt(j);
        if (!child->IsVisible() || !Contains(child, point)) continue;
        m_pressed = true;
        m_pressedItem = j;
        break;
      }
    }
  }
  return CLayoutBase::OnTouchBegin(record);
}

bool CPromoViewTabControl::OnTouchMove(const CTndVariant& record) {
  if (m_pressed) {
    const libvint::SPoint point = TouchPoint(record);
    if (!IsLive()) {
      ClearPress();
    } else if (m_onPreviousArrow || m_onNextArrow) {
      if (!Contains((m_onPreviousArrow ? m_previousArrow : m_nextArrow).get(), point)) ClearPress();
    } else {
      const CDisplayObject* child = m_pressedItem < GetNumChildren() ? GetChildObjectAt(m_pressedItem) : nullptr;
      if (!child || !child->IsVisible() || !Contains(child, point)) ClearPress();
    }
  }
  return CLayoutBase::OnTouchMove(record);
}

bool CPromoViewTabControl::OnTouchEnd(const CTndVariant& record) {
  if (m_pressed && IsLive()) {
    const libvint::SPoint point = TouchPoint(record);
    const int32_t p = m_itemsPerPage;
    if (m_onPreviousArrow && Contains(m_previousArrow.get(), point) && m_firstVisibleIndex > 0) {
      const int32_t k = m_firstVisibleIndex - p + 1;
      SetSelection(k > 1 ? k + 1 : 0);
    } else if (m_onNextArrow && Contains(m_nextArrow.get(), point)) {
      int32_t shown = 0;
      while (shown < GetNumChildren() && GetChildObjectAt(shown)->IsVisible()) ++shown;
      SetSelection(m_firstVisibleIndex + shown);
    } else if (m_pressedItem >= 0 && m_pressedItem < GetNumChildren() &&
               Contains(GetChildObjectAt(m_pressedItem), point)) {
      SetSelection(m_firstVisibleIndex + m_pressedItem);
    }
  }
  ClearPress();
  return CLayoutBase::OnTouchEnd(record);
}

void CPromoViewTabControl::RenderDividerAfter(const libvint::CDisplayObject& slot,
                                              libvint::CRenderSupport* renderSupport, float alpha) {
  if (!m_divider) return;
  if (m_vertical) {
    m_divider->SetPosition(0, slot.GetBottom());
  } else {
    m_divider->SetPosition(slot.GetRight(), 0);
  }
  RenderChild(m_divider.get(), renderSupport, alpha);
}

void CPromoViewTabControl::Render(libvint::CRenderSupport* renderSupport, float parentAlpha) {
  if (!renderSupport) return;
  const int32_t clip = ApplyClip(renderSupport, true);
  if (clip < 0) return;
  const bool masked = GetMaskTexture() && renderSupport->BeginMask(*this);
  const float alpha = parentAlpha * GetAlpha();
  if (m_previousArrow && m_previousArrow->IsRenderable()) {
    RenderChild(m_previousArrow.get(), renderSupport, alpha);
    RenderDividerAfter(*m_previousArrow, renderSupport, alpha);
  }
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    CDisplayObject* child = GetChildObjectAt(index);
    if (!child->IsRenderable()) continue;
    RenderChild(child, renderSupport, alpha);
    RenderDividerAfter(*child, renderSupport, alpha);
  }
  if (m_nextArrow && m_nextArrow->IsRenderable()) RenderChild(m_nextArrow.get(), renderSupport, alpha);
  if (masked) renderSupport->EndMask();
  if (clip > 0) renderSupport->PopClipRect();
}

}  // namespace tndpokerlib
