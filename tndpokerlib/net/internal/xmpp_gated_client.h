#pragma once

#include <gloox/client.h>

#include <string>

#include "tndpokerlib/net/internal/xmpp_stanza_gate.h"

namespace tndpokerlib {

// A gloox client whose parser sees the received stream only through a
// stanza gate: a stanza over the gate's limit is dropped before gloox holds
// any of it. Owned by its session; runs on the thread that polls it.
class CXmppGatedClient : public gloox::Client {
 public:
  CXmppGatedClient(const gloox::JID& jid, const std::string& password, CXmppStanzaGate gate);

  void handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data) override;
  void handleDecryptedData(const gloox::TLSBase* base, const std::string& data) override;
  void handleDecompressedData(const std::string& data) override;

 private:
  // Whether the bytes are the stream itself: the base class parses them
  // at once.
  bool IsPlain(bool decrypted) const;

  CXmppStanzaGate m_gate;
};

}  // namespace tndpokerlib
