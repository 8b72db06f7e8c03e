#include "tndpokerlib/data/poker_db_promo_games_container_table.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/tokens_tiers_promo_game_table.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

CTndPokerDBPromoGamesContainerTable::CTndPokerDBPromoGamesContainerTable(ITndPokerAppDB* store,
                                                                         ITndNetMessagePoster* poster)
    : m_store(store), m_poster(poster) {}

CTndPokerDBPromoGamesContainerTable::~CTndPokerDBPromoGamesContainerTable() = default;

bool CTndPokerDBPromoGamesContainerTable::GetGameIds(std::vector<TTndString<char>>& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  out.reserve(out.size() + m_games.size());
  for (const auto& [id, table] : m_games) out.push_back(id);
  return !out.empty();
}

bool CTndPokerDBPromoGamesContainerTable::GetGameTable(const TTndString<char>& id,
                                                       ITndTokensTiersPromoGameTable** out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_games.find(id);
  if (found == m_games.end() || out == nullptr) return false;
  *out = found->second.get();
  return true;
}

void CTndPokerDBPromoGamesContainerTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (auto& [id, table] : m_games) {
    table->Reset();
    m_retired.push_back(std::move(table));
  }
  m_games.clear();
}

void CTndPokerDBPromoGamesContainerTable::ApplyServerMessage(const CTndVariant& payload,
                                                             const TTndString<char>& action) {
  if (!IsMap(payload)) return;
  CTndVariant changed;
  for (const auto& [id, value] : payload.GetMap()) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::unique_ptr<CTndTokensTiersPromoGameTable>& table = m_games[id];
    if (table == nullptr) {
      table = std::make_unique<CTndTokensTiersPromoGameTable>(m_store, m_poster);
      table->SetGameId(id);
    }
    if (table->ApplyUpdate(value ? *value : TndEmptyVariant(), action)) changed.PushBack(id);
  }
  if (changed.GetType() == CTndVariant::TYPE_VECTOR && m_poster != nullptr)
    m_poster->PostToAllWindows(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED, changed);
}

void CTndPokerDBPromoGamesContainerTable::ApplyGameTokens(const CTndVariant& data) {
  if (!data.HasKey("gameId") || !data.HasKey("data")) return;
  const TTndString<char>& id = Text(Member(data, "gameId"));
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_games.find(id);
  if (found == m_games.end() || !found->second->ApplyTokens(Member(data, "data"))) return;
  CTndVariant changed;
  changed.PushBack(id);
  if (m_poster != nullptr) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED, changed);
}

void CTndPokerDBPromoGamesContainerTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  static constexpr const char* kTags[] = {"campaignUpdate", "promoInfo", "promogameupdate"};
  auto apply = [this](const STndServerMessage& m) { ApplyServerMessage(m.payload, m.tag); };
  // The games' own replies ("login", "play", ...) go to the games manager:
  // their payloads are no records of games by id.
  routes.OnPromoGameMessage([apply](const STndServerMessage& m) {
    for (const char* tag : kTags) {
      if (m.tag == tag) apply(m);
    }
  });
  for (const char* tag : kTags) routes.OnServerMessage(tag, nullptr, apply);
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_PROMO_GAME_TOKENS_UPDATED,
                           [this](const CTndVariant& data) { ApplyGameTokens(data); });
}

}  // namespace tndpokerlib
