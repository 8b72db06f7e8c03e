#include "tndpokerlib/popups/buyin/buy_in_reality_check.h"

#include "foundation/variant.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"
#include "tndpokerlib/popups/buyin/popup_stage_binding.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"

namespace tndpokerlib {

bool CTndBuyInRealityCheck::Allows(ITndPokerJurisdictionService* service) {
  if (service != nullptr) {
    const int32_t state = service->GetBuyInRealityCheckState(m_requestId);
    if (state < 0) return false;
    if (state == 1) {
      if (m_requestId == 0) {
        m_requestId = service->RequestBuyInRealityCheck();
        m_acknowledged = false;
      }
      return false;
    }
  }
  // The reply alone (109100) is not enough: the player must have seen it.
  return m_requestId <= 0 || m_acknowledged;
}

void CTndBuyInRealityCheck::Release() {
  if (m_requestId <= 0) return;
  CTndVariant id;
  id.SetInt64(m_requestId);
  TndPostToMainWindow(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_CANCEL, id);
  m_requestId = 0;
  m_acknowledged = false;
}

void CTndBuyInRealityCheck::PostErrorBox(libvint::IStage* stage) {
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
  CTndVariant box;
  box.SetKey("text", localizer != nullptr ? localizer->GetText("realityCheck.message.genericError", false)
                                          : TTndString<char>());
  box.SetKey("buttons", 1);
  // One-window mode is never on in this client: the owner shows the box.
  TndPostFromPopupStage(stage, VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX, box);
}

}  // namespace tndpokerlib
