#pragma once

#include <functional>

#include "foundation/string.h"

namespace libvint {
class IJuggler;
}

namespace tndpokerlib {

class IHttpListenerPoolService;
class ITndNetMessagePoster;

// Where the data store and its tables post their numbered messages, run
// their delayed calls and send their server commands: the engine's windows,
// the main window's juggler and the connection's senders in the client,
// recorders and a driven juggler in tests. An empty member does nothing.
struct STndDataStoreContext {
  ITndNetMessagePoster* poster = nullptr;
  // The main window's juggler, or null while there is none.
  std::function<libvint::IJuggler*()> mainJuggler;
  // The HTTP client pool, or null when there is none.
  IHttpListenerPoolService* httpPool = nullptr;
  // The application's language code.
  std::function<TTndString<char>()> applicationLanguage;
  std::function<bool()> sendGetPlayerProfile;
  std::function<bool()> sendGetNotisCount;
};

// The context of the running engine: its windows and its main window's juggler.
STndDataStoreContext TndEngineDataStoreContext();

}  // namespace tndpokerlib
