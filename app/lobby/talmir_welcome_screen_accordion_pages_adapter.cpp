#include "app/lobby/talmir_welcome_screen_accordion_pages_adapter.h"

#include "app/lobby/talmir_welcome_screen.h"
#include "app/lobby/talmir_welcome_screen_page_base.h"

int32_t CTalmirWelcomeScreenAccordionPagesAdapter::GetPageCount() { return m_screen->GetPageCount(); }

std::shared_ptr<libvint::CDisplayObject> CTalmirWelcomeScreenAccordionPagesAdapter::GetPageView(int32_t index) {
  CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index);
  return page != nullptr ? page->GetPageObject() : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CTalmirWelcomeScreenAccordionPagesAdapter::GetBookmarkView(int32_t index) {
  CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index);
  return page != nullptr ? page->GetBookmarkObject() : nullptr;
}

void CTalmirWelcomeScreenAccordionPagesAdapter::OnPageAttached(int32_t index, bool asBookmark) {
  CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index);
  if (page == nullptr || asBookmark) return;
  page->Show(true);
  m_screen->UpdateNavigation();
}

void CTalmirWelcomeScreenAccordionPagesAdapter::OnPageDetached(int32_t index) {
  if (CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index)) page->Show(false);
}

void CTalmirWelcomeScreenAccordionPagesAdapter::OnPageValues(int32_t index, int32_t first, int32_t second,
                                                             int32_t third) {
  if (CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index)) page->OnPageValues(first, second, third);
}

void CTalmirWelcomeScreenAccordionPagesAdapter::OnBookmarkChangeStarted(int32_t index, bool isTarget, bool forward) {
  if (CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index)) page->BeginChangeByBookmark(isTarget, forward);
}

void CTalmirWelcomeScreenAccordionPagesAdapter::OnBookmarkChangeProgress(int32_t index, bool isTarget, bool forward,
                                                                         bool intermediate, float ratio) {
  if (CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index))
    page->UpdateChangeByBookmark(isTarget, forward, intermediate, ratio);
}

void CTalmirWelcomeScreenAccordionPagesAdapter::OnBookmarkChangeFinished(int32_t index, bool, bool) {
  if (CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index)) page->EndChangeByBookmark();
}

void CTalmirWelcomeScreenAccordionPagesAdapter::OnSwipeChangeStarted(int32_t index, bool isTarget, bool forward) {
  if (CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index)) page->BeginChangeBySwipe(isTarget, forward);
}

void CTalmirWelcomeScreenAccordionPagesAdapter::OnSwipeChangeProgress(int32_t index, bool isTarget, bool forward,
                                                                      float ratio) {
  if (CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index))
    page->UpdateChangeBySwipe(isTarget, forward, ratio);
}

void CTalmirWelcomeScreenAccordionPagesAdapter::OnSwipeChangeFinished(int32_t index, bool, bool) {
  if (CTalmirWelcomeScreenPageBase* page = m_screen->GetPage(index)) page->EndChangeBySwipe();
}
