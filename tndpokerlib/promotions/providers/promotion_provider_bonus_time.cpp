#include "tndpokerlib/promotions/providers/promotion_provider_bonus_time.h"

#include <algorithm>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent_dispatcher.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int32_t kJackpotSitAndGoType = 3;

TTndString<char> LowerAscii(const TTndString<char>& text) {
  std::string lower = text.c_str();
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.c_str();
}

// The configured title id with its first "%s" replaced by the theme name:
// the id comes from configuration, so it is never used as a printf format.
TTndString<char> WithThemeName(const TTndString<char>& langId, const TTndString<char>& themeName) {
  std::string text = langId.c_str();
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, themeName.c_str());
  return text.c_str();
}

}  // namespace

CPromotionProviderBonusTime::~CPromotionProviderBonusTime() { CPromotionProviderBonusTime::Stop(); }

const char* CPromotionProviderBonusTime::KindInterfaceId() const { return kBonusTimeItemInterfaceId; }

bool CPromotionProviderBonusTime::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  m_hub = FindHub();
  if (m_hub == nullptr) return false;
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(Store(), kPromoEligibilityTableGuid);
  m_sngQueues = FindTable<ITndPokerDBSNGQueuesTable>(Store(), kSngQueuesTableGuid);
  return true;
}

bool CPromotionProviderBonusTime::Start() {
  if (IsActive()) return true;
  if (Id().empty()) return false;
  m_resumeEvents = Context().engineEvents ? Context().engineEvents() : nullptr;
  if (m_resumeEvents != nullptr) {
    m_resumeListener = libvint::CEventListener::Create(libvint::CBoss::kEventAppResume,
                                                       [this](libvint::IEvent* event) { OnAppResume(event); });
    m_resumeEvents->AddEventListener(m_resumeListener);
  }
  SetLastReportedActive(false);
  SetActive(true);
  return true;
}

bool CPromotionProviderBonusTime::Stop() {
  if (!IsActive()) return false;
  m_priority = kPromotionNoPriority;
  SetLastReportedActive(false);
  if (m_resumeEvents != nullptr && m_resumeListener) m_resumeEvents->RemoveEventListener(m_resumeListener);
  m_resumeListener.reset();
  m_resumeEvents = nullptr;
  {
    const std::lock_guard lock(m_mutex);
    m_pendingVerifications.clear();
    m_verifiedTokens.clear();
    m_data.reset();
  }
  SetActive(false);
  return true;
}

int32_t CPromotionProviderBonusTime::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  if (id == VRM_TNDPOKERLIB_BONUSTIME_BROKEN_GAME_UPDATE) {
    ApplyBrokenGame(data.ToInt32());
    return -1;
  }
  if (id != VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) return -1;
  const CTndVariant& body = Member(data, "data");
  const CTndVariant& tags = Member(body, "tags");
  const CTndVariant& payLoad = Member(body, "payLoad");
  if (!IsArray(tags) || Elements(tags).empty() || !IsMap(payLoad)) return -1;
  const TTndString<char>& tag = Text(Element(tags, 0));
  if (!Id().empty() && tag == Id()) {
    ApplyPromotionData(payLoad);
  } else if (tag == "verifytokenstatus") {
    HandleVerifyTokenStatusMessage(payLoad, Text(Element(tags, 1)));
  }
  return -1;
}

bool CPromotionProviderBonusTime::ApplyPromotionData(const CTndVariant& payLoad) {
  if ((!IsMap(payLoad) && !IsArray(payLoad)) || (IsMap(payLoad) ? payLoad.GetMap().empty() : Elements(payLoad).empty()))
    return false;
  auto data = std::make_shared<SBonusTimePromoData>();
  data->start = Member(payLoad, "start").ToUInt64();
  data->end = Member(payLoad, "end").ToUInt64();
  data->theme = LowerAscii(Text(Member(payLoad, "theme")));
  data->themeName = data->theme;
  const CTndVariant& eligible = Member(payLoad, "eligibleGames");
  if (IsMap(eligible) && IsArray(Member(eligible, "tridoras"))) {
    std::vector<int32_t>& ids = data->eligibleGames[kJackpotSitAndGoType];
    // An id that is no number is skipped; the rest of the push still counts.
    for (const TndVariantPtr& element : Elements(Member(eligible, "tridoras"))) {
      uint32_t gameId = 0;
      if (element != nullptr && TndReadUInt32(*element, gameId)) ids.push_back(static_cast<int32_t>(gameId));
    }
  }
  for (const TndVariantPtr& prize : ListMember(payLoad, "prizes"))
    if (prize != nullptr) data->prizes.push_back(prize->ToInt32());
  data->playedGames = Member(payLoad, "playedGames").ToInt32();
  data->totalGames = Member(payLoad, "totalGames").ToInt32();
  data->brokenGame = Member(payLoad, "brokenGame").ToInt32();
  {
    const std::lock_guard lock(m_mutex);
    m_data = std::move(data);
  }
  Post(VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED, CTndVariant());
  IsAvailable(nullptr);
  return true;
}

void CPromotionProviderBonusTime::ApplyBrokenGame(int32_t brokenGame) {
  {
    const std::lock_guard lock(m_mutex);
    if (m_data == nullptr || m_data->brokenGame == brokenGame) return;
    auto changed = std::make_shared<SBonusTimePromoData>(*m_data);
    changed->brokenGame = brokenGame;
    m_data = std::move(changed);
  }
  Post(VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED, CTndVariant());
}

bool CPromotionProviderBonusTime::HandleVerifyTokenStatusMessage(const CTndVariant& payLoad,
                                                                 const TTndString<char>& secondTag) {
  const CTndVariant* instanceValue = MemberPointer(payLoad, "instance");
  if (!IsMap(payLoad) || instanceValue == nullptr) return false;
  const TTndString<char> instance = Text(*instanceValue);
  CTndVariant result(TndVariantMap{});
  result.SetKey("instance", instance);
  {
    const std::lock_guard lock(m_mutex);
    m_pendingVerifications.erase(instance);
    const CTndVariant* token = MemberPointer(payLoad, "token");
    if (secondTag == "error" || token == nullptr) {
      result.SetKey("error", true);
    } else if (!instance.empty()) {
      m_verifiedTokens[instance] = Text(*token);
    }
  }
  Post(VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED, result);
  return true;
}

void CPromotionProviderBonusTime::OnAppResume(libvint::IEvent*) {
  std::map<TTndString<char>, SPendingVerification> pending;
  {
    const std::lock_guard lock(m_mutex);
    pending.swap(m_pendingVerifications);
  }
  for (const auto& [instance, request] : pending)
    RequestTokenVerification(instance, request.sngId, request.tournamentId);
}

std::shared_ptr<const SBonusTimePromoData> CPromotionProviderBonusTime::Data() {
  const std::lock_guard lock(m_mutex);
  return m_data;
}

bool CPromotionProviderBonusTime::IsAvailable(const SPromotionTableFilter* filter) {
  if (!IsActive() || !IsEligible(filter, Id())) return false;
  bool available = true;
  ITndPokerTokenData* session = Session();
  if (m_eligibilityTable != nullptr && session != nullptr) {
    available = m_eligibilityTable->IsJurisdictionAllowed(Id(), session->GetJurisdiction()) &&
                m_eligibilityTable->IsCountryAllowed(Id(), session->GetCountry());
  }
  const std::shared_ptr<const SBonusTimePromoData> data = Data();
  const int64_t now = ServerNow();
  available =
      available && data != nullptr && static_cast<int64_t>(data->start) <= now && now < static_cast<int64_t>(data->end);
  ReportRunning(available);
  return available;
}

int32_t CPromotionProviderBonusTime::GetPriority() {
  if (IsActive() && m_priority.load() == kPromotionNoPriority && !Id().empty()) {
    ITndPokerTokenData* session = Session();
    CTndVariant priorities;
    if (session != nullptr && session->GetTokenValue("promopriority", priorities)) {
      if (const CTndVariant* priority = MemberPointer(priorities, Id().c_str())) m_priority = priority->ToInt32();
    }
  }
  return m_priority.load();
}

int64_t CPromotionProviderBonusTime::GetEndTime() {
  const std::shared_ptr<const SBonusTimePromoData> data = Data();
  return data != nullptr ? static_cast<int64_t>(data->end) : 0;
}

bool CPromotionProviderBonusTime::GetTitle(TTndString<char>& out) {
  if (!LangIdPromoTitle().empty()) return TitleOf(WithThemeName(LangIdPromoTitle(), GetThemeName()), "", out);
  return TitleOf("", PromoTitle(), out);
}

SPromotionProgress CPromotionProviderBonusTime::GetProgress() {
  const std::shared_ptr<const SBonusTimePromoData> data = Data();
  if (data == nullptr || data->totalGames <= 0) return SPromotionProgress{};
  return SPromotionProgress{data->playedGames, data->totalGames};
}

TTndString<char> CPromotionProviderBonusTime::GetTheme() {
  const std::shared_ptr<const SBonusTimePromoData> data = Data();
  if (data == nullptr) return TTndString<char>();
  return data->theme.empty() ? GetDefaultTheme() : data->theme;
}

TTndString<char> CPromotionProviderBonusTime::GetThemeName() {
  const std::shared_ptr<const SBonusTimePromoData> data = Data();
  if (data == nullptr) return TTndString<char>();
  return data->themeName.empty() ? GetDefaultTheme() : data->themeName;
}

bool CPromotionProviderBonusTime::GetPromoData(SBonusTimePromoData& out) {
  const std::shared_ptr<const SBonusTimePromoData> data = Data();
  if (data == nullptr) return false;
  out = *data;
  return true;
}

bool CPromotionProviderBonusTime::HasVerifiedToken(const TTndString<char>& instance) {
  const std::lock_guard lock(m_mutex);
  return IsOptInAllowed() && IsAvailable(nullptr) && m_verifiedTokens.count(instance) != 0;
}

bool CPromotionProviderBonusTime::TakeVerifiedToken(const TTndString<char>& instance, TTndString<char>& token) {
  const std::lock_guard lock(m_mutex);
  if (!IsOptInAllowed() || !IsAvailable(nullptr)) return false;
  auto found = m_verifiedTokens.find(instance);
  if (found == m_verifiedTokens.end()) return false;
  token = found->second;
  m_verifiedTokens.erase(found);
  return true;
}

int32_t CPromotionProviderBonusTime::FindEligibleQueueId(int32_t tableType) {
  if (tableType != 2 && tableType != kJackpotSitAndGoType) return 0;
  const std::shared_ptr<const SBonusTimePromoData> data = Data();
  if (data == nullptr || m_sngQueues == nullptr) return 0;
  auto games = data->eligibleGames.find(tableType);
  if (games == data->eligibleGames.end()) return 0;
  for (int32_t gameId : games->second)
    if (m_sngQueues->GetQueue(static_cast<uint32_t>(gameId)) != nullptr) return gameId;
  return 0;
}

bool CPromotionProviderBonusTime::IsEligibleGame(int32_t gameId) {
  const std::shared_ptr<const SBonusTimePromoData> data = Data();
  if (data == nullptr) return false;
  auto games = data->eligibleGames.find(kJackpotSitAndGoType);
  return games != data->eligibleGames.end() &&
         std::find(games->second.begin(), games->second.end(), gameId) != games->second.end();
}

bool CPromotionProviderBonusTime::RequestTokenVerification(const TTndString<char>& instance, int32_t sngId,
                                                           uint64_t tournamentId) {
  if (!IsAvailable(nullptr) || !IsOptInAllowed() || !Context().sendVerifyTokenStatus || instance.empty()) return false;
  if (!IsEligibleGame(sngId)) return false;
  {
    const std::lock_guard lock(m_mutex);
    m_pendingVerifications[instance] = SPendingVerification{sngId, tournamentId};
  }
  return Context().sendVerifyTokenStatus(Id(), instance, static_cast<uint32_t>(sngId), tournamentId);
}

void CPromotionProviderBonusTime::Post(uint32_t id, const CTndVariant& data) const {
  if (Context().poster != nullptr) Context().poster->PostToAllWindows(id, data);
}

}  // namespace tndpokerlib
