#pragma once

#include <memory>

#include "tndpokerlib/popups/compliance/priority_errors_fr_message_box.h"
#include "tndpokerlib/popups/compliance/reality_check_nl_origin_popup.h"
#include "tndpokerlib/popups/compliance/reality_check_popup.h"
#include "tndpokerlib/popups/compliance/tnd_compliance_bar_fr.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/table/actions/adv_tables_tab_control.h"
#include "tndpokerlib/tiling/one_window_mode_views.h"

namespace tndpokerlib::testing {

// The library's own views for a one-window mode manager under test, as the
// client's composition root hands them.
inline STndOneWindowModeViews LibraryOneWindowModeViews() {
  STndOneWindowModeViews views;
  views.tabStrip = [] { return std::make_shared<CAdvTablesTabControl>(); };
  views.messageBox = [] { return std::make_shared<CTndFullScreenMsgBox>(); };
  views.realityCheck = [] { return std::make_shared<CRealityCheckPopup>(); };
  views.disconnectionView = [] { return std::make_shared<CTndDisconnectionView>(); };
  views.complianceBar = [] { return std::make_shared<CTndComplianceBarFr>(); };
  views.realityCheckNl = [] { return std::make_shared<CRealityCheckNlOriginPopup>(); };
  views.priorityErrors = [] { return std::make_shared<CPriorityErrorsFrMessageBox>(); };
  return views;
}

}  // namespace tndpokerlib::testing
