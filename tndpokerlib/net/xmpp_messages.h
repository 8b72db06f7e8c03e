#pragma once

#include <cstdint>

namespace tndpokerlib {

// The numbered messages of the server connection. Unless said otherwise they
// are posted to every window without a sender.

// The master connection is lost or closed; int32 reason (ETndXmppDisconnectionReason).
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
// The master connection has logged in; empty payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_USER_CONNECTED = 108993;
// The master connection's state changed; {"state", "disconnectionReason"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE = 108994;
// The monitor connection's state changed; {"state", "disconnectionReason"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_MONITOR_CONNECTION_STATE = 108995;
// A classified incoming message, to the main window only; a type-15 variant
// holding {"data", "tag", "handMsg", "promogameMsg", "tableChatMsg"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED = 108996;
// The platform login's reply (the session data).
inline constexpr uint32_t VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED = 108998;
// The platform login failed; {"status", "errorCode", "details": {"message"}}.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOGIN_FAILED = 108999;
// A login ticket for the login manager (string), posted to the main window:
// without sender by the lobby from the launch parameter "ticket", or by a
// login page view with itself as sender.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOGIN_TICKET = 109000;
// The login page's "CASTGC" cookie (string), posted to every window once the
// page gave a ticket.
inline constexpr uint32_t VRM_TNDPOKERLIB_LOGIN_COOKIE = 109006;
// The first-login view made the player's identity; {"avatarid", "alias"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED = 109002;
// The session ended (once per lost session); every table closes on it.
inline constexpr uint32_t VRM_TNDPOKERLIB_USER_LOGGED_OUT = 108197;
// The platform login answered that the player has to register; the reply.
inline constexpr uint32_t VRM_TNDPOKERLIB_REGISTRATION_NEEDED = 109003;
// A registration was refused; {"errorcode", "details"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_REGISTRATION_ERROR = 109004;
// Before each reconnection attempt of the master connection;
// {"maxAttempts", "currentAttempt"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT = 109021;

}  // namespace tndpokerlib
