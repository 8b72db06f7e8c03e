#pragma once

#include <cstdint>

// What the lobby asks of the French priority errors box (the view its
// factories make as "CPriorityErrorsFrMessageBox"): the kind of error to
// show (TndPriorityErrorKind). Called on the lobby window's message thread.
class ITalmirLobbyPriorityErrorsView {
 public:
  virtual ~ITalmirLobbyPriorityErrorsView() = default;

  // True when the box took the kind: it differs from the shown one and, for
  // kind 1, the time limit is not set yet.
  virtual bool SetErrorKind(uint32_t kind) = 0;
};
