#include "tndpokerlib/net/internal/xmpp_gated_client.h"

#include <utility>

namespace tndpokerlib {

CXmppGatedClient::CXmppGatedClient(const gloox::JID& jid, const std::string& password, CXmppStanzaGate gate)
    : gloox::Client(jid, password), m_gate(std::move(gate)) {}

bool CXmppGatedClient::IsPlain(bool decrypted) const {
  if (!decrypted && m_encryption && m_encryptionActive) return false;
  return !(m_compression && m_compressionActive);
}

void CXmppGatedClient::handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data) {
  if (!IsPlain(false)) {
    gloox::Client::handleReceivedData(connection, data);
    return;
  }
  const std::string passed = m_gate.Feed(data);
  if (!passed.empty()) gloox::Client::handleReceivedData(connection, passed);
}

void CXmppGatedClient::handleDecryptedData(const gloox::TLSBase* base, const std::string& data) {
  if (!IsPlain(true)) {
    gloox::Client::handleDecryptedData(base, data);
    return;
  }
  const std::string passed = m_gate.Feed(data);
  if (!passed.empty()) gloox::Client::handleDecryptedData(base, passed);
}

void CXmppGatedClient::handleDecompressedData(const std::string& data) {
  const std::string passed = m_gate.Feed(data);
  if (!passed.empty()) gloox::Client::handleDecompressedData(passed);
}

}  // namespace tndpokerlib
