#include "app/promotions/series_mtt_virtual_promo_view_page.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"

namespace {

constexpr const char* kDefaultPrefix = "defSeriesMTTVirtualPromoViewPage";

}  // namespace

CSeriesMTTVirtualPromoViewPage::CSeriesMTTVirtualPromoViewPage() {
  m_leaderboardProviderId = "leaderboard";
  m_leaderboardBlockAlways = true;
}

bool CSeriesMTTVirtualPromoViewPage::Create(tndpokerlib::IPromotionProviderItem* item,
                                            const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant* params) {
  tndpokerlib::IVirtualPromoPromotionProviderItem* virtualItem = QueryVirtualItem(item, parent, params);
  if (virtualItem == nullptr) return false;
  const CTndVariant& custom = item->GetCustomDefData();
  TTndString<char> prefix = kDefaultPrefix;
  if (const CTndVariant* given = tndpokerlib::TndFindKey(custom, "containerDefPrefix"))
    if (given->GetType() == CTndVariant::TYPE_STRING) prefix = given->GetStringRef();
  if (!TakeVirtualItem(item, virtualItem, parent, params, prefix)) return false;
  ReadLeaderboardConfiguration(custom);
  return true;
}

void CSeriesMTTVirtualPromoViewPage::FindParts(SParts& parts) {
  if (m_pageId.empty()) m_pageId = parts.root->GetName();
  libvint::IStage* stage = m_stage;
  const auto under = [&](const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_pageId + suffix, parts.root));
  };
  const auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(under(suffix)); };
  parts.readMore = under("ReadMoreLayout");
  parts.leaderboardsButton = under("ButtonOpenLeaderboards");
  parts.tournamentsButton = under("ButtonOpenTournaments");
  parts.period = text("TextPeriod");
  parts.leaderboardsInfo = text("TextLeaderboardsInfo");
  parts.activationInfo = text("TextDynamicActivationInfo");
  parts.rows = under("ContainerTourItems");
  AttachReadMore(parts);
  CollectRowTexts(parts);
}
