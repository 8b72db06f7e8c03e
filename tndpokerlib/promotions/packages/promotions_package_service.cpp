#include "tndpokerlib/promotions/packages/promotions_package_service.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <limits>
#include <string>

#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr const char* kSectionKey = "promoPackageService";
constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr int kMonday = 1;

// Packages and items of the whole process draw their ids from one counter.
std::atomic<int64_t> g_lastPackageId{0};

uint64_t Fnv1a64(const std::string& text) {
  uint64_t hash = kFnvOffsetBasis;
  for (unsigned char byte : text) {
    hash ^= byte;
    hash *= kFnvPrime;
  }
  return hash;
}

// The key of the overriding element when it has it, else of the base one.
const CTndVariant* Pick(const CTndVariant& base, const CTndVariant* over, const char* key) {
  if (over != nullptr)
    if (const CTndVariant* value = MemberPointer(Resolved(*over), key)) return value;
  return MemberPointer(base, key);
}

uint64_t SecondsOf(const CTndVariant* value) { return value != nullptr ? Resolved(*value).ToUInt64() : 0; }
bool FlagOf(const CTndVariant* value) { return value != nullptr && Resolved(*value).ToBool(); }
std::vector<TTndString<char>> TextsOf(const CTndVariant* value) {
  return value != nullptr ? Texts(Resolved(*value)) : std::vector<TTndString<char>>();
}

SPromotionPackageAudience ReadAudience(const CTndVariant& base, const CTndVariant* over, bool withFlags) {
  SPromotionPackageAudience audience;
  if (withFlags) {
    audience.monetaryOnly = FlagOf(Pick(base, over, "monetaryOnly"));
    audience.nonMonetaryOnly = FlagOf(Pick(base, over, "nonMonetaryOnly"));
    // Both at once mean everybody.
    if (audience.monetaryOnly && audience.nonMonetaryOnly) audience.monetaryOnly = audience.nonMonetaryOnly = false;
  }
  audience.jurisdictions = TextsOf(Pick(base, over, "jurisdictions"));
  if (audience.jurisdictions.empty()) audience.excludeJurisdictions = TextsOf(Pick(base, over, "excludeJurisdictions"));
  audience.countries = TextsOf(Pick(base, over, "countries"));
  if (audience.countries.empty()) audience.excludeCountries = TextsOf(Pick(base, over, "excludeCountries"));
  return audience;
}

bool Holds(const std::vector<TTndString<char>>& list, const TTndString<char>& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

bool ListsPass(const std::vector<TTndString<char>>& included, const std::vector<TTndString<char>>& excluded,
               const TTndString<char>& value) {
  return included.empty() ? !Holds(excluded, value) : Holds(included, value);
}

int WeekdayOf(int64_t seconds) {
  const std::time_t moment = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&moment, &utc);
  return utc.tm_wday;
}

bool BlocksBonuses(int32_t state) { return state == 2 || state == 3; }

}  // namespace

CPromotionsPackageService::CPromotionsPackageService(const STndClientServicesContext& context) : m_context(context) {}

CPromotionsPackageService::~CPromotionsPackageService() { Shutdown(); }

int64_t CPromotionsPackageService::Now() const {
  return m_context.serverTimeSeconds ? m_context.serverTimeSeconds() : static_cast<int64_t>(std::time(nullptr));
}

ITndPokerAppDB* CPromotionsPackageService::Store() const { return m_context.store ? m_context.store() : nullptr; }

void CPromotionsPackageService::Post(uint32_t id) {
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(id, CTndVariant());
}

bool CPromotionsPackageService::Init(const CTndVariant& configuration) {
  const std::lock_guard lock(*m_lock);
  if (m_initialised || m_started) return true;
  if (m_context.findService)
    m_hub = dynamic_cast<IPromotionsHelperService*>(m_context.findService(kPromotionsHelperServiceGuid));
  ITndPokerAppDB* store = Store();
  if (store != nullptr) m_tokenData = FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid);
  CTndVariant overriding;
  if (auto* config = store != nullptr ? FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid) : nullptr) {
    CTndVariant* value = nullptr;
    if (config->GetValuePtr(kSectionKey, &value) && value != nullptr) overriding.DeepCopyFrom(Resolved(*value));
  }
  const CTndVariant* section = MemberPointer(configuration, kSectionKey);
  if (section == nullptr || MemberPointer(Resolved(*section), "packages") == nullptr) return true;
  m_section.DeepCopyFrom(Resolved(*section));
  const int64_t now = Now();
  const TndVariantVector& overrides = ListMember(overriding, "packages");
  const TndVariantVector& bases = ListMember(m_section, "packages");
  for (size_t i = 0; i < bases.size(); ++i) {
    if (bases[i] == nullptr || !IsMap(Resolved(*bases[i]))) continue;
    ReadPackage(Resolved(*bases[i]), i < overrides.size() ? overrides[i].get() : nullptr, now);
  }
  if (m_packages.empty()) return true;
  std::stable_sort(m_packages.begin(), m_packages.end(),
                   [](const SPromotionPackage& a, const SPromotionPackage& b) { return a.startTime < b.startTime; });
  m_initialised = true;
  return true;
}

bool CPromotionsPackageService::ReadPackage(const CTndVariant& base, const CTndVariant* over, int64_t now) {
  SPromotionPackage package;
  package.startTime = SecondsOf(Pick(base, over, "start"));
  package.endTime = SecondsOf(Pick(base, over, "end"));
  if (package.startTime == 0 || package.endTime == 0 || package.endTime <= package.startTime) return false;
  if (now >= 0 && package.endTime <= static_cast<uint64_t>(now)) return false;
  for (const SPromotionPackage& kept : m_packages)
    if (package.startTime <= kept.endTime && kept.startTime <= package.endTime) return false;
  package.audience = ReadAudience(base, over, true);
  const bool packageHasFlag = package.audience.monetaryOnly || package.audience.nonMonetaryOnly;
  package.config = &base;
  const TndVariantVector& items = ListMember(base, "items");
  const TndVariantVector& overItems = over != nullptr ? ListMember(Resolved(*over), "items") : TndVariantVector();
  std::vector<SPromotionPackageItem> kept;
  for (size_t j = 0; j < items.size(); ++j) {
    if (items[j] == nullptr || !IsMap(Resolved(*items[j]))) continue;
    const CTndVariant& itemBase = Resolved(*items[j]);
    const CTndVariant* itemOver = j < overItems.size() ? overItems[j].get() : nullptr;
    SPromotionPackageItem item;
    item.startTime = std::max(SecondsOf(Pick(itemBase, itemOver, "start")), package.startTime);
    item.endTime = SecondsOf(Pick(itemBase, itemOver, "end"));
    if (item.endTime == 0 || item.endTime > package.endTime) item.endTime = package.endTime;
    if (item.startTime >= item.endTime) continue;
    item.audience = ReadAudience(itemBase, itemOver, !packageHasFlag);
    item.config = &itemBase;
    kept.push_back(std::move(item));
  }
  if (kept.empty()) return false;
  // Ids only for what is kept, the package's before its items'.
  package.id = ++g_lastPackageId;
  for (SPromotionPackageItem& item : kept) item.id = ++g_lastPackageId;
  package.items = std::move(kept);
  m_packages.push_back(std::move(package));
  return true;
}

bool CPromotionsPackageService::Applies(const SPromotionPackageAudience& audience, bool monetary,
                                        const TTndString<char>& jurisdiction, const TTndString<char>& country) const {
  if (monetary ? audience.nonMonetaryOnly : audience.monetaryOnly) return false;
  return ListsPass(audience.jurisdictions, audience.excludeJurisdictions, jurisdiction) &&
         ListsPass(audience.countries, audience.excludeCountries, country);
}

void CPromotionsPackageService::ComputeApplicablePackages(std::vector<SPromotionPackage>& out) {
  out.clear();
  if (m_optInsKnown && m_hub != nullptr && BlocksBonuses(m_hub->GetOptInState(TTndString<char>()))) return;
  const bool monetary = m_hub == nullptr || m_hub->IsMonetary(TTndString<char>());
  const TTndString<char> jurisdiction = m_tokenData != nullptr ? m_tokenData->GetJurisdiction() : TTndString<char>();
  const TTndString<char> country = m_tokenData != nullptr ? m_tokenData->GetCountry() : TTndString<char>();
  for (const SPromotionPackage& package : m_packages) {
    if (!Applies(package.audience, monetary, jurisdiction, country)) continue;
    SPromotionPackage copy = package;
    copy.items.clear();
    std::string text = std::to_string(package.id);
    for (const SPromotionPackageItem& item : package.items) {
      if (!Applies(item.audience, monetary, jurisdiction, country)) continue;
      const TTndString<char> promotion = item.config != nullptr ? TextMember(*item.config, "promotionId") : "";
      if (m_optInsKnown && m_hub != nullptr && !promotion.empty() && BlocksBonuses(m_hub->GetOptInState(promotion)))
        continue;
      copy.items.push_back(item);
      text += "," + std::to_string(item.id);
    }
    if (copy.items.empty()) continue;
    copy.signature = Fnv1a64(text);
    out.push_back(std::move(copy));
  }
}

bool CPromotionsPackageService::Start() {
  const std::lock_guard lock(*m_lock);
  if (m_started) return false;
  m_optInsKnown = m_hub != nullptr && m_hub->AreOptInsKnown();
  ComputeApplicablePackages(m_current);
  m_hasCurrent = !m_current.empty();
  if (IsWeeklyNoticeDue()) Post(VRM_TNDPOKERLIB_PROMO_PACKAGE_WEEKLY_NOTICE);
  Post(VRM_TNDPOKERLIB_PROMO_PACKAGES_STARTED);
  if (m_hasCurrent)
    ScheduleCurrentPackage();
  else if (!m_optInsKnown)
    return true;
  m_started = true;
  return true;
}

bool CPromotionsPackageService::ScheduleCurrentPackage() {
  const std::lock_guard lock(*m_lock);
  if (!m_hasCurrent) return false;
  const int64_t now = Now();
  libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
  const SPromotionPackage& current = m_current[0];
  const int64_t start =
      static_cast<int64_t>(std::min<uint64_t>(current.startTime, std::numeric_limits<int64_t>::max()));
  const int64_t end = static_cast<int64_t>(std::min<uint64_t>(current.endTime, std::numeric_limits<int64_t>::max()));
  // Waits only while the start lies ahead: at the start itself the package runs.
  if (start > now) {
    m_startTimer.Arm(juggler, CTndGuardedDelayedCall::DelayUntilMs(start, now), [this] { OnStartTimer(); });
    return false;
  }
  m_endTimer.Arm(juggler, CTndGuardedDelayedCall::DelayUntilMs(end, now), [this] { OnEndTimer(); });
  Post(VRM_TNDPOKERLIB_PROMO_PACKAGE_ACTION_AVAILABLE);
  return true;
}

void CPromotionsPackageService::OnStartTimer() {
  // A start beyond the clamped delay arms the timer again rather than ending the wait.
  if (!ScheduleCurrentPackage() && !m_startTimer.IsArmed() && !m_optInsKnown) Stop();
}

void CPromotionsPackageService::OnEndTimer() {
  if (!m_hasCurrent) return;
  const int64_t now = Now();
  const uint64_t end = m_current[0].endTime;
  if (now >= 0 && end > static_cast<uint64_t>(now)) {
    m_endTimer.Arm(m_context.juggler ? m_context.juggler() : nullptr,
                   CTndGuardedDelayedCall::DelayUntilMs(
                       static_cast<int64_t>(std::min<uint64_t>(end, std::numeric_limits<int64_t>::max())), now),
                   [this] { OnEndTimer(); });
    return;
  }
  RemoveCurrentPackage(true);
}

void CPromotionsPackageService::RemoveCurrentPackage(bool scheduleNext) {
  {
    const std::lock_guard lock(*m_lock);
    m_endTimer.Stop();
    if (!m_current.empty()) m_current.erase(m_current.begin());
    Post(VRM_TNDPOKERLIB_PROMO_PACKAGE_CHANGED);
    m_hasCurrent = !m_current.empty();
  }
  if (!scheduleNext) return;
  const std::lock_guard lock(*m_lock);
  if (!ScheduleCurrentPackage() && !m_startTimer.IsArmed() && !m_optInsKnown) Stop();
}

int32_t CPromotionsPackageService::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (id != VRM_TNDPOKERLIB_PROMOTIONS_UPDATED) return -1;
  const std::lock_guard lock(*m_lock);
  if (!m_initialised || !m_optInsKnown) return -1;
  std::vector<SPromotionPackage> fresh;
  ComputeApplicablePackages(fresh);
  if (IsPackageActive()) {
    if (fresh.empty()) {
      RemoveCurrentPackage(false);
      m_current.clear();
      m_hasCurrent = false;
    } else if (fresh[0].signature == m_current[0].signature) {
      return -1;
    } else if (fresh[0].id == m_current[0].id) {
      m_current = std::move(fresh);
      Post(VRM_TNDPOKERLIB_PROMO_PACKAGE_ITEMS_CHANGED);
    } else {
      RemoveCurrentPackage(false);
      m_current = std::move(fresh);
      m_hasCurrent = true;
      ScheduleCurrentPackage();
    }
    return -1;
  }
  m_startTimer.Stop();
  m_current = std::move(fresh);
  m_hasCurrent = !m_current.empty();
  if (m_hasCurrent) ScheduleCurrentPackage();
  return -1;
}

bool CPromotionsPackageService::IsWeeklyNoticeDue() {
  const std::lock_guard lock(*m_lock);
  const int64_t now = Now();
  if (!m_hasCurrent || now < 0 || static_cast<uint64_t>(now) < m_current[0].startTime) return false;
  if (WeekdayOf(now) != kMonday || m_tokenData == nullptr) return false;
  const CTndVariant* lastLogin = nullptr;
  if (!m_tokenData->GetValuePtr("lastlogin", &lastLogin) || lastLogin == nullptr) return false;
  const uint64_t seconds = Resolved(*lastLogin).ToUInt64();
  const int64_t moment =
      seconds == 0 ? now : static_cast<int64_t>(std::min<uint64_t>(seconds, std::numeric_limits<int64_t>::max()));
  return WeekdayOf(moment) != kMonday;
}

bool CPromotionsPackageService::IsPackageActive() {
  const std::lock_guard lock(*m_lock);
  return m_hasCurrent && m_endTimer.IsArmed();
}

bool CPromotionsPackageService::GetPackageTimes(uint64_t& start, uint64_t& end) {
  const std::lock_guard lock(*m_lock);
  if (!IsPackageActive()) return false;
  start = m_current[0].startTime;
  end = m_current[0].endTime;
  return true;
}

bool CPromotionsPackageService::GetItemsTimeSpan(uint64_t& start, uint64_t& end) {
  const std::lock_guard lock(*m_lock);
  if (!IsPackageActive()) return false;
  SPromotionPackage& current = m_current[0];
  if (current.itemsStart == 0 || current.itemsEnd == 0) {
    current.itemsStart = std::numeric_limits<uint64_t>::max();
    for (const SPromotionPackageItem& item : current.items) {
      current.itemsStart = std::min(current.itemsStart, item.startTime);
      current.itemsEnd = std::max(current.itemsEnd, item.endTime);
    }
  }
  start = current.itemsStart;
  end = current.itemsEnd;
  return true;
}

bool CPromotionsPackageService::GetPackageValue(const TTndString<char>& key, const CTndVariant*& out) {
  const std::lock_guard lock(*m_lock);
  if (!IsPackageActive() || m_current[0].config == nullptr) return false;
  const CTndVariant* value = MemberPointer(*m_current[0].config, key.c_str());
  if (value == nullptr) return false;
  out = value;
  return true;
}

uint32_t CPromotionsPackageService::GetItemCount() {
  const std::lock_guard lock(*m_lock);
  return IsPackageActive() ? static_cast<uint32_t>(m_current[0].items.size()) : 0;
}

bool CPromotionsPackageService::GetItemTimes(int32_t index, uint64_t& start, uint64_t& end) {
  const std::lock_guard lock(*m_lock);
  if (index < 0 || static_cast<uint32_t>(index) >= GetItemCount()) return false;
  start = m_current[0].items[index].startTime;
  end = m_current[0].items[index].endTime;
  return true;
}

bool CPromotionsPackageService::GetItemValue(int32_t index, const TTndString<char>& key, const CTndVariant*& out) {
  const std::lock_guard lock(*m_lock);
  if (index < 0 || static_cast<uint32_t>(index) >= GetItemCount()) return false;
  const CTndVariant* config = m_current[0].items[index].config;
  const CTndVariant* value = config != nullptr ? MemberPointer(*config, key.c_str()) : nullptr;
  if (value == nullptr) return false;
  out = value;
  return true;
}

bool CPromotionsPackageService::Stop() {
  const std::lock_guard lock(*m_lock);
  if (!m_started) return false;
  m_startTimer.Stop();
  m_endTimer.Stop();
  m_started = false;
  m_hasCurrent = false;
  m_optInsKnown = false;
  m_current.clear();
  return true;
}

void CPromotionsPackageService::Shutdown() {
  Stop();
  const std::lock_guard lock(*m_lock);
  // A Start that found nothing to wait for left timers unarmed and the service unstarted.
  m_startTimer.Stop();
  m_endTimer.Stop();
  m_current.clear();
  m_hasCurrent = false;
  m_initialised = false;
  m_packages.clear();
  m_section = CTndVariant();
}

}  // namespace tndpokerlib
