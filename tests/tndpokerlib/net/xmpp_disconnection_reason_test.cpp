#include <gtest/gtest.h>

#include "tndpokerlib/net/internal/xmpp_gloox_session.h"
#include "tndpokerlib/net/ixmpp_connection.h"

namespace tndpokerlib {
namespace {

// Every rule; the session conflict, the refused login and the server's
// "system-shutdown" also run against the real server.
TEST(XmppDisconnectionReasonTest, StreamErrorsThatEndTheSession) {
  const struct {
    gloox::StreamError error;
    const char* text;
    int32_t reason;
  } cases[] = {
      {gloox::StreamErrorConflict, "", XMPP_REASON_SESSION_CONFLICT},
      {gloox::StreamErrorSystemShutdown, "Server is shutting down", XMPP_REASON_SERVER_SHUTDOWN},
      {gloox::StreamErrorNotAuthorized, "", XMPP_REASON_LOGIN_FAILED},
      {gloox::StreamErrorPolicyViolation, "session limit daily", XMPP_REASON_DAILY_SESSION_LIMIT},
      {gloox::StreamErrorPolicyViolation, "weekly limit", XMPP_REASON_WEEKLY_SESSION_LIMIT},
      {gloox::StreamErrorPolicyViolation, "monthly", XMPP_REASON_MONTHLY_SESSION_LIMIT},
      {gloox::StreamErrorPolicyViolation, "too many stanzas", XMPP_REASON_NONE},
      {gloox::StreamErrorConnectionTimeout, "", XMPP_REASON_NONE},
      {gloox::StreamErrorInternalServerError, "", XMPP_REASON_NONE},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.text);
    EXPECT_EQ(TndXmppReasonOfStreamError(entry.error, entry.text), entry.reason);
  }
}

TEST(XmppDisconnectionReasonTest, OnlyRefusedLoginsAndStreamErrorsAreFinal) {
  const struct {
    gloox::ConnectionError error;
    int32_t reason;
  } cases[] = {
      {gloox::ConnAuthenticationFailed, XMPP_REASON_LOGIN_FAILED},
      {gloox::ConnNoSupportedAuth, XMPP_REASON_LOGIN_FAILED},
      {gloox::ConnTlsFailed, XMPP_REASON_LOGIN_FAILED},
      {gloox::ConnTlsNotAvailable, XMPP_REASON_LOGIN_FAILED},
      {gloox::ConnStreamError, XMPP_REASON_SERVER_SHUTDOWN},
      {gloox::ConnIoError, XMPP_REASON_NONE},
      {gloox::ConnStreamClosed, XMPP_REASON_NONE},
      {gloox::ConnConnectionRefused, XMPP_REASON_NONE},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.error);
    EXPECT_EQ(TndXmppReasonOfConnectionError(entry.error, XMPP_REASON_SERVER_SHUTDOWN), entry.reason);
  }
}

}  // namespace
}  // namespace tndpokerlib
