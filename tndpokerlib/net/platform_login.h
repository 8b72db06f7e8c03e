#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/inet_message_poster.h"

class CTndVariant;

namespace tndpokerlib {

// The platform login: one JSON POST to the configuration's "gettoken"
// address that yields the session. The reply becomes one message to every
// window, posted from the HTTP client's worker thread: 108998 with the reply
// on success, 109003 with the reply when the player must register first,
// 109004 {"errorcode", "details"} when a registration was refused, and 108999
// {"status", "errorCode", "details"} for any other failure (a transfer error
// or an unreadable reply included). The ticket, the session token and the
// request body are never logged.
//   CTndPlatformLogin login(poster, pool->GetListener());
//   login.RequestToken(config.gettoken, ticket, clientId);
class CTndPlatformLogin {
 public:
  // The login holds the client alone, so that the client's callbacks end
  // with the login.
  CTndPlatformLogin(std::shared_ptr<ITndNetMessagePoster> poster, std::shared_ptr<CTndHttpListener2> client);
  CTndPlatformLogin(const CTndPlatformLogin&) = delete;
  CTndPlatformLogin& operator=(const CTndPlatformLogin&) = delete;

  // Posts {"ticket", "clientid"}; false when the request could not be queued.
  bool RequestToken(const TTndString<char>& url, const TTndString<char>& ticket, const TTndString<char>& clientId);
  // The repeated login after the first-login view: {"ticket", "clientid",
  // "alias", "avatarid"} with the login string of the first request.
  bool RequestTokenWithIdentity(const TTndString<char>& url, const TTndString<char>& ticket,
                                const TTndString<char>& clientId, const TTndString<char>& alias, int32_t avatarId);

  // Turns one reply into its message; true when it was a session. Public so
  // that the reply rules are checked without a server.
  bool HandleReply(int32_t httpStatus, const TTndString<char>& body);

 private:
  bool Post(const TTndString<char>& url, const TTndString<char>& body);
  void PostFailure(const TTndString<char>& status, const TTndString<char>& errorCode, const CTndVariant& details);

  std::shared_ptr<ITndNetMessagePoster> m_poster;
  // Declared last: destroyed first, before anything its callbacks use.
  std::shared_ptr<CTndHttpListener2> m_client;
};

}  // namespace tndpokerlib
