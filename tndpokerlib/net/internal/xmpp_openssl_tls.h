#pragma once

#include <gloox/tlsbase.h>
#include <openssl/types.h>

#include <mutex>
#include <string>

namespace tndpokerlib {

// The TLS of an XMPP session through OpenSSL, in place of the XMPP library's
// own, whose build here never checks the server's chain against the
// authorities it is given (every certificate comes out "signer unknown").
// The chain is checked against the given authority files (the system's store
// when none is given) and the name against the account's domain; the result
// reaches the session's certificate check as the status, which refuses all
// but a clean one. Owned by the XMPP client; called on the session's poll
// thread and, for sending, on the threads that send.
class CXmppOpenSslTls : public gloox::TLSBase {
 public:
  CXmppOpenSslTls(gloox::TLSHandler* handler, const std::string& domain);
  ~CXmppOpenSslTls() override;
  CXmppOpenSslTls(const CXmppOpenSslTls&) = delete;
  CXmppOpenSslTls& operator=(const CXmppOpenSslTls&) = delete;

  bool init(const std::string& clientKey, const std::string& clientCerts, const gloox::StringList& cacerts) override;
  bool encrypt(const std::string& data) override;
  int decrypt(const std::string& data) override;
  void cleanup() override;
  bool handshake() override;
  void setCACerts(const gloox::StringList& cacerts) override;
  void setClientCert(const std::string& clientKey, const std::string& clientCerts) override;

 private:
  enum class EHandshake { kNone, kRunning, kDone, kFailed };

  // With m_lock held.
  bool StartSession();
  void FreeSession();
  // Hands what OpenSSL wrote to the handler, in order: the lock stays held
  // so that no other thread's records pass in between.
  void FlushOutput();
  EHandshake StepHandshake();
  std::string ReadPlainText();
  void ReadCertificate();

  std::recursive_mutex m_lock;
  SSL_CTX* m_context = nullptr;
  SSL* m_ssl = nullptr;
  // Owned by m_ssl.
  BIO* m_input = nullptr;
  BIO* m_output = nullptr;
  bool m_handshaking = false;
};

}  // namespace tndpokerlib
