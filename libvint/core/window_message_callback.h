#pragma once

#include <cstdint>

class CTndVariant;

namespace libvint {

class IDisplayObject;

// A receiver of the numbered messages posted to a window. Register it with the
// window; it is held weakly, so destroying the receiver is enough to stop the
// deliveries. Every call comes on the window's message thread, never on the
// main or render thread, so a receiver guards its own state. Inside OnMessage
// a receiver may post, and add, remove or suspend callbacks.
class IWindowMessageCallback {
 public:
  virtual ~IWindowMessageCallback() = default;

  // The sender is null when the message was posted without one or when it no
  // longer exists. The window ignores the result.
  virtual int32_t OnMessage(IDisplayObject* sender, uint32_t id, const CTndVariant& data) = 0;
};

}  // namespace libvint
