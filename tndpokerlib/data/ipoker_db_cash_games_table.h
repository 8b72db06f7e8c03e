#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"

namespace tndpokerlib {

// One cash game the server offers, with its four live pool values.
struct __SCashGameDBTableRecord__ {
  virtual ~__SCashGameDBTableRecord__() = default;

  // Every field back to its default.
  virtual void Clear() { *this = __SCashGameDBTableRecord__(); }
  // Clears, then fills from a row of at least twelve values; false for a shorter row.
  bool ParseRow(const CTndVariant& row);

  uint32_t id = 0;
  TTndString<char> name;
  TTndString<char> variant;
  TTndString<char> game;
  TTndString<char> type;
  uint64_t smallBlind = 0;
  uint64_t bigBlind = 0;
  uint64_t minimumBuyIn = 0;
  uint64_t maximumBuyIn = 0;
  uint32_t minimumPlayers = 0;
  TTndString<char> extraText;
  // Bit 0: closed; bit 2: played at tables of the branded fast format.
  uint32_t flags = 0;
  int32_t pools[4] = {0, 0, 0, 0};
};

inline constexpr const char* kCashGamesTableGuid = "8cf936ee-b8a1-4a39-acd5-c27a3cd6d828";

// The cash games the server offers; readers on any thread get copies.
class ITndPokerDBCashGamesTable {
 public:
  virtual ~ITndPokerDBCashGamesTable() = default;

  virtual bool HasCashGame(uint32_t id) = 0;
  virtual bool GetCashGame(uint32_t id, __SCashGameDBTableRecord__& out) = 0;
  virtual bool HasCashGames() = 0;
  // Game, type and variant compared exactly (an empty one matches only
  // empty fields); ordered by small blind.
  virtual std::vector<__SCashGameDBTableRecord__> GetCashGames(const TTndString<char>& game,
                                                               const TTndString<char>& type,
                                                               const TTndString<char>& variant, uint32_t flags,
                                                               bool includeClosed) = 0;
  virtual std::vector<__SCashGameDBTableRecord__> GetCashGamesByFilter(const CTndVariant& filter) = 0;
  // Whether an open game matches as in GetCashGames and has none of
  // `noFlags`; stops at the first one, copying nothing.
  virtual bool HasMatchingCashGame(const TTndString<char>& game, const TTndString<char>& type,
                                   const TTndString<char>& variant, uint32_t flags, uint32_t noFlags) = 0;
  virtual void GetCashGamesForTicket(const __SCashGamesTicketDBTableRecord__& ticket,
                                     std::vector<__SCashGameDBTableRecord__>& out) = 0;
};

}  // namespace tndpokerlib
