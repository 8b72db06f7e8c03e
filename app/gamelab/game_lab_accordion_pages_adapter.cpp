#include "app/gamelab/game_lab_accordion_pages_adapter.h"

#include "app/gamelab/game_lab_section_page_base.h"
#include "app/gamelab/igame_lab_section_pages_owner.h"

CGameLabSectionPageBase* CGameLabAccordionPagesAdapter::Page(int32_t index) const {
  if (m_view == nullptr || index < 0) return nullptr;
  const int32_t type = m_view->GetOpenSectionType();
  const int32_t subSection = m_view->GetOpenSubSectionIndex();
  if (type < 0 || subSection < 0) return nullptr;
  return m_view->GetSectionPage(type, subSection, index);
}

int32_t CGameLabAccordionPagesAdapter::GetPageCount() {
  if (m_view == nullptr || m_view->GetOpenSectionType() < 0 || m_view->GetOpenSubSectionIndex() < 0) return 0;
  return m_view->GetOpenSectionPageCount();
}

std::shared_ptr<libvint::CDisplayObject> CGameLabAccordionPagesAdapter::GetPageView(int32_t index) {
  CGameLabSectionPageBase* page = Page(index);
  return page != nullptr ? page->GetPageObject() : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CGameLabAccordionPagesAdapter::GetBookmarkView(int32_t index) {
  CGameLabSectionPageBase* page = Page(index);
  return page != nullptr ? page->GetBookmarkObject() : nullptr;
}

void CGameLabAccordionPagesAdapter::OnPageAttached(int32_t index, bool asBookmark) {
  if (asBookmark) return;
  if (CGameLabSectionPageBase* page = Page(index)) page->Show(true);
}

void CGameLabAccordionPagesAdapter::OnPageDetached(int32_t index) {
  if (CGameLabSectionPageBase* page = Page(index)) page->Show(false);
}

void CGameLabAccordionPagesAdapter::OnPageValues(int32_t index, int32_t first, int32_t second, int32_t) {
  if (CGameLabSectionPageBase* page = Page(index)) page->HandleAccordionEvent(index, first, second != 0);
}

void CGameLabAccordionPagesAdapter::OnBookmarkChangeStarted(int32_t index, bool isTarget, bool forward) {
  if (CGameLabSectionPageBase* page = Page(index)) page->OnBookmarkPageChangeStart(isTarget, forward);
}

void CGameLabAccordionPagesAdapter::OnBookmarkChangeProgress(int32_t index, bool isTarget, bool forward,
                                                             bool intermediate, float ratio) {
  if (CGameLabSectionPageBase* page = Page(index))
    page->OnBookmarkPageChangeProgress(isTarget, forward, intermediate, ratio);
}

void CGameLabAccordionPagesAdapter::OnBookmarkChangeFinished(int32_t index, bool isTarget, bool forward) {
  if (CGameLabSectionPageBase* page = Page(index)) page->OnBookmarkPageChangeEnd(isTarget, forward);
}

void CGameLabAccordionPagesAdapter::OnSwipeChangeStarted(int32_t index, bool isTarget, bool forward) {
  if (CGameLabSectionPageBase* page = Page(index)) page->OnSwipePageChangeStart(isTarget, forward);
}

void CGameLabAccordionPagesAdapter::OnSwipeChangeProgress(int32_t index, bool isTarget, bool forward, float ratio) {
  if (CGameLabSectionPageBase* page = Page(index)) page->OnSwipePageChangeProgress(isTarget, forward, ratio);
}

void CGameLabAccordionPagesAdapter::OnSwipeChangeFinished(int32_t index, bool isTarget, bool forward) {
  if (CGameLabSectionPageBase* page = Page(index)) page->OnSwipePageChangeEnd(isTarget, forward);
}
