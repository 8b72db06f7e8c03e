#pragma once

#include <cstdint>
#include <memory>

#include "libvint/core/window_message_callback.h"

class CTndVariant;

namespace libvint {
class CDisplayObject;
}

// One page of a game-lab section, as the game-lab view and the accordion's
// page source see it: its whole object and its bookmark for the device's
// orientation, its creation data, and the steps of a page change by bookmark
// touch or by swipe (becomesVisible: the page comes in; forward: the target
// lies after the current page). The view owns its pages; the page-change
// steps come on the render thread during the stage update with the stage
// locked, everything else on the window's message thread.
class IGameLabSectionPage : public libvint::IWindowMessageCallback {
 public:
  ~IGameLabSectionPage() override = default;

  virtual const std::shared_ptr<libvint::CDisplayObject>& GetPageObject() = 0;
  virtual const std::shared_ptr<libvint::CDisplayObject>& GetBookmarkObject() = 0;
  virtual void SetCreationData(const CTndVariant& data) = 0;
  virtual void HandleAccordionEvent(int32_t pageIndex, int32_t value, bool flag) = 0;
  virtual void OnBookmarkPageChangeStart(bool becomesVisible, bool forward) = 0;
  virtual void OnBookmarkPageChangeProgress(bool becomesVisible, bool forward, bool intermediate, float ratio) = 0;
  virtual void OnBookmarkPageChangeEnd(bool becomesVisible, bool forward) = 0;
  virtual void OnSwipePageChangeStart(bool becomesVisible, bool forward) = 0;
  virtual void OnSwipePageChangeProgress(bool becomesVisible, bool forward, float ratio) = 0;
  virtual void OnSwipePageChangeEnd(bool becomesVisible, bool forward) = 0;
};
