#pragma once

#include <cstdint>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
}

// A ticket's details view, opened by a tickets category page over its own
// root: the ticket's value, name, expiry and the games it is good for. Made
// by the details view factories by ticket kind, owned by the page, called on
// the lobby window's message thread.
class ITicketDetailsView : public libvint::IWindowMessageCallback, public tndpokerlib::ITndAppCommonUIView {
 public:
  ~ITicketDetailsView() override = default;

  // The object the view lays itself out over; borrowed.
  virtual void SetParentObject(libvint::CDisplayObject* parent) = 0;
  virtual void SetTicketId(uint64_t ticketId) = 0;
};
