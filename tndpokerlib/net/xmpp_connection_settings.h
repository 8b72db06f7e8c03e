#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/net/xmpp_account.h"

namespace tndpokerlib {

// How one connection logs in and behaves. The account comes from the
// session; the rest has working defaults that tests shorten.
struct SXmppConnectionSettings {
  SXmppAccount account;
  // A fixed resource, so that a second login of the same account is told
  // apart by the server as a session conflict.
  TTndString<char> resource = "client";
  // The master connection posts 108993, 108992 and 109021; a monitor
  // connection only its state messages (108995).
  bool master = true;
  // PEM files of the authorities the server certificate may chain to; the
  // system's store when empty. TLS is required except towards loopback.
  std::vector<TTndString<char>> caCertificateFiles;
  bool compression = true;
  int32_t maxReconnectAttempts = 20;
  int32_t reconnectDelayMs = 2000;
  // An XMPP ping goes to the server after this long without one; a ping not
  // answered within pingTimeoutMs counts as a lost connection.
  int32_t pingIntervalMs = 30000;
  int32_t pingTimeoutMs = 15000;
  // An attempt that has not logged in after this long is given up.
  int32_t loginTimeoutMs = 30000;
  // A message body over this many bytes is refused: a server (or a peer
  // through it) cannot make the client grow without bound. A stanza too
  // large to hold such a body is dropped before gloox parses any of it.
  size_t maxBodyBytes = 4 * 1024 * 1024;
};

}  // namespace tndpokerlib
