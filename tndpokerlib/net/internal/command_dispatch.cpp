#include "tndpokerlib/net/internal/command_dispatch.h"

#include "tndpokerlib/net/xmpp_connection_manager.h"

namespace tndpokerlib {

bool TndDispatchCommand(const CTndObject& command, const STndCommandTarget& target) {
  std::shared_ptr<CXmppConnectionManager> manager = TndGetXmppConnectionManager();
  if (!manager || manager->IsShutDown()) return false;
  std::shared_ptr<IXmppConnection> connection =
      target.monitor ? manager->GetMonitorConnection() : manager->GetMasterConnection();
  if (!connection || connection->GetState() != XMPP_STATE_LOGGED_IN) return false;
  std::shared_ptr<ITndPokerTokenData> session = manager->GetTokenData();
  if (!session || !session->HasSession() || target.keyOrAddress.empty()) return false;
  TTndString<char> address = target.keyOrAddress;
  if (target.componentKey) {
    address = session->ResolveAddress(target.keyOrAddress);
    // A key the session has no address for names no one on the server.
    if (address == target.keyOrAddress || address.empty()) return false;
  }
  return connection->Send(command, address);
}

void TndSetInt64(CTndObject& record, const char* key, int64_t value) {
  CTndVariant number;
  number.SetInt64(value);
  record.Set(key, number);
}

void TndSetBool(CTndObject& record, const char* key, bool value) { record.Set(key, CTndVariant(value)); }

}  // namespace tndpokerlib
