#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// One XMPP account of the session and the server it logs in to, as the login
// reply's "xmpp" (master) or "xmppmonitor" (monitor) record gives them.
struct SXmppAccount {
  TTndString<char> username;
  // The session token: never logged.
  TTndString<char> password;
  // Host name or address of the server; the domain when empty.
  TTndString<char> server;
  // The domain the account lives in (the part after "@").
  TTndString<char> domain;
  int32_t port = 5222;
};

}  // namespace tndpokerlib
