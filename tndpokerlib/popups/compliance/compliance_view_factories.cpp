#include "tndpokerlib/popups/compliance/compliance_view_factories.h"

#include <memory>

#include "tndpokerlib/popups/compliance/interdiction_fr_info_popup.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_container.h"
#include "tndpokerlib/popups/compliance/priority_errors_fr_message_box.h"
#include "tndpokerlib/popups/compliance/reality_check_nl_origin_popup.h"
#include "tndpokerlib/popups/compliance/reality_check_popup.h"
#include "tndpokerlib/popups/compliance/time_limit_fr_info_popup.h"
#include "tndpokerlib/popups/compliance/time_limit_fr_warning_message_popup.h"
#include "tndpokerlib/popups/compliance/tnd_compliance_bar_fr.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterComplianceViewFactories(STndTableControlFactories& factories) {
  factories.complianceBar = [](ITndPokerTable&) { return std::make_shared<CTndComplianceBarFr>(); };
  factories.jurisdictionBar = [](ITndPokerTable&) { return std::make_shared<CTndPokerJurisdictionUIContainer>(); };
  factories.realityCheckPopup = [](ITndPokerTable&) { return std::make_shared<CRealityCheckPopup>(); };
  factories.realityCheckNlPopup = [](ITndPokerTable&) { return std::make_shared<CRealityCheckNlOriginPopup>(); };
  factories.priorityErrorsMsgBox = [](ITndPokerTable&) { return std::make_shared<CPriorityErrorsFrMessageBox>(); };
  factories.timeLimitWarning = [](ITndPokerTable&) { return std::make_shared<CTimeLimitFrWarningMessagePopup>(); };
  factories.timeLimitInfoPopup = [](ITndPokerTable&) { return std::make_shared<CTimeLimitFrInfoPopup>(); };
  factories.interdictionInfoPopup = [](ITndPokerTable&) { return std::make_shared<CInterdictionFrInfoPopup>(); };
}

}  // namespace tndpokerlib
