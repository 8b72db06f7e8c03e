#pragma once

#include <cstdint>

namespace libvint {
class IStage;
}

namespace tndpokerlib {

class ITndPokerJurisdictionService;

// The reality check a buy-in dialog may have to pass before its player pays:
// the id of the request the dialog started and whether the player has seen
// its answer (109102). Held by value by each buy-in and rebuy dialog and used
// on that dialog's message thread.
class CTndBuyInRealityCheck {
 public:
  // Whether the purchase may go on now. Starts a request when the service
  // wants a check and none is open; without a service only an open request
  // that was not acknowledged holds the purchase.
  bool Allows(ITndPokerJurisdictionService* service);
  // Whether a message's request id is the one this dialog started.
  bool IsOwn(int64_t requestId) const { return m_requestId > 0 && requestId == m_requestId; }
  bool HasRequest() const { return m_requestId > 0; }
  int64_t GetRequestId() const { return m_requestId; }
  void Acknowledge() { m_acknowledged = true; }
  // Hands an open request back to the main window (109103 with the int64
  // id) and forgets it.
  void Release();
  // The generic error box ("realityCheck.message.genericError", one button)
  // posted to the dialog's owner through its stage.
  static void PostErrorBox(libvint::IStage* stage);

 private:
  int64_t m_requestId = 0;
  bool m_acknowledged = false;
};

}  // namespace tndpokerlib
