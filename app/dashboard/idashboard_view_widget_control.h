#pragma once

#include <cstdint>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class ITndPokerDashboardViewServiceWidgetProvider;

// The visible widget of one dashboard provider in one tile area, as the
// dashboard view drives it: it gets its provider before Create, then is
// shown, hidden, re-oriented and resized, and sees the view's window
// messages. Show answers whether the shown state changed.
class IDashboardViewWidgetControl : public libvint::IWindowMessageCallback, public tndpokerlib::ITndAppCommonUIView {
 public:
  ~IDashboardViewWidgetControl() override = default;

  // The provider's id, 0 without one.
  virtual int32_t GetProviderId() = 0;
  // The first call sets it (not owned); later calls are ignored.
  virtual void SetProvider(ITndPokerDashboardViewServiceWidgetProvider* provider) = 0;
};
