#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class CTndTokensTiersPromoGameTable;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// Owns one token-tier table per promo game id, created on the first message
// naming it; routes each game's part of a promo-game message to it and posts
// 108728 with the ids whose tables report a change. Readers hold plain
// pointers to the tables, so Clear retires them rather than deleting them:
// they go with the container.
// Applied on the store's worker thread, the game tokens (108729) on the store's
// message thread; read from any thread.
class CTndPokerDBPromoGamesContainerTable : public ITndPokerDBPromoGamesContainerTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  CTndPokerDBPromoGamesContainerTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster);
  ~CTndPokerDBPromoGamesContainerTable() override;

  bool GetGameIds(std::vector<TTndString<char>>& out) override;
  bool GetGameTable(const TTndString<char>& id, ITndTokensTiersPromoGameTable** out) override;

  void Clear();
  void ApplyServerMessage(const CTndVariant& payload, const TTndString<char>& action);
  // The data of 108729: {"gameId", "data"}.
  void ApplyGameTokens(const CTndVariant& data);

  // The names the promotion providers use for the same operations.
  void ApplyPromoGameMessage(const CTndVariant& payload, const TTndString<char>& action) {
    ApplyServerMessage(payload, action);
  }
  void ApplyPromoGameTokens(const CTndVariant& data) { ApplyGameTokens(data); }

 private:
  ITndPokerAppDB* m_store;
  ITndNetMessagePoster* m_poster;
  std::recursive_mutex m_mutex;
  std::map<TTndString<char>, std::unique_ptr<CTndTokensTiersPromoGameTable>> m_games;
  std::vector<std::unique_ptr<CTndTokensTiersPromoGameTable>> m_retired;
};

}  // namespace tndpokerlib
