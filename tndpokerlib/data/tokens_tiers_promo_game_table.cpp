#include "tndpokerlib/data/tokens_tiers_promo_game_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/record_members.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;

namespace {

int32_t TableTypeOfKey(const TTndString<char>& key) {
  if (key == "cashgames") return 0;
  if (key == "sngs") return 2;
  if (key == "tridoras") return 3;
  return -1;
}

std::vector<int32_t> Numbers(const CTndVariant& array) {
  std::vector<int32_t> numbers;
  for (const TndVariantPtr& element : Elements(array)) numbers.push_back(element ? element->ToInt32() : 0);
  return numbers;
}

struct SProgressKeyName {
  const char* name;
  SPromoGameProgressKey key;
};

constexpr SProgressKeyName kProgressKeys[] = {
    {"flops", {0, 0}}, {"lumora20", {0, 2}}, {"sngs", {2, 0}}, {"tridoras", {3, 0}}};

// A [first, second] pair; false for anything shorter, which is not read as a pair.
bool ReadPair(const CTndVariant& value, SPromotionProgress& out) {
  if (!IsArray(value) || value.Count() < 2) return false;
  out = SPromotionProgress{Element(value, 0).ToInt32(), Element(value, 1).ToInt32()};
  return true;
}

SPromotionProgress At(const std::vector<SPromotionProgress>& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return SPromotionProgress{0, 0};
  return list[static_cast<size_t>(index)];
}

}  // namespace

bool CTndTokensTiersPromoGameTable::IsRunning() {
  if (CTndPokerDBPromotionBaseTable::IsRunning()) return true;
  if (!IsInDisplayOnlyWindow()) return false;
  if (TndGetServerTime() <= m_endingTime) return true;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return AnyTokens();
}

bool CTndTokensTiersPromoGameTable::HasTier(int32_t index) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return index >= 0 && static_cast<size_t>(index) < m_tiers.size() && !m_tiers[static_cast<size_t>(index)].empty();
}

uint32_t CTndTokensTiersPromoGameTable::GetTierCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<uint32_t>(m_tiers.size());
}

int32_t CTndTokensTiersPromoGameTable::FindTier(int32_t gameId, int32_t tableType) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto holds = [gameId](const TTier& tier, int32_t type) {
    auto list = tier.find(type);
    return list != tier.end() && std::find(list->second.begin(), list->second.end(), gameId) != list->second.end();
  };
  for (size_t index = 0; index < m_tiers.size(); ++index) {
    const TTier& tier = m_tiers[index];
    if (tableType == -1) {
      for (const auto& [type, games] : tier)
        if (holds(tier, type)) return static_cast<int32_t>(index);
    } else if (holds(tier, tableType) || holds(tier, -1)) {
      return static_cast<int32_t>(index);
    }
  }
  return -1;
}

int32_t CTndTokensTiersPromoGameTable::GetTokensAvailable(int32_t tier) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (tier < 0 || static_cast<size_t>(tier) >= m_tokensAvailable.size()) return 0;
  return m_tokensAvailable[static_cast<size_t>(tier)];
}

SPromotionProgress CTndTokensTiersPromoGameTable::GetProgressState(const SPromoGameProgressKey& key, int32_t index) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_progressByTableType.find(key);
  if (found == m_progressByTableType.end()) return SPromotionProgress{0, 0};
  return At(found->second, index);
}

SPromotionProgress CTndTokensTiersPromoGameTable::GetProgressStateFor(int32_t tableType, int32_t subType,
                                                                      int32_t index) {
  return GetProgressState(SPromoGameProgressKey{tableType, subType}, index);
}

SPromotionProgress CTndTokensTiersPromoGameTable::GetPaidProgress(int32_t index) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return At(m_paidProgress, index);
}

CTndVariant CTndTokensTiersPromoGameTable::GetCustomData() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_customData;
}

int CTndTokensTiersPromoGameTable::Reset() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  ResetBase();
  m_tiers.clear();
  m_tokensAvailable.clear();
  m_paidProgress.clear();
  m_progressByTableType.clear();
  m_startingTime = 0;
  m_endingTime = 0;
  m_customData.Clear();
  return 0;
}

bool CTndTokensTiersPromoGameTable::ApplyPromoGameMessage(const CTndVariant& value, const char* tag) {
  if (!IsMap(value) || tag == nullptr) return false;
  if (std::strcmp(tag, "promoInfo") == 0) return ApplyPromoInfo(value);
  if (std::strcmp(tag, "campaignUpdate") == 0) return ApplyCampaignUpdate(value);
  if (std::strcmp(tag, "promogameupdate") == 0) return ApplyTokensUpdate(value);
  return false;
}

bool CTndTokensTiersPromoGameTable::UpdateTokensAvailable(const CTndVariant& data) {
  const CTndVariant& tokens = Member(data, "tokensAvailable");
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!IsArray(tokens) || tokens.Count() != m_tokensAvailable.size()) return false;
  StoreTokens(tokens.GetVector());
  return true;
}

bool CTndTokensTiersPromoGameTable::IsComplete() {
  LoadEligibility();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (GetStartTime() == 0 || CTndPokerDBPromotionBaseTable::GetEndTime() == 0 || m_tiers.empty() ||
      m_tokensAvailable.empty())
    return false;
  const bool displayOnly = IsInDisplayOnlyWindow();
  const bool hasCustom = HasCustomData();
  if (m_progressByTableType.empty() && !hasCustom && !displayOnly) return false;
  if (!m_paidProgress.empty()) return true;
  return hasCustom || displayOnly;
}

bool CTndTokensTiersPromoGameTable::IsInDisplayOnlyWindow() {
  const int64_t start = static_cast<int64_t>(GetStartTime());
  const int64_t end = static_cast<int64_t>(CTndPokerDBPromotionBaseTable::GetEndTime());
  if (start == 0 || end == 0) return false;
  const int64_t now = TndGetServerTime();
  return (start <= now && now < m_startingTime) || (m_endingTime < now && now <= end);
}

bool CTndTokensTiersPromoGameTable::ApplyPromoInfo(const CTndVariant& value) {
  const CTndVariant& tiers = Member(value, "tiers");
  if (!IsArray(tiers)) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_tiers.assign(tiers.Count(), TTier());
  for (size_t index = 0; index < tiers.Count(); ++index) {
    const CTndVariant& element = Element(tiers, index);
    if (IsArray(element)) {
      m_tiers[index][-1] = Numbers(element);
    } else if (IsMap(element)) {
      for (const auto& [key, games] : element.GetMap())
        m_tiers[index][TableTypeOfKey(key)] = Numbers(games ? *games : TndEmptyVariant());
    }
  }
  if (value.HasKey("visibleStartingTime")) SetStartTime(Member(value, "visibleStartingTime").ToUInt64());
  if (value.HasKey("visibleEndingTime")) SetEndTime(Member(value, "visibleEndingTime").ToUInt64());
  if (m_startingTime == 0 && value.HasKey("startingTime")) {
    m_startingTime = static_cast<int64_t>(Member(value, "startingTime").ToUInt64());
    if (GetStartTime() == 0) SetStartTime(static_cast<uint64_t>(m_startingTime.load()));
  }
  if (m_endingTime == 0 && value.HasKey("endingTime")) {
    m_endingTime = static_cast<int64_t>(Member(value, "endingTime").ToUInt64());
    if (CTndPokerDBPromotionBaseTable::GetEndTime() == 0) SetEndTime(static_cast<uint64_t>(m_endingTime.load()));
  }
  return IsComplete();
}

bool CTndTokensTiersPromoGameTable::ApplyCampaignUpdate(const CTndVariant& value) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!value.HasKey("progressStates")) {
    if (!value.HasKey("customData")) return false;
    m_customData = Member(value, "customData");
    return IsComplete();
  }
  const CTndVariant& states = Member(value, "progressStates");
  if (!IsArray(states)) return false;
  const size_t count = states.Count();
  if (!m_tiers.empty() && count != m_tiers.size()) return false;
  m_paidProgress.resize(count, SPromotionProgress{0, 0});
  for (const SProgressKeyName& progressKey : kProgressKeys)
    m_progressByTableType[progressKey.key].resize(count, SPromotionProgress{0, 0});
  for (size_t index = 0; index < count; ++index) {
    const CTndVariant& state = Element(states, index);
    if (!IsMap(state)) continue;
    ReadPair(Member(state, "paid"), m_paidProgress[index]);
    for (const SProgressKeyName& progressKey : kProgressKeys)
      ReadPair(Member(state, progressKey.name), m_progressByTableType[progressKey.key][index]);
  }
  if (value.HasKey("customData")) m_customData = Member(value, "customData");
  return IsComplete();
}

bool CTndTokensTiersPromoGameTable::ApplyTokensUpdate(const CTndVariant& value) {
  const CTndVariant& tokens = Member(value, "tokensAvailable");
  if (!IsArray(tokens) || tokens.Count() == 0) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_tiers.empty() && tokens.Count() != m_tiers.size()) return false;
  // A tier count changed since the first report resizes the list rather than writing past it.
  m_tokensAvailable.resize(tokens.Count(), 0);
  StoreTokens(tokens.GetVector());
  return IsComplete();
}

void CTndTokensTiersPromoGameTable::StoreTokens(const TndVariantVector& tokens) {
  int64_t sum = 0;
  for (size_t index = 0; index < tokens.size() && index < m_tokensAvailable.size(); ++index) {
    m_tokensAvailable[index] = tokens[index] ? tokens[index]->ToInt32() : 0;
    sum += m_tokensAvailable[index];
  }
  SPromotionProgress progress = GetProgress();
  progress.done = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  SetProgress(progress);
}

bool CTndTokensTiersPromoGameTable::HasCustomData() const {
  const int32_t type = m_customData.GetType();
  return (type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) && m_customData.Count() > 0;
}

bool CTndTokensTiersPromoGameTable::AnyTokens() const {
  return std::any_of(m_tokensAvailable.begin(), m_tokensAvailable.end(), [](int32_t tokens) { return tokens > 0; });
}

}  // namespace tndpokerlib
