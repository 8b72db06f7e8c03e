#pragma once

#include <cstdint>
#include <memory>

#include "tndpokerlib/lobby/igame_lab_section_pages_accordion_adapter.h"

class CTalmirWelcomeScreen;

// The page source the welcome screen gives its accordion: every call goes to
// the screen's page of that index (made on first request), and does nothing
// for an index without a page. Owned by the screen, which outlives it; called
// by the accordion on its window's render thread with the stage locked.
class CTalmirWelcomeScreenAccordionPagesAdapter : public tndpokerlib::IGameLabSectionPagesAccordionAdapter {
 public:
  explicit CTalmirWelcomeScreenAccordionPagesAdapter(CTalmirWelcomeScreen* screen) : m_screen(screen) {}

  int32_t GetPageCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetPageView(int32_t index) override;
  std::shared_ptr<libvint::CDisplayObject> GetBookmarkView(int32_t index) override;
  void OnPageAttached(int32_t index, bool asBookmark) override;
  void OnPageDetached(int32_t index) override;
  void OnPageValues(int32_t index, int32_t first, int32_t second, int32_t third) override;
  void OnBookmarkChangeStarted(int32_t index, bool isTarget, bool forward) override;
  void OnBookmarkChangeProgress(int32_t index, bool isTarget, bool forward, bool intermediate, float ratio) override;
  void OnBookmarkChangeFinished(int32_t index, bool isTarget, bool forward) override;
  void OnSwipeChangeStarted(int32_t index, bool isTarget, bool forward) override;
  void OnSwipeChangeProgress(int32_t index, bool isTarget, bool forward, float ratio) override;
  void OnSwipeChangeFinished(int32_t index, bool isTarget, bool forward) override;
  bool AcceptsObjectText(const void* object, const TTndString<char>& text) override {
    return object != nullptr && !text.empty();
  }

 private:
  CTalmirWelcomeScreen* m_screen;
};
