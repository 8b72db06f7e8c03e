#include "tndpokerlib/controls/progress_page_indicator.h"

#include "libvint/core/boss.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/tree_lock.h"
#include "tndpokerlib/controls/internal/control_values.h"

namespace tndpokerlib {

namespace {

constexpr const char* kColorKeys[] = {"itemNormal",   "progressNormal", "textNormal",        "itemSelected",
                                      "textSelected", "itemCompleted",  "progressCompleted", "textCompleted"};

libvint::CDisplayObject* PartOf(libvint::CDisplayObject* item, const TTndString<char>& path) {
  const auto part = libvint::TndGetChildByIndexPath(item, path);
  return dynamic_cast<libvint::CDisplayObject*>(part.get());
}

}  // namespace

// Touchable from the start: picking a page is what it is for.
CProgressPageIndicator::CProgressPageIndicator() { SetTouchable(true); }

std::shared_ptr<libvint::CDisplayObject> CProgressPageIndicator::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CProgressPageIndicator>(&record);
}

void* CProgressPageIndicator::QueryKind(int32_t kind) {
  if (kind == libvint::kQueryKindPageControl) return static_cast<libvint::IVintaroPageControl*>(this);
  return CLinearLayout::QueryKind(kind);
}

void CProgressPageIndicator::LoadDefinition(const CTndVariant& record) {
  CLinearLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("swipeSelection", &value)) m_swipeSelection = value->ToBool();
  if (record.TryGet("itemDef", &value)) m_itemDefinition = *value;
  if (record.TryGet("itemPatterns", &value)) {
    CTndVariant* path = nullptr;
    if (value->TryGet("indicator", &path)) m_indicatorPath = path->ToString();
    if (value->TryGet("textAbbrev", &path)) m_textPath = path->ToString();
    if (value->TryGet("progress", &path)) m_progressPath = path->ToString();
  }
  if (record.TryGet("itemColors", &value)) {
    for (int32_t i = 0; i < kColorCount; ++i) {
      CTndVariant* color = nullptr;
      if (value->TryGet(kColorKeys[i], &color)) {
        m_colors[i] = TndReadUInt32Logged(*color, "CProgressPageIndicator::LoadDefinition", kColorKeys[i]);
      }
    }
  }
}

void CProgressPageIndicator::UpdateItem(int32_t page) {
  if (page < 0 || page >= m_pageCount || page >= GetNumChildren()) return;
  const libvint::CTreeLock lock(*this);
  libvint::CDisplayObject* item = GetChildObjectAt(page);
  const bool current = page == m_currentPage;
  const bool reached = page <= m_progress;
  if (auto* marker = PartOf(item, m_indicatorPath)) {
    marker->SetColor(m_colors[current ? kItemSelected : (reached ? kItemCompleted : kItemNormal)]);
  }
  if (auto* connector = PartOf(item, m_progressPath)) {
    connector->SetColor(m_colors[reached ? kProgressCompleted : kProgressNormal]);
    connector->SetVisible(page < m_pageCount - 1);
  }
  if (auto* text = PartOf(item, m_textPath)) {
    text->SetColor(m_colors[current ? kTextSelected : (reached ? kTextCompleted : kTextNormal)]);
  }
}

void CProgressPageIndicator::UpdateItems() {
  for (int32_t page = 0; page < m_pageCount; ++page) UpdateItem(page);
}

void CProgressPageIndicator::SetPageCount(int32_t count) {
  if (count < 0 || count == m_pageCount || !GetStage() || m_itemDefinition.GetType() != CTndVariant::TYPE_MAP) return;
  libvint::CBoss* boss = libvint::CBoss::GetInstance();
  libvint::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
  if (!creator) return;
  const libvint::CTreeLock lock(*this);
  while (GetNumChildren() < count) {
    const auto item = creator->CreateFromDefinition(m_itemDefinition);
    if (!item) return;
    AddChild(item);
  }
  for (int32_t index = 0; index < GetNumChildren(); ++index) GetChildObjectAt(index)->SetVisible(index < count);
  if (count > 0) {
    if (m_currentPage >= count) m_currentPage = count - 1;
    if (m_progress >= count) m_progress = count - 1;
  }
  m_pageCount = count;
  UpdateItems();
  RequestLayout();
}

void CProgressPageIndicator::SetCurrentPage(int32_t page) {
  if (page < 0 || page >= m_pageCount || page == m_currentPage) return;
  m_currentPage = page;
  const libvint::CTreeLock lock(*this);
  UpdateItems();
}

void CProgressPageIndicator::SetProgress(int32_t progress) {
  if (progress >= m_pageCount || progress == m_progress) return;
  m_progress = progress;
  const libvint::CTreeLock lock(*this);
  UpdateItems();
}

void CProgressPageIndicator::SetItemText(int32_t page, const TTndString<char>& text) {
  if (page < 0 || page >= m_pageCount || page >= GetNumChildren()) return;
  const libvint::CTreeLock lock(*this);
  libvint::CDisplayObject* part = PartOf(GetChildObjectAt(page), m_textPath);
  auto* field = part ? static_cast<libvint::ITextField*>(part->QueryKind(libvint::kQueryKindTextField)) : nullptr;
  if (field) field->SetText(text);
}

void CProgressPageIndicator::SetItemTexts(const std::vector<TTndString<char>>& texts) {
  const libvint::CTreeLock lock(*this);
  for (int32_t page = 0; page < static_cast<int32_t>(texts.size()) && page < m_pageCount; ++page) {
    SetItemText(page, texts[static_cast<size_t>(page)]);
  }
}

void CProgressPageIndicator::NotifyPageChanged() {
  PostMessage(libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED, CTndVariant(m_currentPage));
  int32_t page = m_currentPage;
  DispatchEventWith("progresspageindicator_page_changed", false, &page);
}

bool CProgressPageIndicator::IsLive() const { return IsVisible() && IsTouchable() && IsEnabled(); }

int32_t CProgressPageIndicator::ItemAt(const CTndVariant& record) const {
  CTndVariant* value = nullptr;
  const int32_t x = record.TryGet("xstage", &value) ? value->ToInt32() : 0;
  const int32_t y = record.TryGet("ystage", &value) ? value->ToInt32() : 0;
  const libvint::SPoint point = GlobalToLocal({x, y});
  const bool row = GetOrientation() == kHorizontal;
  const bool column = GetOrientation() == kVertical;
  for (int32_t page = 0; page < GetNumChildren(); ++page) {
    const libvint::CDisplayObject* item = GetChildObjectAt(page);
    if (!item->IsVisible()) continue;
    if (row && point.x >= item->GetX() && point.x <= item->GetRight()) return page;
    if (column && point.y >= item->GetY() && point.y <= item->GetBottom()) return page;
  }
  return -1;
}

bool CProgressPageIndicator::OnTouchBegin(const CTndVariant& record) {
  HideTooltip();
  if (!IsLive()) return false;
  bool announce = false;
  {
    const libvint::CTreeLock lock(*this);
    const int32_t page = ItemAt(record);
    if (m_swipeSelection) {
      m_pressed = true;
      SetCurrentPage(page);
    } else if (page >= 0 && page != m_currentPage) {
      SetCurrentPage(page);
      announce = true;
    }
  }
  if (announce) NotifyPageChanged();
  return true;
}

bool CProgressPageIndicator::OnTouchMove(const CTndVariant& record) {
  if (!m_pressed || !IsLive()) return false;
  SetCurrentPage(ItemAt(record));
  return true;
}

bool CProgressPageIndicator::OnTouchEnd(const CTndVariant& record) {
  if (!m_pressed || !IsLive()) return false;
  m_pressed = false;
  SetCurrentPage(ItemAt(record));
  NotifyPageChanged();
  return true;
}

bool CProgressPageIndicator::OnMouseLeave(const CTndVariant&) {
  if (!m_pressed) return false;
  m_pressed = false;
  return true;
}

}  // namespace tndpokerlib
