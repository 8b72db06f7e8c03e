#include "tndpokerlib/promotions/providers/promotion_provider_base.h"

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_promotion_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {

using namespace TndRecord;

CPromotionProviderBase::CPromotionProviderBase(const STndClientServicesContext& context) : m_context(context) {}

CPromotionProviderBase::~CPromotionProviderBase() {
  CPromotionProviderBase::Stop();
  m_statusMessageId = 0;
  m_icon.clear();
  m_id.clear();
}

bool CPromotionProviderBase::Init(const CTndVariant& entry) {
  if (!m_id.empty()) return false;
  const CTndVariant* id = MemberPointer(entry, "id");
  const CTndVariant* icon = MemberPointer(entry, "icon");
  if (!IsMap(entry) || id == nullptr || icon == nullptr) return false;
  m_id = Text(*id);
  m_icon = Text(*icon);
  const TndVariantVector& statusMessages = ListMember(entry, "statusMessages");
  if (!statusMessages.empty() && statusMessages.front() != nullptr) {
    uint32_t messageId = 0;
    // The integer rule first, so that "108711" counts as the number.
    if (TndReadMessageId(CTndVariant(statusMessages.front()->ToInt32()), messageId)) {
      m_statusMessageId = messageId;
    } else {
      libvint::TndEngineLog(
          TTndString<char>::Format("[CPromotionProviderBase::Init] %s: status message skipped", m_id.c_str()));
    }
  }
  m_langIdPromoTitle = TextMember(entry, "langIdPromoTitle");
  m_promoTitle = TextMember(entry, "promoTitle");
  m_langIdPromoSubTitle = TextMember(entry, "langIdPromoSubTitle");
  m_promoSubTitle = TextMember(entry, "promoSubTitle");
  const CTndVariant& customDefData = Member(entry, "customDefData");
  // A deep copy: the configuration may be refreshed while views read this one.
  if (IsMap(customDefData)) m_customDefData.DeepCopyFrom(customDefData);
  return true;
}

void CPromotionProviderBase::Shutdown() {
  Stop();
  m_statusMessageId = 0;
  m_icon.clear();
  m_id.clear();
}

bool CPromotionProviderBase::Stop() {
  if (!m_active.load()) return false;
  m_lastReportedActive = false;
  m_active = false;
  return false;
}

bool CPromotionProviderBase::GetId(TTndString<char>& out) {
  if (m_id.empty()) return false;
  out = m_id;
  return true;
}

bool CPromotionProviderBase::GetIcon(TTndString<char>& out) {
  if (m_icon.empty()) return false;
  out = m_icon;
  return true;
}

bool CPromotionProviderBase::ReportRunning(bool running) {
  if (m_lastReportedActive.exchange(running) == running) return false;
  PostStateChanged(running);
  return true;
}

bool CPromotionProviderBase::CheckStatus(libvint::IDisplayObject* sender, uint32_t id,
                                         ITndPokerDBPromotionTable* table) {
  if (sender != nullptr || id == 0 || id != m_statusMessageId.load() || table == nullptr || m_id.empty()) return false;
  ReportRunning(table->IsRunning());
  return true;
}

void CPromotionProviderBase::PostStateChanged(bool active) {
  if (m_context.poster == nullptr) return;
  CTndVariant state(TndVariantMap{});
  state.SetKey("id", m_id);
  state.SetKey("active", active);
  m_context.poster->PostToAllWindows(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, state);
}

bool CPromotionProviderBase::TitleOf(const TTndString<char>& langId, const TTndString<char>& plain,
                                     TTndString<char>& out) const {
  if (!langId.empty()) {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    libvint::CLangLocalizer* texts = boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
    out = texts != nullptr ? texts->GetText(langId, true) : langId;
    return true;
  }
  if (plain.empty()) return false;
  out = plain;
  return true;
}

ITndPokerAppDB* CPromotionProviderBase::Store() const { return m_context.store ? m_context.store() : nullptr; }

ITndPokerTokenData* CPromotionProviderBase::Session() const {
  return FindTable<ITndPokerTokenData>(Store(), kPokerTokenDataTableGuid);
}

IPromotionsHelperService* CPromotionProviderBase::FindHub() const {
  return dynamic_cast<IPromotionsHelperService*>(FindService(kPromotionsHelperServiceGuid));
}

ITndPokerLibService* CPromotionProviderBase::FindService(const char* guid) const {
  return m_context.findService ? m_context.findService(guid) : nullptr;
}

int64_t CPromotionProviderBase::ServerNow() const {
  return m_context.serverTimeSeconds ? m_context.serverTimeSeconds() : 0;
}

}  // namespace tndpokerlib
