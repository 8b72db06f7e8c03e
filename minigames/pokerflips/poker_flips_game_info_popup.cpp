#include "minigames/pokerflips/poker_flips_game_info_popup.h"

#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "minigames/minigames_message_ids.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tandu_pokerflips {

CTndPokerFlipsGameInfoPopup::CTndPokerFlipsGameInfoPopup()
    : tndpokerlib::CTndPromoGameInfoPopup(VRM_TNDPOKERLIB_POKERFLIPS_INFO_POPUP_SHOWN,
                                          VRM_TNDPOKERLIB_POKERFLIPS_INFO_POPUP_HIDDEN) {}

libvint::CDisplayObject* CTndPokerFlipsGameInfoPopup::CheckBox() {
  const std::shared_ptr<libvint::IDisplayObject> root = GetRootObject();
  libvint::IStage* stage = root ? root->GetStage() : nullptr;
  return stage ? dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(root->GetName() + "CheckBox"))
               : nullptr;
}

void CTndPokerFlipsGameInfoPopup::ShowTick(libvint::CDisplayObject* checkBox) {
  if (checkBox && kTickChild < checkBox->GetNumChildren()) {
    checkBox->GetChildObjectAt(kTickChild)->SetVisible(checkBox->IsSelected());
  }
}

bool CTndPokerFlipsGameInfoPopup::Show(bool show) {
  if (!tndpokerlib::CTndPromoGameInfoPopup::Show(show)) return false;
  libvint::CDisplayObject* checkBox = CheckBox();
  tndpokerlib::CTndStageLock lock(checkBox ? checkBox->GetStage() : nullptr);
  ShowTick(checkBox);
  return true;
}

int32_t CTndPokerFlipsGameInfoPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  libvint::CDisplayObject* checkBox = IsShown() && IsCheckBoxOffered() ? CheckBox() : nullptr;
  if (id != platform::kMsgLeftButtonUp || !checkBox || sender != checkBox) {
    return tndpokerlib::CTndPromoGameInfoPopup::OnMessage(sender, id, data);
  }
  tndpokerlib::CTndStageLock lock(checkBox->GetStage());
  checkBox->SetSelected(!checkBox->IsSelected());
  ShowTick(checkBox);
  return 0;
}

}  // namespace tandu_pokerflips
