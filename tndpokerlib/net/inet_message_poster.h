#pragma once

#include <cstdint>

class CTndVariant;

namespace tndpokerlib {

// Where the server connection posts its numbered messages: the engine's
// windows in the client (CTndEngineMessagePoster), a recorder in tests. Both
// operations may be called on any thread, the connections' threads included.
class ITndNetMessagePoster {
 public:
  virtual ~ITndNetMessagePoster() = default;

  virtual bool PostToAllWindows(uint32_t id, const CTndVariant& data) = 0;
  virtual bool PostToMainWindow(uint32_t id, const CTndVariant& data) = 0;
};

}  // namespace tndpokerlib
