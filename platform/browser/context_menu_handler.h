#pragma once

#include <memory>

#include "platform/browser/browser_records.h"

namespace platform::browser {

class CBrowser;
class CFrame;
class CContextMenuModel;

// Offered the page's context menu before it shows: clearing the model, or
// answering true from RunContextMenu, keeps the menu from showing. UI thread.
class CContextMenuHandler {
 public:
  virtual ~CContextMenuHandler() = default;

  virtual void OnBeforeContextMenu(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&,
                                   const SContextMenuParams&, CContextMenuModel&) {}
  virtual bool RunContextMenu(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&,
                              const SContextMenuParams&, CContextMenuModel&) {
    return false;
  }
};

}  // namespace platform::browser
