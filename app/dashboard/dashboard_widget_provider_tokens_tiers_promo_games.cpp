#include "app/dashboard/dashboard_widget_provider_tokens_tiers_promo_games.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/itokens_tiers_promo_game_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"

CDashboardWidgetProviderTokensTiersPromoGames::CDashboardWidgetProviderTokensTiersPromoGames(
    STndDashboardContext context)
    : CDashboardWidgetProviderPromotionsBase(std::move(context)) {
  m_promoGames = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPromoGamesContainerTable>(
      Store(), tndpokerlib::kPromoGamesContainerTableGuid);
}

bool CDashboardWidgetProviderTokensTiersPromoGames::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderTokensTiersPromoGamesInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderTokensTiersPromoGames*>(this);
    return true;
  }
  return CDashboardWidgetProviderPromotionsBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderTokensTiersPromoGames::LoadSpecificConfig(const CTndVariant& entry) {
  m_promotionProviderId = TndRecord::TextOf(TndRecord::MemberPointer(entry, "promotionProviderId"));
  if (m_promoGames == nullptr || m_promotionProviderId.empty() || !Context().findService) return false;
  auto* hub = dynamic_cast<tndpokerlib::IPromotionsHelperService*>(
      Context().findService(tndpokerlib::kPromotionsHelperServiceGuid));
  if (hub == nullptr) return false;
  m_promotionProvider = hub->GetProvider(m_promotionProviderId, false);
  return m_promotionProvider != nullptr;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::OnStart() {
  Refresh();
  NotifyReady();
  return true;
}

void CDashboardWidgetProviderTokensTiersPromoGames::OnStop() {
  m_tierValues.clear();
  m_item = nullptr;
  ClearView();
}

void CDashboardWidgetProviderTokensTiersPromoGames::ClearView() {
  m_tierIcon.clear();
  m_tierIconsColors.clear();
  m_tierIconsTexturesNames.clear();
}

bool CDashboardWidgetProviderTokensTiersPromoGames::IsUpdateMessage(uint32_t id) const {
  return id == tndpokerlib::VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED ||
         id == tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED;
}

int32_t CDashboardWidgetProviderTokensTiersPromoGames::OnMessage(libvint::IDisplayObject*, uint32_t id,
                                                                 const CTndVariant&) {
  if (IsActive() && IsUpdateMessage(id)) Refresh();
  return -1;
}

void CDashboardWidgetProviderTokensTiersPromoGames::Refresh() {
  tndpokerlib::IPromotionProviderItem* old = m_item;
  m_item = nullptr;
  m_tierValues.clear();
  std::vector<tndpokerlib::IPromotionProviderItem*> items;
  if (m_promoGames != nullptr && m_promotionProvider != nullptr) m_promotionProvider->GetItems(nullptr, true, items);
  tndpokerlib::IPromotionProviderItem* chosen = nullptr;
  for (tndpokerlib::IPromotionProviderItem* item : items) {
    if (item != nullptr && !item->CanOptIn(TTndString<char>(), false)) {
      chosen = item;
      break;
    }
  }
  if (chosen == nullptr && !items.empty()) chosen = items.front();
  if (chosen != nullptr && chosen != old) ReadViewData(*chosen);
  m_item = chosen;
  if (m_item != nullptr && !LoadTierValues()) m_item = nullptr;
  if (m_item == nullptr) ClearView();
  if (old != nullptr || m_item != old) NotifyDataChanged();
}

void CDashboardWidgetProviderTokensTiersPromoGames::ReadViewData(tndpokerlib::IPromotionProviderItem& item) {
  const CTndVariant* view = TndRecord::MemberPointer(item.GetCustomDefData(), "view");
  if (view == nullptr) return;
  if (const CTndVariant* icon = TndRecord::MemberPointer(*view, "tierIcon")) m_tierIcon = TndRecord::Text(*icon);
  if (const CTndVariant* colors = TndRecord::MemberPointer(*view, "tierIconsColors")) {
    m_tierIconsColors.clear();
    for (const TndVariantPtr& color : TndRecord::Elements(*colors)) {
      // Colours come from data the operator may replace: a malformed one is no colour.
      uint32_t value = 0;
      if (color) TndRecord::ReadNumber(color.get(), value);
      m_tierIconsColors.push_back(value);
    }
  }
  if (const CTndVariant* names = TndRecord::MemberPointer(*view, "tierIconsTexturesNames")) {
    m_tierIconsTexturesNames = TndRecord::Texts(*names);
  }
}

bool CDashboardWidgetProviderTokensTiersPromoGames::ReadTiers(tndpokerlib::IPromotionProviderItem& item, STiers& out) {
  TTndString<char> id;
  tndpokerlib::ITndTokensTiersPromoGameTable* game = nullptr;
  if (!item.GetId(id) || !m_promoGames->GetGameTable(id, &game) || game == nullptr) return false;
  out.count = static_cast<int32_t>(std::min<uint32_t>(game->GetTierCount(), INT32_MAX));
  for (int32_t tier = 0; tier < out.count; ++tier) {
    out.tokens.push_back(game->HasTier(tier) ? game->GetTokensAvailable(tier) : 0);
  }
  return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::LoadTierValues() {
  STiers tiers;
  if (m_item == nullptr || !ReadTiers(*m_item, tiers)) return false;
  if (GetMaxRecords() < tiers.count) return false;
  m_tierValues = std::move(tiers.tokens);
  m_tierValues.resize(static_cast<size_t>(tiers.count), 0);
  return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::CanOptIn() {
  return IsVisible() && m_item->CanOptIn(TTndString<char>(), false);
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetTierValues(std::vector<int32_t>& out) {
  if (!IsVisible()) return false;
  out = m_tierValues;
  return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetItemId(TTndString<char>& out) {
  return IsVisible() && m_item->GetId(out);
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetTierIcon(TTndString<char>& out) {
  if (!IsVisible() || m_tierIcon.empty()) return false;
  out = m_tierIcon;
  return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetTierIconsColors(std::vector<uint32_t>& out) {
  if (!IsVisible() || m_tierIconsColors.empty()) return false;
  out = m_tierIconsColors;
  return true;
}

bool CDashboardWidgetProviderTokensTiersPromoGames::GetTierIconsTexturesNames(std::vector<TTndString<char>>& out) {
  if (!IsVisible() || m_tierIconsTexturesNames.empty()) return false;
  out = m_tierIconsTexturesNames;
  return true;
}
