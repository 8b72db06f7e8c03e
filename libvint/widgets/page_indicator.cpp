#include "libvint/widgets/page_indicator.h"

#include <algorithm>

#include "libvint/core/boss.h"
#include "libvint/core/rect.h"
#include "libvint/display/create.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/widget_input.h"

namespace libvint {

std::shared_ptr<CPageIndicator> CPageIndicator::Create() { return TndCreate<CPageIndicator>(); }

std::shared_ptr<CDisplayObject> CPageIndicator::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CPageIndicator>(&record);
}

CPageIndicator::CPageIndicator() {
  CBoss* boss = CBoss::GetInstance();
  m_creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
}

CPageIndicator::~CPageIndicator() = default;

void CPageIndicator::LoadDefinition(const CTndVariant& record) {
  CLinearLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (m_creator && record.TryGet("item_normal", &value) && m_creator->CreateFromDefinition(*value)) {
    m_itemDefinition.DeepCopyFrom(*value);
  }
  if (m_creator && record.TryGet("item_selected", &value)) m_selectedItem = m_creator->CreateFromDefinition(*value);
  if (record.TryGet("swipeSelection", &value)) m_swipeSelection = value->ToBool();
}

void* CPageIndicator::QueryKind(int32_t kind) {
  switch (kind) {
    case kQueryKindDisplayObject:
    case kQueryKindQuad:
    case kQueryKindLinearLayout:
      return CLinearLayout::QueryKind(kind);
    case kQueryKindPageControl:
      return static_cast<IVintaroPageControl*>(this);
    default:
      return nullptr;
  }
}

bool CPageIndicator::OnTouchBegin(const CTndVariant& record) {
  HideTooltip();
  if (!TakesTouches()) return false;
  bool notify = false;
  {
    CTreeLock lock(*this);
    const int32_t hit = HitChild(record);
    if (hit >= 0 && m_swipeSelection) {
      m_swiping = true;
      SetSelected(hit);
    } else if (hit >= 0 && hit != m_selected) {
      SetSelected(hit);
      notify = true;
    }
  }
  if (notify) NotifyPageChanged();
  return true;
}

bool CPageIndicator::OnTouchEnd(const CTndVariant& record) {
  if (!TakesTouches() || !m_swiping) return false;
  m_swiping = false;
  {
    CTreeLock lock(*this);
    const int32_t hit = HitChild(record);
    if (hit >= 0) SetSelected(hit);
  }
  NotifyPageChanged();
  return true;
}

bool CPageIndicator::OnTouchMove(const CTndVariant& record) {
  if (!TakesTouches() || !m_swiping) return false;
  CTreeLock lock(*this);
  const int32_t hit = HitChild(record);
  if (hit >= 0) SetSelected(hit);
  return true;
}

bool CPageIndicator::OnMouseLeave(const CTndVariant&) {
  if (!m_swiping) return false;
  m_swiping = false;
  return true;
}

void CPageIndicator::NotifyPageChanged() {
  PostMessage(VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED, CTndVariant(m_selected));
  DispatchEventWith("pageindicator_page_changed", false, &m_selected);
}

void CPageIndicator::SetCount(int32_t count) {
  if (count < 0 || count == m_count || !GetStage() || !m_creator) return;
  if (m_itemDefinition.GetType() != CTndVariant::TYPE_MAP) return;
  CTreeLock lock(*this);
  int32_t shownFrom = m_count;
  if (m_selectedItem && OwnsSelectedItem()) {
    if (count > 0 && m_selected >= count) {
      SwapChildren(m_selected, count - 1);
      m_selected = count - 1;
    }
  } else if (m_selectedItem) {
    AddChild(m_selectedItem);
    m_selected = GetNumChildren() - 1;
    ++shownFrom;
  }
  if (m_count < count) {
    const int32_t shownTo = std::min(GetNumChildren(), count);
    for (int32_t i = shownFrom; i < shownTo; ++i) SetChildVisible(i, true);
    while (GetNumChildren() < count) {
      std::shared_ptr<CDisplayObject> mark = m_creator->CreateFromDefinition(m_itemDefinition);
      // A record that stops making marks would otherwise never end the loop.
      if (!mark) break;
      AddChild(mark);
    }
  } else {
    for (int32_t i = count; i < m_count; ++i) SetChildVisible(i, false);
  }
  m_count = count;
  RequestLayout();
}

void CPageIndicator::SetSelected(int32_t page) {
  if (page < 0 || page >= m_count || page == m_selected || !GetStage() || !m_creator) return;
  CTreeLock lock(*this);
  // Without a selected mark there is nothing to move: every plain mark stays.
  if (m_selectedItem && OwnsSelectedItem() && m_selected >= 0) SwapChildren(m_selected, page);
  m_selected = page;
  RequestLayout();
}

bool CPageIndicator::TakesTouches() const { return IsVisible() && IsTouchable() && IsEnabled(); }

int32_t CPageIndicator::HitChild(const CTndVariant& record) const {
  SRect bounds;
  GetBounds(nullptr, bounds);
  const int32_t x = TndRecordInt(record, "xstage") - bounds.left;
  const int32_t y = TndRecordInt(record, "ystage") - bounds.top;
  const int32_t orientation = GetOrientation();
  for (int32_t i = 0; i < GetNumChildren(); ++i) {
    const std::shared_ptr<IDisplayObject> child = GetChildAt(i);
    if (!child || !child->IsVisible()) continue;
    SRect area;
    child->GetBounds(this, area);
    if (orientation == kHorizontal && area.left <= x && x <= area.right) return i;
    if (orientation == kVertical && area.top <= y && y <= area.bottom) return i;
  }
  return -1;
}

bool CPageIndicator::OwnsSelectedItem() const { return m_selectedItem->GetParent() == this; }

void CPageIndicator::SwapChildren(int32_t a, int32_t b) {
  const auto first = std::dynamic_pointer_cast<CDisplayObject>(GetChildAt(a));
  const auto second = std::dynamic_pointer_cast<CDisplayObject>(GetChildAt(b));
  if (!first || !second || first == second) return;
  SwapChildrenShared(first, second);
  SortChildrenIfDirty();
}

void CPageIndicator::SetChildVisible(int32_t index, bool visible) {
  const auto child = std::dynamic_pointer_cast<CDisplayObject>(GetChildAt(index));
  if (child) child->SetVisible(visible);
}

}  // namespace libvint
