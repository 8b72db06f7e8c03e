#include "tndpokerlib/table/actions/poker_table_state_base_sit_out_ui.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/poker_table_sit_out_ui_handler.h"

namespace {

void PostToTable(tndpokerlib::ITndPokerTableSitOutUIHandler& handler, bool sitInShown) {
  libvint::IStage* stage = handler.GetStage();
  auto* object = stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
  if (object != nullptr)
    object->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED, CTndVariant(sitInShown));
}

}  // namespace

void CTndPokerTableStateBaseSitOutUI::ShowSitInButton(tndpokerlib::ITndPokerTableSitOutUIHandler& handler) {
  auto* button = dynamic_cast<libvint::CDisplayObject*>(handler.GetSitInButton());
  // Before the table has its id the server would refuse a sit-in: the
  // table's own button decides.
  if (button != nullptr && handler.GetTableId() != 0) {
    button->SetVisible(true);
    return;
  }
  PostToTable(handler, true);
}

void CTndPokerTableStateBaseSitOutUI::HideSitInButton(tndpokerlib::ITndPokerTableSitOutUIHandler& handler) {
  if (auto* button = dynamic_cast<libvint::CDisplayObject*>(handler.GetSitInButton())) {
    button->SetVisible(false);
    return;
  }
  PostToTable(handler, false);
}
