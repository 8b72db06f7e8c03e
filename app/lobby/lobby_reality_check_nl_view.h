#pragma once

#include <cstdint>

// What the lobby asks of the Dutch reality check (the view its factories
// make as "CRealityCheckNlOriginPopup"). Called on the lobby window's
// message thread.
class ITalmirLobbyRealityCheckNlView {
 public:
  virtual ~ITalmirLobbyRealityCheckNlView() = default;

  // False for an id the jurisdiction service does not know.
  virtual bool Open(int64_t id, bool periodic) = 0;
};
