#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class IEventDispatcher;
}

namespace tndpokerlib {

// The GUID the service container keeps the deep-link service under.
inline constexpr const char* kTndDeeplinkServiceGuid = "2be940e6-c7ae-4fd8-9a84-553882a6b3c1";
// Raised on the service's dispatcher for every answer of the server, with a
// CTndVariant object as data: "id" (the request id, 64-bit integer),
// "customData" when the request had extra data, and either "deeplink" (the
// answer object, with "link") or "error" (the server's error code text, or
// "UNHANDLED"). It may come on any thread.
inline constexpr const char* kTndDeeplinkServiceResponseEvent = "tndpokerlib::deeplinkServiceResponseReceived";

// What views ask of the deep-link service: a deep link for a link text,
// answered later through the response event. The service is found in the
// service container by kTndDeeplinkServiceGuid (it is also an
// ITndPokerLibService there).
class ITndDeeplinkService {
 public:
  virtual ~ITndDeeplinkService() = default;
  // The request's id, taken from a process-wide counter that starts at 1,
  // when the service is enabled, the link is not empty and it parses; -1
  // otherwise. `extra` comes back in the answer as "customData" unless it is
  // empty. Any thread.
  virtual int64_t RequestDeeplink(const TTndString<char>& link, const CTndVariant& extra) = 0;
  // The dispatcher that raises kTndDeeplinkServiceResponseEvent: the service
  // itself. Never null; lives as long as the service.
  virtual libvint::IEventDispatcher* GetEventDispatcher() = 0;
};

}  // namespace tndpokerlib
