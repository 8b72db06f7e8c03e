#include "tndpokerlib/table/actions/poker_table_chat_popup_page_switch_adapter.h"

#include "libvint/display/display_object.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup_page.h"

namespace tndpokerlib {

int32_t CTndPokerTableChatPopupPageSwitchAdapter::GetPageCount() {
  return m_owner != nullptr ? m_owner->GetGroupCount() : 0;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTableChatPopupPageSwitchAdapter::GetPage(int32_t index) {
  if (m_owner == nullptr || index < 0 || index >= GetPageCount()) return nullptr;
  auto& pages = m_owner->GetPages();
  if (pages.size() < static_cast<size_t>(index) + 1) pages.resize(static_cast<size_t>(index) + 1);
  auto& page = pages[static_cast<size_t>(index)];
  if (!page) page = m_owner->CreatePage();
  if (!page) return nullptr;
  page->SetGroupId(m_owner->GetGroups()[static_cast<size_t>(index)].id);
  page->Show(true);
  return page->GetContainer();
}

void CTndPokerTableChatPopupPageSwitchAdapter::OnPageHidden(int32_t index,
                                                            const std::shared_ptr<libvint::CDisplayObject>&) {
  // During an orientation change the pages outlive the adapter's detaching.
  if (m_owner == nullptr || m_owner->IsOrientationPending() || index < 0) return;
  auto& pages = m_owner->GetPages();
  if (static_cast<size_t>(index) < pages.size() && pages[static_cast<size_t>(index)]) {
    pages[static_cast<size_t>(index)]->Show(false);
  }
}

}  // namespace tndpokerlib
