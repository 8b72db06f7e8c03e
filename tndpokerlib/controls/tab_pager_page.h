#pragma once

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace libvint {
class IDisplayObject;
}

namespace tndpokerlib {

// A page of a tab pager or page switch: lobby game-selector sub-pages, the
// jackpot play page, banner pages, casino and break-popup pages. Its host
// gives it its creation data once after construction (SetPageData), then
// shows it through the page's ITndAppCommonUIView; data given before each
// show is the page kind's own operation (SetPageShowData), never
// SetPageData. Owned by its host; called on the host's window message
// thread.
class ITndTabPagerPage : public libvint::IWindowMessageCallback {
 public:
  ~ITndTabPagerPage() override = default;

  // The object the host shows for the page (its layout root once built on
  // the current stage); null before.
  virtual libvint::IDisplayObject* GetPageObject() = 0;
  // Texts for tab-style hosts; empty for pages that have none.
  virtual TTndString<char> GetPageTitle() = 0;
  virtual TTndString<char> GetPageThumbnail() = 0;
  // The page's creation data; the page keeps a copy.
  virtual void SetPageData(const CTndVariant& creationData) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // GetPageObject.
  libvint::IDisplayObject* GetPageRootObject() { return GetPageObject(); }
  // GetPageObject.
  libvint::IDisplayObject* GetPageRoot() { return GetPageObject(); }
  // SetPageData.
  void SetPageCreationData(const CTndVariant& creationData) { SetPageData(creationData); }
};

}  // namespace tndpokerlib
