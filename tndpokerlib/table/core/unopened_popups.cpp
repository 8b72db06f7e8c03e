#include "tndpokerlib/table/core/unopened_popups.h"

#include "libvint/display/display_object.h"
#include "libvint/core/istage.h"

namespace tndpokerlib {

void TndHideUnopenedTablePopups(libvint::IStage& stage) {
  for (const char* name :
       {"tableChatPopup", "tableHandRankingPopup", "tablesTilingPopup", "disconnectedIndicator", "complianceBarFr"}) {
    if (auto* popup = dynamic_cast<libvint::CDisplayObject*>(stage.FindObjectByName(name))) popup->SetVisible(false);
  }
}

}  // namespace tndpokerlib
