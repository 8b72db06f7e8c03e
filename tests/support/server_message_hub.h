#pragma once

#include <cstdint>

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/poker_message_ids.h"

namespace testsupport {

// The container's part for tests that put services on a window: the
// window's server messages (108996) go to the registry the services
// registered with, on the window's message thread.
class CServerMessageHub : public libvint::IWindowMessageCallback {
 public:
  explicit CServerMessageHub(tndpokerlib::CTndServerMessageRegistry* registry) : m_registry(registry) {}
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (sender == nullptr && id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) m_registry->Dispatch(data);
    return -1;
  }

 private:
  tndpokerlib::CTndServerMessageRegistry* m_registry;
};

}  // namespace testsupport
