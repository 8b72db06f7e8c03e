#pragma once

#include <cstdint>
#include <functional>

#include "foundation/string.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndVariant;

namespace tndpokerlib {

// What an owner asks of its full-screen message box: one message at a time
// with its buttons, and the button pressed handed back. A box that also
// receives window messages implements libvint::IWindowMessageCallback (its
// buttons' clicks come that way). Owner's message thread.
class ITndFullScreenMsgBox : public ITndAppCommonUIView {
 public:
  // Called after the box is hidden and has let go of the callback, so that
  // it may show the next message at once.
  using TCallback = std::function<void(int32_t button, const CTndVariant& userData)>;

  ~ITndFullScreenMsgBox() override = default;

  // False while a message is shown or once the box object is gone. Shows
  // `buttonCount` buttons (none for 0 or less); `userData` is copied and
  // handed back to the callback.
  virtual bool ShowMessage(const TTndString<char>& text, int32_t buttonCount, const TTndString<char>& footer,
                           TCallback callback, const CTndVariant* userData = nullptr) = 0;
};

}  // namespace tndpokerlib
