#include "tndpokerlib/net/internal/xmpp_gloox_session.h"

#include <gloox/event.h>
#include <gloox/message.h>
#include <gloox/presence.h>

#include <cstdint>
#include <utility>

#include "libvint/core/engine_log.h"
#include "tndpokerlib/net/internal/xmpp_gated_client.h"
#include "tndpokerlib/net/internal/xmpp_log_filter.h"
#include "tndpokerlib/net/internal/xmpp_openssl_tls.h"
#include "tndpokerlib/net/ixmpp_connection.h"
#include "tndpokerlib/net/loopback_host.h"

namespace tndpokerlib {

namespace {

std::string UserJid(const SXmppConnectionSettings& settings) {
  const SXmppAccount& account = settings.account;
  std::string node = account.username;
  node = node.substr(0, node.find('@'));
  return node + "@" + account.domain + "/" + settings.resource;
}

const char* ConnectionErrorName(gloox::ConnectionError error) {
  switch (error) {
    case gloox::ConnNoError:
      return "none";
    case gloox::ConnStreamError:
      return "stream error";
    case gloox::ConnStreamVersionError:
      return "stream version";
    case gloox::ConnStreamClosed:
      return "stream closed";
    case gloox::ConnIoError:
      return "I/O error";
    case gloox::ConnParseError:
      return "parse error";
    case gloox::ConnConnectionRefused:
      return "connection refused";
    case gloox::ConnDnsError:
      return "DNS error";
    case gloox::ConnNoSupportedAuth:
      return "no supported authentication";
    case gloox::ConnTlsFailed:
      return "TLS failed";
    case gloox::ConnTlsNotAvailable:
      return "TLS not available";
    case gloox::ConnCompressionFailed:
      return "compression failed";
    case gloox::ConnAuthenticationFailed:
      return "authentication failed";
    case gloox::ConnUserDisconnected:
      return "closed by the client";
    default:
      return "other";
  }
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Room for the stanza around a body at the limit: the server may escape
// every character of it (a quote becomes six), and the envelope's addresses.
size_t StanzaLimit(size_t maxBodyBytes) {
  constexpr size_t kEnvelopeBytes = 64 * 1024;
  constexpr size_t kEscapeFactor = 6;
  const size_t most = (SIZE_MAX - kEnvelopeBytes) / kEscapeFactor;
  return maxBodyBytes > most ? SIZE_MAX : maxBodyBytes * kEscapeFactor + kEnvelopeBytes;
}

CXmppStanzaGate MakeGate(size_t maxBodyBytes) {
  const size_t limit = StanzaLimit(maxBodyBytes);
  return CXmppStanzaGate(limit, [limit](size_t bytes, const std::string& from) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CXmppGlooxConnection::Receive] refused a stanza of %zu bytes from %s (the limit is %zu)", bytes,
        from.empty() ? "the server" : from.c_str(), limit));
  });
}

}  // namespace

CXmppGlooxSession::CXmppGlooxSession(const SXmppConnectionSettings& settings, SXmppGlooxSessionEvents events)
    : m_settings(settings), m_events(std::move(events)) {
  const SXmppAccount& account = m_settings.account;
  m_client = std::make_unique<CXmppGatedClient>(gloox::JID(UserJid(m_settings)), account.password,
                                                MakeGate(m_settings.maxBodyBytes));
  const TTndString<char> host = account.server.empty() ? account.domain : account.server;
  m_client->setServer(host);
  m_client->setPort(account.port);
  // The password is the session token: it crosses no network in the clear.
  m_client->setTls(TndIsLoopbackHost(host) ? gloox::TLSOptional : gloox::TLSRequired);
  gloox::StringList authorities(m_settings.caCertificateFiles.begin(), m_settings.caCertificateFiles.end());
  m_client->setCACerts(authorities);
  // The library's own TLS never checks the chain against the authorities;
  // the client takes the replacement over.
  auto* tls = new CXmppOpenSslTls(m_client.get(), account.domain);
  tls->init(std::string(), std::string(), authorities);
  m_client->setEncryptionImpl(tls);
  m_client->setCompression(m_settings.compression);
  m_client->registerConnectionListener(this);
  m_client->registerMessageHandler(this);
  m_client->logInstance().registerLogHandler(gloox::LogLevelWarning, gloox::LogAreaAll, this);
}

CXmppGlooxSession::~CXmppGlooxSession() {
  Disconnect();
  std::lock_guard<std::mutex> lock(m_sendMutex);
  m_client.reset();
}

bool CXmppGlooxSession::Connect() {
  if (!m_client->connect(false)) {
    m_ended = true;
    return false;
  }
  return true;
}

bool CXmppGlooxSession::Poll(int32_t timeoutMs) {
  if (m_ended) return false;
  const gloox::ConnectionError error = m_client->recv(timeoutMs * 1000);
  if (error != gloox::ConnNoError) m_ended = true;
  return !m_ended;
}

bool CXmppGlooxSession::IsUnresponsive(int64_t nowMs) {
  if (m_startMs < 0) m_startMs = nowMs;
  // A server may take the connection and never answer the stream.
  if (!m_loggedIn) return nowMs - m_startMs > m_settings.loginTimeoutMs;
  if (m_lastPingMs < 0) m_lastPingMs = nowMs;
  if (m_pingOutstanding) return nowMs - m_lastPingMs > m_settings.pingTimeoutMs;
  if (nowMs - m_lastPingMs < m_settings.pingIntervalMs) return false;
  m_lastPingMs = nowMs;
  m_pingOutstanding = true;
  m_client->xmppPing(gloox::JID(m_settings.account.domain), this);
  return false;
}

bool CXmppGlooxSession::SendMessage(const TTndString<char>& body, const TTndString<char>& to) {
  std::lock_guard<std::mutex> lock(m_sendMutex);
  if (!m_client || m_ended || !m_loggedIn) return false;
  m_client->send(gloox::Message(gloox::Message::Normal, gloox::JID(to), body));
  return true;
}

void CXmppGlooxSession::Disconnect() {
  std::lock_guard<std::mutex> lock(m_sendMutex);
  if (m_client && !m_ended) m_client->disconnect();
  m_ended = true;
}

void CXmppGlooxSession::onConnect() {
  m_loggedIn = true;
  m_client->send(gloox::Presence(gloox::Presence::Available, gloox::JID()));
  if (m_events.onLoggedIn) m_events.onLoggedIn();
}

void CXmppGlooxSession::onDisconnect(gloox::ConnectionError error) {
  m_ended = true;
  const int32_t streamReason = error == gloox::ConnStreamError
                                   ? TndXmppReasonOfStreamError(m_client->streamError(), m_client->streamErrorText())
                                   : XMPP_REASON_NONE;
  m_finalReason = TndXmppReasonOfConnectionError(error, streamReason);
  libvint::TndEngineLog(TTndString<char>::Format("[CXmppGlooxConnection::OnDisconnect] %s: %s, reason %d",
                                                 UserJid(m_settings).c_str(), ConnectionErrorName(error),
                                                 m_finalReason));
}

bool CXmppGlooxSession::onTLSConnect(const gloox::CertInfo& info) {
  if (info.status == gloox::CertOk) return true;
  libvint::TndEngineLog(
      TTndString<char>::Format("[CXmppGlooxConnection::OnTlsConnect] refused the certificate of %s (status %d)",
                               info.server.c_str(), info.status));
  return false;
}

void CXmppGlooxSession::handleMessage(const gloox::Message& message, gloox::MessageSession*) {
  if (message.subtype() == gloox::Message::Error) {
    libvint::TndEngineLog(TTndString<char>::Format("[CXmppGlooxConnection::HandleMessage] error reply from %s",
                                                   message.from().full().c_str()));
    return;
  }
  const std::string body = message.body();
  if (body.empty() || !m_events.onMessage) return;
  if (body.size() > m_settings.maxBodyBytes) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CXmppGlooxConnection::HandleMessage] refused a body of %zu bytes from %s (the limit is %zu)", body.size(),
        message.from().full().c_str(), m_settings.maxBodyBytes));
    return;
  }
  m_events.onMessage(body, message.from().full());
}

void CXmppGlooxSession::handleEvent(const gloox::Event& event) {
  // An error answer still shows the server alive.
  if (event.eventType() == gloox::Event::PingPong || event.eventType() == gloox::Event::PingError) {
    m_pingOutstanding = false;
  }
}

void CXmppGlooxSession::handleLog(gloox::LogLevel, gloox::LogArea, const std::string& message) {
  const TTndString<char> line = TndRedactXmppSecrets(
      message,
      {m_settings.account.password, TTndString<char>(std::string(1, '\0') + std::string(m_settings.account.username) +
                                                     std::string(1, '\0') + std::string(m_settings.account.password))});
  libvint::TndEngineLog(TTndString<char>::Format("[CXmppGlooxConnection::Log] %s", line.c_str()));
}

int32_t TndXmppReasonOfStreamError(gloox::StreamError error, const std::string& text) {
  switch (error) {
    case gloox::StreamErrorConflict:
      return XMPP_REASON_SESSION_CONFLICT;
    case gloox::StreamErrorSystemShutdown:
      return XMPP_REASON_SERVER_SHUTDOWN;
    case gloox::StreamErrorNotAuthorized:
      return XMPP_REASON_LOGIN_FAILED;
    case gloox::StreamErrorPolicyViolation:
      if (Contains(text, "daily")) return XMPP_REASON_DAILY_SESSION_LIMIT;
      if (Contains(text, "weekly")) return XMPP_REASON_WEEKLY_SESSION_LIMIT;
      if (Contains(text, "monthly")) return XMPP_REASON_MONTHLY_SESSION_LIMIT;
      return XMPP_REASON_NONE;
    default:
      return XMPP_REASON_NONE;
  }
}

int32_t TndXmppReasonOfConnectionError(gloox::ConnectionError error, int32_t streamReason) {
  switch (error) {
    case gloox::ConnAuthenticationFailed:
    case gloox::ConnNoSupportedAuth:
    case gloox::ConnTlsFailed:
    case gloox::ConnTlsNotAvailable:
      return XMPP_REASON_LOGIN_FAILED;
    case gloox::ConnStreamError:
      return streamReason;
    default:
      return XMPP_REASON_NONE;
  }
}

}  // namespace tndpokerlib
