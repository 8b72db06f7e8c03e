#include "app/lobby/lobby_compliance_views.h"

#include <memory>

#include "app/lobby/lobby_priority_errors_view.h"
#include "app/lobby/lobby_reality_check_nl_view.h"
#include "app/lobby/lobby_view_factories.h"
#include "tndpokerlib/popups/balance/poker_lobby_balance_popup.h"
#include "tndpokerlib/popups/balance/poker_lobby_balance_widget.h"
#include "tndpokerlib/popups/compliance/interdiction_fr_info_popup.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_container.h"
#include "tndpokerlib/popups/compliance/priority_errors_fr_message_box.h"
#include "tndpokerlib/popups/compliance/reality_check_nl_origin_popup.h"
#include "tndpokerlib/popups/compliance/reality_check_popup.h"
#include "tndpokerlib/popups/compliance/time_limit_fr_info_popup.h"
#include "tndpokerlib/popups/compliance/tnd_compliance_bar_fr.h"

namespace {

// The Dutch reality check as the lobby opens it.
class CLobbyRealityCheckNlPopup : public tndpokerlib::CRealityCheckNlOriginPopup,
                                  public ITalmirLobbyRealityCheckNlView {
 public:
  bool Open(int64_t id, bool periodic) override { return CRealityCheckNlOriginPopup::Open(id, periodic); }
};

// The French priority errors box as the lobby hands it kinds.
class CLobbyPriorityErrorsBox : public tndpokerlib::CPriorityErrorsFrMessageBox, public ITalmirLobbyPriorityErrorsView {
 public:
  using CPriorityErrorsFrMessageBox::SetErrorKind;
  bool SetErrorKind(uint32_t kind) override {
    return CPriorityErrorsFrMessageBox::SetErrorKind(static_cast<int32_t>(kind));
  }
};

}  // namespace

void TalmirRegisterComplianceLobbyViews(CTalmirLobbyViewFactories& factories) {
  using namespace tndpokerlib;
  factories.Set("CTndPokerJurisdictionUIContainer",
                [] { return std::make_shared<CTndPokerJurisdictionUIContainer>(); });
  factories.Set("CRealityCheckPopup", [] { return std::make_shared<CRealityCheckPopup>(); });
  factories.Set("CRealityCheckNlOriginPopup", [] { return std::make_shared<CLobbyRealityCheckNlPopup>(); });
  factories.Set("CPriorityErrorsFrMessageBox", [] { return std::make_shared<CLobbyPriorityErrorsBox>(); });
  factories.Set("CTimeLimitFrInfoPopup", [] { return std::make_shared<CTimeLimitFrInfoPopup>(); });
  factories.Set("CInterdictionFrInfoPopup", [] { return std::make_shared<CInterdictionFrInfoPopup>(); });
  factories.Set("CTndComplianceBarFr", [] { return std::make_shared<CTndComplianceBarFr>(); });
  factories.Set("CTndPokerLobbyBalanceWidget", [] { return std::make_shared<CTndPokerLobbyBalanceWidget>(); });
  factories.Set("CTndPokerLobbyBalancePopup", [] { return std::make_shared<CTndPokerLobbyBalancePopup>(); });
}
