#include "tndpokerlib/data/poker_games_exclusion_by_jurisdiction_helper_table.h"

#include "foundation/record_members.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/ipoker_token_data.h"

namespace tndpokerlib {

using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

const CTndVariant* ObjectMember(const CTndVariant* object, const char* key) {
  if (object == nullptr) return nullptr;
  const CTndVariant& member = Member(*object, key);
  return IsMap(member) ? &member : nullptr;
}

// The rules of a table type in a jurisdiction's (or "ALL"'s) object.
const CTndVariant* TypeEntry(const CTndVariant* rules, int32_t tableType) {
  return ObjectMember(rules, TTndString<char>::Format("%d", tableType).c_str());
}

bool IsIntegerKind(const CTndVariant& value) {
  return value.GetType() >= CTndVariant::TYPE_CHAR && value.GetType() <= CTndVariant::TYPE_UINT64;
}

bool ListsId(const CTndVariant* entry, int32_t gameId) {
  if (entry == nullptr) return false;
  for (const TndVariantPtr& id : Elements(Member(*entry, "ids")))
    if (id != nullptr && TndRecord::UInt32(*id) == static_cast<uint32_t>(gameId)) return true;
  return false;
}

bool ArraysMatch(const CTndVariant& filter, const CTndVariant& game) {
  if (filter.Count() == 0 || !IsArray(game) || game.Count() == 0) return false;
  for (const TndVariantPtr& wanted : filter.GetVector()) {
    const TTndString<char> text = wanted ? wanted->ToString() : TTndString<char>();
    bool found = false;
    for (const TndVariantPtr& element : game.GetVector()) found = found || (element && element->ToString() == text);
    if (!found) return false;
  }
  return true;
}

}  // namespace

bool CTndPokerGamesExclusionByJurisdictionHelperTable::IsTableTypeAllowed(int32_t tableType) {
  return IsTableTypeAllowed(CurrentRules(), tableType);
}

bool CTndPokerGamesExclusionByJurisdictionHelperTable::IsGameAllowed(const CTndVariant& game) {
  const SRules rules = CurrentRules();
  return IsGameAllowed(rules, rules.jurisdiction, game);
}

bool CTndPokerGamesExclusionByJurisdictionHelperTable::IsGameIdAllowed(int32_t tableType, int32_t gameId) {
  const SRules rules = CurrentRules();
  return IsGameIdAllowed(rules, rules.jurisdiction, tableType, gameId);
}

bool CTndPokerGamesExclusionByJurisdictionHelperTable::IsTableTypeAllowedIn(const TTndString<char>& jurisdiction,
                                                                            int32_t tableType) {
  return IsTableTypeAllowed(RulesIn(jurisdiction), tableType);
}

bool CTndPokerGamesExclusionByJurisdictionHelperTable::IsGameAllowedIn(const TTndString<char>& jurisdiction,
                                                                       const CTndVariant& game) {
  const SRules current = CurrentRules();
  const SRules named = RulesIn(jurisdiction);
  return IsGameAllowed(current, named.jurisdiction, game);
}

bool CTndPokerGamesExclusionByJurisdictionHelperTable::IsGameIdAllowedIn(const TTndString<char>& jurisdiction,
                                                                         int32_t tableType, int32_t gameId) {
  const SRules current = CurrentRules();
  const SRules named = RulesIn(jurisdiction);
  return IsGameIdAllowed(current, named.jurisdiction, tableType, gameId);
}

void CTndPokerGamesExclusionByJurisdictionHelperTable::SetJurisdiction(const TTndString<char>& jurisdiction) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (jurisdiction.empty() || m_configuration == nullptr) return;
  m_jurisdiction = jurisdiction;
}

void CTndPokerGamesExclusionByJurisdictionHelperTable::SetConfiguration(const CTndVariant& section) {
  if (!IsMap(section)) return;
  auto copy = std::make_shared<CTndVariant>();
  copy->DeepCopyFrom(section);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_configuration = std::move(copy);
}

void CTndPokerGamesExclusionByJurisdictionHelperTable::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_jurisdiction.clear();
}

CTndPokerGamesExclusionByJurisdictionHelperTable::SRules
CTndPokerGamesExclusionByJurisdictionHelperTable::CurrentRules() {
  TTndString<char> jurisdiction;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    jurisdiction = m_jurisdiction;
  }
  return RulesIn(jurisdiction);
}

CTndPokerGamesExclusionByJurisdictionHelperTable::SRules CTndPokerGamesExclusionByJurisdictionHelperTable::RulesIn(
    const TTndString<char>& jurisdiction) {
  SRules rules;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    rules.configuration = m_configuration;
  }
  rules.all = ObjectMember(rules.configuration.get(), "ALL");
  if (!jurisdiction.empty()) rules.jurisdiction = ObjectMember(rules.configuration.get(), jurisdiction.c_str());
  return rules;
}

bool CTndPokerGamesExclusionByJurisdictionHelperTable::IsTableTypeAllowed(const SRules& rules, int32_t tableType) {
  const CTndVariant* own = TypeEntry(rules.jurisdiction, tableType);
  if (own != nullptr && own->HasKey("all") && Member(*own, "all").ToBool()) return false;
  const CTndVariant* all = TypeEntry(rules.all, tableType);
  if (all != nullptr && all->HasKey("all")) return !Member(*all, "all").ToBool();
  return true;
}

bool CTndPokerGamesExclusionByJurisdictionHelperTable::IsGameIdAllowed(const SRules& current,
                                                                       const CTndVariant* jurisdiction,
                                                                       int32_t tableType, int32_t gameId) {
  if (!IsTableTypeAllowed(current, tableType)) return false;
  if (gameId == 0) return true;
  return !ListsId(TypeEntry(jurisdiction, tableType), gameId) && !ListsId(TypeEntry(current.all, tableType), gameId);
}

bool CTndPokerGamesExclusionByJurisdictionHelperTable::IsGameAllowed(const SRules& current,
                                                                     const CTndVariant* jurisdiction,
                                                                     const CTndVariant& game) {
  if (!IsMap(game) || !game.HasKey("tableType")) return true;
  const int32_t tableType = Member(game, "tableType").ToInt32();
  if (!IsTableTypeAllowed(current, tableType)) return false;
  for (const CTndVariant* entry : {TypeEntry(jurisdiction, tableType), TypeEntry(current.all, tableType)}) {
    if (entry == nullptr) continue;
    for (const TndVariantPtr& filter : Elements(Member(*entry, "filters")))
      if (filter != nullptr && IsMap(*filter) && FilterMatches(*filter, game)) return false;
  }
  return true;
}

bool CTndPokerGamesExclusionByJurisdictionHelperTable::FilterMatches(const CTndVariant& filter,
                                                                     const CTndVariant& game) {
  bool shared = false;
  for (const auto& [name, value] : game.GetMap()) {
    CTndVariant* wanted = nullptr;
    if (!filter.TryGet(name, &wanted) || wanted == nullptr) continue;
    shared = true;
    const CTndVariant& actual = value ? *value : TndEmptyVariant();
    bool equal = false;
    if (IsIntegerKind(*wanted))
      equal = wanted->ToInt32() == actual.ToInt32();
    else if (wanted->GetType() == CTndVariant::TYPE_STRING)
      equal = Text(actual) == wanted->GetStringRef();
    else if (IsArray(*wanted))
      equal = ArraysMatch(*wanted, actual);
    else
      equal = wanted->Equals(actual);
    if (!equal) return false;
  }
  return shared;
}

void CTndPokerGamesExclusionByJurisdictionHelperTable::DeclareRoutes(CTndDataStoreRoutes& routes,
                                                                     ITndPokerAppDB& store) {
  ITndPokerAppDB* owner = &store;
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, [this, owner](const CTndVariant&) {
    if (auto* session = FindTable<ITndPokerTokenData>(owner, kPokerTokenDataTableGuid))
      SetJurisdiction(session->GetJurisdiction());
  });
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_APP_CONFIG_LOADED, [this, owner](const CTndVariant&) {
    auto* config = FindTable<ITndCommonDBAppConfigTable>(owner, kAppConfigTableGuid);
    CTndVariant exclusion;
    if (config != nullptr && config->GetValue("gamesExclusionByJurisdiction", exclusion)) SetConfiguration(exclusion);
  });
}

}  // namespace tndpokerlib
