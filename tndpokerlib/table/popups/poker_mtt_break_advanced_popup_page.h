#pragma once

#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class IDisplayObject;
}

namespace tndpokerlib {

// A page of the tournament break popup: a view the popup's page switch
// shows, given its show data each time it comes into view. Made by the
// popup's derived class, owned by the popup; runs on the table window's
// message thread.
class ITndPokerMttBreakAdvancedPopupPage : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  ~ITndPokerMttBreakAdvancedPopupPage() override = default;

  virtual std::shared_ptr<libvint::IDisplayObject> GetPageRootObject() = 0;
  virtual TTndString<char> GetPageTitle() = 0;
  virtual void SetPageData(const CTndVariant& data) = 0;
  // A page may ignore it.
  virtual void SetShowData(const CTndVariant& data) = 0;
};

}  // namespace tndpokerlib
