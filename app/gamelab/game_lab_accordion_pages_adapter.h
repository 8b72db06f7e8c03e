#pragma once

#include <cstdint>
#include <memory>

#include "tndpokerlib/lobby/igame_lab_section_pages_accordion_adapter.h"

class CGameLabSectionPageBase;
class IGameLabSectionPagesOwner;

// The game-lab view's page source for its accordion: resolves a page index
// to the page of the open section through the view and forwards each call to
// that page (a whole page attached is shown, a detached page hidden; the
// page-change steps go to the page's own ratio ranges). Holds nothing but the
// view, which must outlive it; made shared by the view and handed to the
// accordion whenever a section opens. Called by the accordion on the render
// thread with the stage locked.
//   accordion->SetAdapter(std::make_shared<CGameLabAccordionPagesAdapter>(view));
class CGameLabAccordionPagesAdapter : public tndpokerlib::IGameLabSectionPagesAccordionAdapter {
 public:
  explicit CGameLabAccordionPagesAdapter(IGameLabSectionPagesOwner* view) : m_view(view) {}

  // 0 while no section or sub-section is open.
  int32_t GetPageCount() override;
  // Empty for a page the view has not.
  std::shared_ptr<libvint::CDisplayObject> GetPageView(int32_t index) override;
  std::shared_ptr<libvint::CDisplayObject> GetBookmarkView(int32_t index) override;
  void OnPageAttached(int32_t index, bool asBookmark) override;
  void OnPageDetached(int32_t index) override;
  // The page's HandleAccordionEvent with (index, first, second != 0).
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

  // The page-source spellings of the game-lab pages' share.
  int32_t GetPagesCount() { return GetPageCount(); }
  std::shared_ptr<libvint::CDisplayObject> GetPageObject(int32_t index) { return GetPageView(index); }
  std::shared_ptr<libvint::CDisplayObject> GetBookmarkObject(int32_t index) { return GetBookmarkView(index); }

  // The view is going: from now on the adapter answers nothing.
  void Detach() { m_view = nullptr; }

 private:
  CGameLabSectionPageBase* Page(int32_t index) const;

  IGameLabSectionPagesOwner* m_view;
};
