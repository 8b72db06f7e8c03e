#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kGamesExclusionTableGuid = "56370d6c-dbf7-4cc9-bcc2-761012fc9dbc";

// Which games the lobby may show in the player's jurisdiction; every test
// answers true when the game is allowed. Table types: 0 cash games, 3 jackpot
// sit-and-go queues. Any thread.
class ITndPokerGamesExclusionByJurisdictionHelperTable {
 public:
  virtual ~ITndPokerGamesExclusionByJurisdictionHelperTable() = default;

  virtual bool IsTableTypeAllowed(int32_t tableType) = 0;
  // A game object with "tableType"; objects without one are allowed.
  virtual bool IsGameAllowed(const CTndVariant& game) = 0;
  virtual bool IsGameIdAllowed(int32_t tableType, int32_t gameId) = 0;
  virtual bool IsTableTypeAllowedIn(const TTndString<char>& jurisdiction, int32_t tableType) = 0;
  virtual bool IsGameAllowedIn(const TTndString<char>& jurisdiction, const CTndVariant& game) = 0;
  virtual bool IsGameIdAllowedIn(const TTndString<char>& jurisdiction, int32_t tableType, int32_t gameId) = 0;
};

}  // namespace tndpokerlib
