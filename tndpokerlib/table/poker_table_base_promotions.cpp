#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/promotion_types.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/core/table_popups.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/table_game_reference.h"

namespace tndpokerlib {

namespace {

bool PromotionIconSetting() {
  ITndCommonDBUserSettingsTable* settings = TndGetUserSettingsTable();
  CTndVariant value;
  if (settings == nullptr || !settings->GetValue("showPromotionIconOnTable", value)) return true;
  return value.ToBool();
}

}  // namespace

void CTndPokerTableBase::UpdatePromotionIcon(const CTndVariant* value) {
  if (!m_promotionWidget) return;
  bool shown = false;
  IPromotionsHelperService* hub = nullptr;
  if (TndQueryPokerService(kPromotionsHelperServiceGuid, &hub)) {
    STndTableGameReference reference;
    GetGameReference(reference);
    SPromotionTableFilter filter;
    filter.gameType = reference.tableType;
    filter.gameId = static_cast<int32_t>(reference.gameId);
    if (hub->HasAvailableItems(&filter)) shown = value != nullptr ? value->ToBool() : PromotionIconSetting();
  }
  m_promotionWidget->Show(shown);
}

void CTndPokerTableBase::ShowJpManiaNudge() {
  if (IsReplayer()) return;
  if (!m_jpManiaNudge) {
    IPromotionsHelperService* hub = nullptr;
    void* found = nullptr;
    if (!TndQueryPokerService(kPromotionsHelperServiceGuid, &hub) ||
        !hub->QueryItemInterface(kTridoraPromoItemInterfaceId, false, &found) ||
        !static_cast<IPromotionProviderItemTridoraPromo*>(found)->IsAvailable(nullptr)) {
      return;
    }
    m_jpManiaNudge = m_popupViews->MakeView(&STndTableControlFactories::jpManiaTableNudge, GetUILayoutStage(),
                                            "jpManiaTableNudgeCtrl", kComponentUILayout);
    if (!m_jpManiaNudge) return;
  }
  m_jpManiaNudge->Show(true);
}

bool CTndPokerTableBase::IsNudgeSlotFree() { return !m_jpManiaNudge || !m_jpManiaNudge->IsShown(); }

int32_t CTndPokerTableBase::OnPromotionsRow(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (id != VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION) return 0;
  CreateCombinedPromotionsView();
  if (m_combinedPromotionsView) m_combinedPromotionsView->Show(!m_combinedPromotionsView->IsShown());
  return 0;
}

}  // namespace tndpokerlib
