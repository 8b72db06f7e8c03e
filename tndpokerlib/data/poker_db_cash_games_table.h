#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// The cash games: a "getcashgames" reply replaces the list (games it lacks
// go), "cgupdate"/"pools" pushes set the live pool values. One recursive
// mutex held for each whole operation.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBCashGamesTable : public ITndPokerDBCashGamesTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  explicit CTndPokerDBCashGamesTable(ITndNetMessagePoster* poster) : m_poster(poster) {}
  virtual ~CTndPokerDBCashGamesTable() = default;

  bool HasCashGame(uint32_t id) override;
  bool GetCashGame(uint32_t id, __SCashGameDBTableRecord__& out) override;
  bool HasCashGames() override;
  std::vector<__SCashGameDBTableRecord__> GetCashGames(const TTndString<char>& game, const TTndString<char>& type,
                                                       const TTndString<char>& variant, uint32_t flags,
                                                       bool includeClosed) override;
  std::vector<__SCashGameDBTableRecord__> GetCashGamesByFilter(const CTndVariant& filter) override;
  bool HasMatchingCashGame(const TTndString<char>& game, const TTndString<char>& type, const TTndString<char>& variant,
                           uint32_t flags, uint32_t noFlags) override;
  void GetCashGamesForTicket(const __SCashGamesTicketDBTableRecord__& ticket,
                             std::vector<__SCashGameDBTableRecord__>& out) override;

  void Clear();
  void ApplyCashGames(const CTndVariant& payload);
  void ApplyPoolsUpdate(const CTndVariant& payload);
  void SetChangeMessageIds(int32_t listUpdated, int32_t poolsUpdated);
  // Whether a parsed row is stored: rows too short to describe a game (id 0) are not.
  virtual bool AcceptRecord(const __SCashGameDBTableRecord__& record);

 private:
  void Post(int32_t id, const CTndVariant& data);

  ITndNetMessagePoster* m_poster;
  std::recursive_mutex m_mutex;
  std::map<uint32_t, __SCashGameDBTableRecord__> m_games;
  int32_t m_listUpdatedId = 0;
  int32_t m_poolsUpdatedId = 0;
};

}  // namespace tndpokerlib
