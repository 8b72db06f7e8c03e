#pragma once

#include <memory>
#include <vector>

#include "platform/browser/browser_records.h"

namespace platform::browser {

class CBrowser;

// Where a windowless browser paints: the view rectangle it asks for, the
// BGRA frames it delivers (width x height x 4 bytes, upper-left origin,
// valid during the call only) and the popup widget's place. UI thread.
class CRenderHandler {
 public:
  virtual ~CRenderHandler() = default;

  virtual void GetViewRect(const std::shared_ptr<CBrowser>& browser, SRect& rect) = 0;
  virtual bool GetScreenPoint(const std::shared_ptr<CBrowser>&, int, int, int&, int&) { return false; }
  virtual void OnPopupShow(const std::shared_ptr<CBrowser>&, bool) {}
  virtual void OnPopupSize(const std::shared_ptr<CBrowser>&, const SRect&) {}
  virtual void OnPaint(const std::shared_ptr<CBrowser>& browser, EPaintElementType type,
                       const std::vector<SRect>& dirtyRects, const void* buffer, int width, int height) = 0;
  virtual void OnAcceleratedPaint(const std::shared_ptr<CBrowser>&, EPaintElementType, const std::vector<SRect>&,
                                  uintptr_t) {}
};

}  // namespace platform::browser
