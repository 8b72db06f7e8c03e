#include "tndpokerlib/promotions/providers/promotion_provider_french_cup.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int32_t kAlwaysOn = 1;
constexpr int32_t kOnWithTaggedTournaments = 2;

}  // namespace

CPromotionProviderFrenchCup::CPromotionProviderFrenchCup(const STndClientServicesContext& context)
    : TPromotionSingleItemProvider(context) {}

bool CPromotionProviderFrenchCup::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  m_hub = FindHub();
  if (const CTndVariant* tags = MemberPointer(CustomDefData(), "determineActiveStatusTags"))
    m_determineActiveStatusTags.DeepCopyFrom(*tags);
  auto* config = FindTable<ITndCommonDBAppConfigTable>(Store(), kAppConfigTableGuid);
  CTndVariant* section = nullptr;
  if (config == nullptr || !config->GetValuePtr("promotionFrenchCup", &section) || section == nullptr ||
      !IsMap(*section))
    return true;
  m_activeStatus = Int32Member(*section, "activeStatus");
  if (const CTndVariant* tags = MemberPointer(*section, "determineActiveStatusTags"))
    m_determineActiveStatusTags.DeepCopyFrom(*tags);
  return true;
}

bool CPromotionProviderFrenchCup::Start() {
  SetActive(true);
  return true;
}

bool CPromotionProviderFrenchCup::Stop() {
  m_needsEvaluation = true;
  m_activeDetermined = false;
  CPromotionProviderBase::Stop();
  return false;
}

int32_t CPromotionProviderFrenchCup::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (!IsActive() || id != VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED || !m_needsEvaluation.exchange(false)) return -1;
  if (m_activeStatus.load() != kOnWithTaggedTournaments || Id().empty()) return -1;
  m_activeDetermined = DetermineActive();
  if (m_activeDetermined.load()) PostStateChanged(true);
  return -1;
}

bool CPromotionProviderFrenchCup::DetermineActive() {
  if (!IsArray(m_determineActiveStatusTags)) return false;
  auto* tournaments = FindTable<ITndPokerDBTournamentsDataTable>(Store(), kTournamentsDataTableGuid);
  if (tournaments == nullptr) return false;
  CTndVariant filter(TndVariantMap{});
  filter.SetKey("tags", m_determineActiveStatusTags);
  return tournaments->CountTournaments(filter) > 0;
}

bool CPromotionProviderFrenchCup::GetItems(const SPromotionTableFilter* filter, bool,
                                           std::vector<IPromotionProviderItem*>& out) {
  if (!IsAvailable(filter)) return false;
  out.push_back(this);
  return true;
}

bool CPromotionProviderFrenchCup::IsAvailable(const SPromotionTableFilter*) {
  const int32_t status = m_activeStatus.load();
  if (status == kAlwaysOn) return true;
  return status == kOnWithTaggedTournaments && m_activeDetermined.load();
}

bool CPromotionProviderFrenchCup::IsMonetary() {
  if (m_hub == nullptr) return true;
  ITndPokerTokenData* session = Session();
  return m_hub->IsMonetary(session != nullptr ? session->GetJurisdiction() : TTndString<char>());
}

int32_t CPromotionProviderFrenchCup::GetPriority() {
  if (!IsActive() || m_priority.load() != kPromotionNoPriority || Id().empty()) return m_priority.load();
  ITndPokerTokenData* session = Session();
  CTndVariant priorities;
  if (session == nullptr || !session->GetTokenValue("promopriority", priorities)) return m_priority.load();
  const CTndVariant* value = MemberPointer(priorities, Id().c_str());
  if (value != nullptr) m_priority = IsNumberOrBool(*value) ? value->ToInt32() : 0;
  return m_priority.load();
}

}  // namespace tndpokerlib
