#include "tndpokerlib/data/poker_promo_eligibility_table.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

TTndString<char> ChannelOfDevice(int32_t deviceKind) {
  if (deviceKind == 3 || deviceKind == 4 || deviceKind == 7) return "mobile";
  if (deviceKind == 5) return "web";
  return "desktop";
}

struct SGameIdsRow {
  const char* ruleKey;
  const char* idsKey;
  int32_t gameKind;
};

constexpr SGameIdsRow kGameIdsRows[] = {{"cg", "gameids", 0}, {"sng", "sngids", 2}, {"jpsng", "sngids", 3}};

}  // namespace

CTndPokerPromoEligibilityTable::CTndPokerPromoEligibilityTable(int32_t deviceKind)
    : m_channel(ChannelOfDevice(deviceKind)) {}

bool CTndPokerPromoEligibilityTable::IsGameEligible(const TTndString<char>& kind, int32_t gameKind, int32_t gameId) {
  if (gameKind == -1) return true;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  if (found == m_rules.end()) return true;
  if (!found->second.channelAllowed) return false;
  auto ids = found->second.gameIds.find(gameKind);
  if (ids == found->second.gameIds.end()) return false;
  return ids->second.empty() || std::find(ids->second.begin(), ids->second.end(), gameId) != ids->second.end();
}

bool CTndPokerPromoEligibilityTable::IsJurisdictionAllowed(const TTndString<char>& kind,
                                                           const TTndString<char>& jurisdiction) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  return found == m_rules.end() || IsListed(found->second.jurisdictions, found->second.excluded, jurisdiction);
}

bool CTndPokerPromoEligibilityTable::IsCountryAllowed(const TTndString<char>& kind, const TTndString<char>& country) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  return found == m_rules.end() || IsListed(found->second.countries, found->second.excludedCountries, country);
}

uint64_t CTndPokerPromoEligibilityTable::GetStartTime(const TTndString<char>& kind) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  return found == m_rules.end() ? 0 : found->second.start;
}

uint64_t CTndPokerPromoEligibilityTable::GetStopTime(const TTndString<char>& kind) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  return found == m_rules.end() ? 0 : found->second.stop;
}

TndVariantPtr CTndPokerPromoEligibilityTable::GetRules(const TTndString<char>& kind) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  return found == m_rules.end() ? nullptr : found->second.rules;
}

int32_t CTndPokerPromoEligibilityTable::GetRulePriority(const TTndString<char>& kind) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  return found == m_rules.end() ? 1000 : found->second.priority;
}

int32_t CTndPokerPromoEligibilityTable::GetDynamicActivationValue(const TTndString<char>& kind) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  return found == m_rules.end() ? 0 : found->second.dynamicActivationValue;
}

bool CTndPokerPromoEligibilityTable::IsMonetaryMarketsOnly(const TTndString<char>& kind) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  return found != m_rules.end() && found->second.monetaryMarketsOnly;
}

bool CTndPokerPromoEligibilityTable::IsNonMonetaryMarketsOnly(const TTndString<char>& kind) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_rules.find(kind);
  return found != m_rules.end() && found->second.nonMonetaryMarketsOnly;
}

bool CTndPokerPromoEligibilityTable::ApplyRules(const CTndVariant& rules) {
  if (!IsMap(rules)) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [kind, rule] : rules.GetMap()) m_rules[kind] = BuildRule(rule ? *rule : TndEmptyVariant());
  return true;
}

void CTndPokerPromoEligibilityTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_rules.clear();
}

bool CTndPokerPromoEligibilityTable::MatchesChannel(const CTndVariant& rule) const {
  const TndVariantVector& channels = Elements(Member(rule, "channels"));
  if (channels.empty()) return true;
  for (const TndVariantPtr& channel : channels)
    if (channel != nullptr && Text(*channel) == m_channel) return true;
  return false;
}

CTndPokerPromoEligibilityTable::SPromoEligibilityRule CTndPokerPromoEligibilityTable::BuildRule(
    const CTndVariant& rule) const {
  SPromoEligibilityRule built;
  if (rule.HasKey("jurisdictions")) built.jurisdictions = TndRecord::Texts(Member(rule, "jurisdictions"));
  if (rule.HasKey("countries")) built.countries = TndRecord::Texts(Member(rule, "countries"));
  if (rule.HasKey("excluded")) built.excluded = TndRecord::Texts(Member(rule, "excluded"));
  if (rule.HasKey("excludedcountries")) built.excludedCountries = TndRecord::Texts(Member(rule, "excludedcountries"));
  if (rule.HasKey("start")) built.start = Member(rule, "start").ToUInt64();
  if (rule.HasKey("stop")) built.stop = Member(rule, "stop").ToUInt64();
  if (rule.HasKey("channels")) built.channelAllowed = MatchesChannel(rule);
  for (const SGameIdsRow& row : kGameIdsRows) {
    if (!rule.HasKey(row.ruleKey)) continue;
    const CTndVariant& games = Member(rule, row.ruleKey);
    if (games.HasKey("all")) {
      if (Member(games, "all").ToBool()) built.gameIds[row.gameKind];
      continue;
    }
    std::vector<int32_t>& ids = built.gameIds[row.gameKind];
    // An id that is not a number names no game.
    for (const TndVariantPtr& id : Elements(Member(games, row.idsKey))) {
      uint32_t value = 0;
      if (id != nullptr && TndRecord::TryUInt32(*id, value)) ids.push_back(static_cast<int32_t>(value));
    }
  }
  if (rule.HasKey("priority")) built.priority = Member(rule, "priority").ToInt32();
  if (rule.HasKey("dynamicActivationValue")) {
    const int32_t value = Member(rule, "dynamicActivationValue").ToInt32();
    if (value == 0 || value == 2 || value == 3) built.dynamicActivationValue = value;
  }
  if (rule.HasKey("monetaryMarketsOnly")) built.monetaryMarketsOnly = Member(rule, "monetaryMarketsOnly").ToBool();
  if (rule.HasKey("nonMonetaryMarketsOnly"))
    built.nonMonetaryMarketsOnly = Member(rule, "nonMonetaryMarketsOnly").ToBool();
  built.rules = TndMakeVariant(rule);
  return built;
}

bool CTndPokerPromoEligibilityTable::IsListed(const std::vector<TTndString<char>>& allowed,
                                              const std::vector<TTndString<char>>& excluded,
                                              const TTndString<char>& value) {
  if (!allowed.empty()) return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
  return std::find(excluded.begin(), excluded.end(), value) == excluded.end();
}

void CTndPokerPromoEligibilityTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store) {
  ITndPokerAppDB* owner = &store;
  // Declared after the store's own 108998 route, which parses the session first.
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, [this, owner](const CTndVariant&) {
    if (auto* session = FindTable<ITndPokerTokenData>(owner, kPokerTokenDataTableGuid))
      ApplyRules(session->GetPromoEligibility());
    auto* config = FindTable<ITndCommonDBAppConfigTable>(owner, kAppConfigTableGuid);
    CTndVariant virtualPromotions;
    if (config != nullptr && config->GetValue("virtualPromotions", virtualPromotions)) ApplyRules(virtualPromotions);
  });
}

}  // namespace tndpokerlib
