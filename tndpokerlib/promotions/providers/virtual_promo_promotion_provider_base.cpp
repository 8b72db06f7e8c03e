#include "tndpokerlib/promotions/providers/virtual_promo_promotion_provider_base.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace tndpokerlib {

using namespace TndRecord;

CVirtualPromoPromotionProviderBase::CVirtualPromoPromotionProviderBase(const STndClientServicesContext& context)
    : TPromotionSingleItemProvider(context) {
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(Store(), kPromoEligibilityTableGuid);
  m_hub = FindHub();
}

CVirtualPromoPromotionProviderBase::~CVirtualPromoPromotionProviderBase() { m_timer.Stop(); }

const char* CVirtualPromoPromotionProviderBase::KindInterfaceId() const { return kVirtualPromoItemInterfaceId; }

bool CVirtualPromoPromotionProviderBase::Init(const CTndVariant& entry) {
  if (m_eligibilityTable == nullptr || !CPromotionProviderBase::Init(entry)) return false;
  m_readMoreLinkId = TextMember(entry, "readMoreLinkId");
  m_langIdPromoTitleNonMonetary = TextMember(entry, "langIdPromoTitleNonMonetary");
  m_promoTitleNonMonetary = TextMember(entry, "promoTitleNonMonetary");
  m_langIdPromoSubTitleNonMonetary = TextMember(entry, "langIdPromoSubTitleNonMonetary");
  m_promoSubTitleNonMonetary = TextMember(entry, "promoSubTitleNonMonetary");
  return true;
}

bool CVirtualPromoPromotionProviderBase::Start() {
  const std::lock_guard lock(*m_mutex);
  if (IsActive() || m_eligibilityTable == nullptr) return false;
  const int64_t start = static_cast<int64_t>(m_eligibilityTable->GetStartTime(Id()));
  const int64_t end = static_cast<int64_t>(m_eligibilityTable->GetStopTime(Id()));
  if (start <= 0 || end <= 0 || start >= end || ServerNow() >= end) return false;
  m_monetary = m_hub == nullptr || m_hub->IsMonetary(TTndString<char>());
  if (!IsMarketAllowed()) {
    m_monetary = true;
    m_eligibilityEntry.reset();
    return false;
  }
  m_startTime = start;
  m_endTime = end;
  ScheduleTimer();
  SetActive(true);
  return true;
}

bool CVirtualPromoPromotionProviderBase::IsMarketAllowed() {
  const bool monetaryOnly = m_eligibilityTable->IsMonetaryMarketsOnly(Id());
  const bool nonMonetaryOnly = m_eligibilityTable->IsNonMonetaryMarketsOnly(Id());
  if ((m_monetary.load() && nonMonetaryOnly) || (!m_monetary.load() && monetaryOnly)) return false;
  ITndPokerTokenData* session = Session();
  if (session == nullptr) return true;
  const TTndString<char> jurisdiction = session->GetJurisdiction();
  if (!m_eligibilityTable->IsJurisdictionAllowed(Id(), jurisdiction) ||
      !m_eligibilityTable->IsCountryAllowed(Id(), session->GetCountry()))
    return false;
  m_eligibilityEntry = m_eligibilityTable->GetRules(Id());
  if (monetaryOnly || nonMonetaryOnly || m_eligibilityEntry == nullptr || jurisdiction.empty()) return true;
  const TndVariantVector& markets = ListMember(*m_eligibilityEntry, "nonMonetaryMarketsList");
  if (markets.empty()) return true;
  m_monetary = !ArrayHoldsText(Member(*m_eligibilityEntry, "nonMonetaryMarketsList"), jurisdiction);
  return true;
}

bool CVirtualPromoPromotionProviderBase::Stop() {
  const std::lock_guard lock(*m_mutex);
  m_timer.Stop();
  m_startTime = 0;
  m_endTime = 0;
  m_eligibilityEntry.reset();
  m_priorityCache = kPromotionNoPriority;
  m_monetary = true;
  CPromotionProviderBase::Stop();
  return false;
}

void CVirtualPromoPromotionProviderBase::ScheduleTimer() {
  const int64_t now = ServerNow();
  const int64_t boundary = now < m_startTime.load() ? m_startTime.load() : m_endTime.load();
  libvint::IJuggler* juggler = Context().juggler ? Context().juggler() : nullptr;
  m_timer.Arm(juggler, CTndGuardedDelayedCall::DelayUntilMs(boundary, now), [this] { OnTimer(); });
}

// On the juggler's render thread with m_mutex held.
void CVirtualPromoPromotionProviderBase::OnTimer() {
  const bool running = ServerNow() < m_endTime.load();
  if (running) {
    ScheduleTimer();
  } else {
    Stop();
  }
  SetLastReportedActive(running);
  PostStateChanged(running);
}

bool CVirtualPromoPromotionProviderBase::IsAvailable(const SPromotionTableFilter* filter) {
  if (!IsActive() || !IsEligible(filter, Id())) return false;
  const int64_t now = ServerNow();
  return m_startTime.load() <= now && now < m_endTime.load();
}

int32_t CVirtualPromoPromotionProviderBase::GetPriority() {
  if (!IsActive() || m_priorityCache.load() != kPromotionNoPriority) return m_priorityCache.load();
  const int32_t priority =
      m_eligibilityTable != nullptr ? m_eligibilityTable->GetRulePriority(Id()) : kPromotionNoPriority;
  m_priorityCache = priority;
  return priority;
}

ITndAppGlobalThemeService* CVirtualPromoPromotionProviderBase::ThemeService() {
  if (ITndAppGlobalThemeService* theme = m_theme.load()) return theme;
  auto* theme = dynamic_cast<ITndAppGlobalThemeService*>(FindService(kAppGlobalThemeServiceGuid));
  m_theme = theme;
  return theme;
}

bool CVirtualPromoPromotionProviderBase::GetIcon(TTndString<char>& out) {
  ITndAppGlobalThemeService* theme = ThemeService();
  CTndVariant* icons = nullptr;
  if (theme != nullptr && theme->GetThemeProperty("promoProviderIcons", &icons) && icons != nullptr) {
    const TTndString<char> key = TTndString<char>::Format("%sCPIcon", Id().c_str());
    if (const CTndVariant* icon = MemberPointer(*icons, key.c_str())) {
      out = Text(*icon);
      return true;
    }
  }
  return CPromotionProviderBase::GetIcon(out);
}

bool CVirtualPromoPromotionProviderBase::GetTitle(TTndString<char>& out) {
  const bool monetary = IsMonetary();
  const bool nonMonetaryId = !monetary && !m_langIdPromoTitleNonMonetary.empty();
  const bool nonMonetaryText = !monetary && !m_promoTitleNonMonetary.empty();
  return TitleOf(nonMonetaryId ? m_langIdPromoTitleNonMonetary : LangIdPromoTitle(),
                 nonMonetaryText ? m_promoTitleNonMonetary : PromoTitle(), out);
}

bool CVirtualPromoPromotionProviderBase::GetSubTitle(TTndString<char>& out) {
  const bool monetary = IsMonetary();
  const bool nonMonetaryId = !monetary && !m_langIdPromoSubTitleNonMonetary.empty();
  const bool nonMonetaryText = !monetary && !m_promoSubTitleNonMonetary.empty();
  return TitleOf(nonMonetaryId ? m_langIdPromoSubTitleNonMonetary : LangIdPromoSubTitle(),
                 nonMonetaryText ? m_promoSubTitleNonMonetary : PromoSubTitle(), out);
}

bool CVirtualPromoPromotionProviderBase::GetReadMoreLinkId(TTndString<char>& out) {
  const TTndString<char>& link = m_readMoreLinkId.empty() ? Id() : m_readMoreLinkId;
  if (link.empty()) return false;
  out = link;
  return true;
}

bool CVirtualPromoPromotionProviderBase::IsOptInAllowed() {
  if (!IsActive()) return false;
  if (m_eligibilityTable == nullptr) return true;
  if (m_hub != nullptr && m_hub->AreOptInsKnown()) return m_eligibilityTable->GetDynamicActivationValue(Id()) == 0;
  return true;
}

bool CVirtualPromoPromotionProviderBase::GetTimeWindow(int64_t& start, int64_t& end) {
  const int64_t from = m_startTime.load();
  const int64_t to = m_endTime.load();
  if (!IsActive() || from == 0 || to == 0) return false;
  start = from;
  end = to;
  return true;
}

bool CVirtualPromoPromotionProviderBase::GetEntryValue(const TTndString<char>& key, const CTndVariant*& out) {
  const std::lock_guard lock(*m_mutex);
  const CTndVariant* value = m_eligibilityEntry != nullptr ? MemberPointer(*m_eligibilityEntry, key.c_str()) : nullptr;
  if (value == nullptr) return false;
  out = value;
  return true;
}

}  // namespace tndpokerlib
