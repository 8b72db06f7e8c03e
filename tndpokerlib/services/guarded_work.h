#pragma once

#include <exception>

#include "foundation/string.h"
#include "libvint/core/engine_log.h"

namespace tndpokerlib {

// Runs a handler entered from another part's thread (HTTP completions,
// events, the poll and feeder threads): a fault in it is logged as
// "[<scope>::<operation>] <what>", never carried into that thread.
//   TndRunGuarded("CTndPokerTableHUDService", "OnMessage", [&] { Handle(message); });
template <class TWork>
void TndRunGuarded(const char* scope, const char* operation, TWork&& work) {
  try {
    work();
  } catch (const std::exception& error) {
    libvint::TndEngineLog(TTndString<char>::Format("[%s::%s] %s", scope, operation, error.what()));
  }
}

}  // namespace tndpokerlib
