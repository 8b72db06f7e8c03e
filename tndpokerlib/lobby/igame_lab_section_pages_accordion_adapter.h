#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"

namespace libvint {
class CDisplayObject;
}

namespace tndpokerlib {

// What an owner of the game-lab accordion gives it: per page index, the page
// view and the bookmark view, and the callbacks of attaching, detaching and
// animating pages. The accordion calls it on its window's render thread,
// during the stage's advance and layout, with the stage locked. The forward
// flag is true when the target page lies after the current one; the
// is-target flag tells the page being reached (true) from the page being left.
class IGameLabSectionPagesAccordionAdapter {
 public:
  virtual ~IGameLabSectionPagesAccordionAdapter() = default;

  virtual int32_t GetPageCount() = 0;
  // The page at full size; null leaves the page out of a layout pass.
  virtual std::shared_ptr<libvint::CDisplayObject> GetPageView(int32_t index) = 0;
  virtual std::shared_ptr<libvint::CDisplayObject> GetBookmarkView(int32_t index) = 0;
  virtual void OnPageAttached(int32_t index, bool asBookmark) = 0;
  // The page's own view left the accordion: the page a change leaves, the
  // pages a jump passed over, every page when the adapter is taken away.
  virtual void OnPageDetached(int32_t index) = 0;
  // For the owners to forward to their page; the accordion never calls it.
  virtual void OnPageValues(int32_t index, int32_t first, int32_t second, int32_t third) = 0;
  virtual void OnBookmarkChangeStarted(int32_t index, bool isTarget, bool forward) = 0;
  virtual void OnBookmarkChangeProgress(int32_t index, bool isTarget, bool forward, bool intermediate, float ratio) = 0;
  virtual void OnBookmarkChangeFinished(int32_t index, bool isTarget, bool forward) = 0;
  virtual void OnSwipeChangeStarted(int32_t index, bool isTarget, bool forward) = 0;
  virtual void OnSwipeChangeProgress(int32_t index, bool isTarget, bool forward, float ratio) = 0;
  virtual void OnSwipeChangeFinished(int32_t index, bool isTarget, bool forward) = 0;
  // For the owners; the accordion never calls it. The owners' usual answer:
  // object != nullptr && !text.empty().
  virtual bool AcceptsObjectText(const void* object, const TTndString<char>& text) = 0;
};

}  // namespace tndpokerlib
