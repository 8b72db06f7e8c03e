#pragma once

#include <cstdint>

#include "libvint/core/window_message_callback.h"

class CTndVariant;

namespace tndpokerlib {

// The common interface of every service the poker service container keeps and
// hands out by GUID. The container calls Init once after creating the service,
// Start after each login, Stop at each logout or disconnection and Shutdown
// before it deletes the service; OnMessage receives the main window's numbered
// messages on that window's message thread.
class ITndPokerLibService : public libvint::IWindowMessageCallback {
 public:
  ~ITndPokerLibService() override = default;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override = 0;
  // `configuration` is the client configuration record ("appServices"); each
  // service reads its own section. False means the service is not used: the
  // container drops it and its GUID then finds nothing.
  virtual bool Init(const CTndVariant& configuration) = 0;
  virtual void Shutdown() = 0;
  virtual bool Start() = 0;
  virtual bool Stop() = 0;
};

}  // namespace tndpokerlib
