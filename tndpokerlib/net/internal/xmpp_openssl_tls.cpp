#include "tndpokerlib/net/internal/xmpp_openssl_tls.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace tndpokerlib {

namespace {

int StatusOf(long verifyResult) {
  switch (verifyResult) {
    case X509_V_OK:
      return gloox::CertOk;
    case X509_V_ERR_HOSTNAME_MISMATCH:
      return gloox::CertWrongPeer;
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return gloox::CertExpired;
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return gloox::CertNotActive;
    case X509_V_ERR_CERT_REVOKED:
      return gloox::CertRevoked;
    case X509_V_ERR_INVALID_CA:
      return gloox::CertInvalid | gloox::CertSignerNotCa;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
      return gloox::CertInvalid | gloox::CertSignerUnknown;
    default:
      return gloox::CertInvalid;
  }
}

std::string NameText(const X509_NAME* name) {
  char text[256] = {};
  X509_NAME_oneline(name, text, sizeof text);
  return text;
}

}  // namespace

CXmppOpenSslTls::CXmppOpenSslTls(gloox::TLSHandler* handler, const std::string& domain)
    : gloox::TLSBase(handler, domain) {}

CXmppOpenSslTls::~CXmppOpenSslTls() { cleanup(); }

bool CXmppOpenSslTls::init(const std::string& clientKey, const std::string& clientCerts,
                           const gloox::StringList& cacerts) {
  setClientCert(clientKey, clientCerts);
  setCACerts(cacerts);
  return true;
}

void CXmppOpenSslTls::setCACerts(const gloox::StringList& cacerts) {
  const std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_cacerts = cacerts;
}

void CXmppOpenSslTls::setClientCert(const std::string& clientKey, const std::string& clientCerts) {
  const std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_clientKey = clientKey;
  m_clientCerts = clientCerts;
}

bool CXmppOpenSslTls::handshake() {
  const std::lock_guard<std::recursive_mutex> hold(m_lock);
  FreeSession();
  if (!StartSession()) {
    FreeSession();
    return false;
  }
  m_handshaking = true;
  StepHandshake();
  FlushOutput();
  return true;
}

int CXmppOpenSslTls::decrypt(const std::string& data) {
  EHandshake handshake = EHandshake::kNone;
  std::string plain;
  {
    const std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_ssl == nullptr) return 0;
    BIO_write(m_input, data.data(), static_cast<int>(data.size()));
    if (m_handshaking) handshake = StepHandshake();
    if (!m_handshaking && handshake != EHandshake::kFailed) plain = ReadPlainText();
    FlushOutput();
  }
  // The handler may send at once, from this thread: no lock is held.
  if (handshake == EHandshake::kDone || handshake == EHandshake::kFailed) {
    m_handler->handleHandshakeResult(this, handshake == EHandshake::kDone, m_certInfo);
  }
  if (!plain.empty()) m_handler->handleDecryptedData(this, plain);
  return static_cast<int>(data.size());
}

bool CXmppOpenSslTls::encrypt(const std::string& data) {
  const std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (m_ssl == nullptr || !m_secure) return false;
  if (!data.empty() && SSL_write(m_ssl, data.data(), static_cast<int>(data.size())) <= 0) return false;
  FlushOutput();
  return true;
}

void CXmppOpenSslTls::cleanup() {
  const std::lock_guard<std::recursive_mutex> hold(m_lock);
  FreeSession();
}

bool CXmppOpenSslTls::StartSession() {
  m_context = SSL_CTX_new(TLS_client_method());
  if (m_context == nullptr) return false;
  SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION);
  // The handshake completes whatever the chain; the session's certificate
  // check then refuses on the status, so that the refusal is reported.
  SSL_CTX_set_verify(m_context, SSL_VERIFY_NONE, nullptr);
  if (m_cacerts.empty()) {
    if (SSL_CTX_set_default_verify_paths(m_context) != 1) return false;
  }
  for (const std::string& file : m_cacerts) {
    if (SSL_CTX_load_verify_locations(m_context, file.c_str(), nullptr) != 1) return false;
  }
  m_ssl = SSL_new(m_context);
  m_input = BIO_new(BIO_s_mem());
  m_output = BIO_new(BIO_s_mem());
  if (m_ssl == nullptr || m_input == nullptr || m_output == nullptr) {
    BIO_free(m_input);
    BIO_free(m_output);
    m_input = m_output = nullptr;
    return false;
  }
  SSL_set_bio(m_ssl, m_input, m_output);
  SSL_set_connect_state(m_ssl);
  SSL_set_tlsext_host_name(m_ssl, m_server.c_str());
  return SSL_set1_host(m_ssl, m_server.c_str()) == 1;
}

void CXmppOpenSslTls::FreeSession() {
  if (m_ssl != nullptr) SSL_free(m_ssl);
  if (m_context != nullptr) SSL_CTX_free(m_context);
  m_ssl = nullptr;
  m_context = nullptr;
  m_input = m_output = nullptr;
  m_handshaking = false;
  m_secure = false;
}

void CXmppOpenSslTls::FlushOutput() {
  if (m_output == nullptr) return;
  char buffer[16384];
  std::string pending;
  for (;;) {
    const int read = BIO_read(m_output, buffer, sizeof buffer);
    if (read <= 0) break;
    pending.append(buffer, static_cast<size_t>(read));
  }
  if (!pending.empty()) m_handler->handleEncryptedData(this, pending);
}

CXmppOpenSslTls::EHandshake CXmppOpenSslTls::StepHandshake() {
  const int result = SSL_do_handshake(m_ssl);
  if (result == 1) {
    m_handshaking = false;
    m_secure = true;
    ReadCertificate();
    return EHandshake::kDone;
  }
  const int error = SSL_get_error(m_ssl, result);
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return EHandshake::kRunning;
  m_handshaking = false;
  m_certInfo.status = gloox::CertInvalid;
  ERR_clear_error();
  return EHandshake::kFailed;
}

std::string CXmppOpenSslTls::ReadPlainText() {
  std::string plain;
  char buffer[16384];
  for (;;) {
    const int read = SSL_read(m_ssl, buffer, sizeof buffer);
    if (read <= 0) break;
    plain.append(buffer, static_cast<size_t>(read));
  }
  ERR_clear_error();
  return plain;
}

void CXmppOpenSslTls::ReadCertificate() {
  m_certInfo = gloox::CertInfo{};
  X509* peer = SSL_get1_peer_certificate(m_ssl);
  if (peer == nullptr) {
    m_certInfo.status = gloox::CertInvalid;
    return;
  }
  const long verified = SSL_get_verify_result(m_ssl);
  m_certInfo.status = StatusOf(verified);
  m_certInfo.chain = verified == X509_V_OK;
  m_certInfo.issuer = NameText(X509_get_issuer_name(peer));
  m_certInfo.server = NameText(X509_get_subject_name(peer));
  m_certInfo.protocol = SSL_get_version(m_ssl);
  m_certInfo.cipher = SSL_get_cipher_name(m_ssl);
  X509_free(peer);
}

}  // namespace tndpokerlib
