#pragma once

#include <cstdint>

#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

// Posts the server connection's messages through the engine singleton: to
// every window, or to the main window (the first of the windows manager)
// without a sender. Both answer false while the engine is not up.
class CTndEngineMessagePoster : public ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override;
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override;
};

}  // namespace tndpokerlib
