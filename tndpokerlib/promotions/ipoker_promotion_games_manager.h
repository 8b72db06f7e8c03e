#pragma once

#include "foundation/string.h"
#include "tndpokerlib/poker_lib_service.h"

namespace tndpokerlib {

// The service GUID of the promotion games manager in the service container.
inline constexpr const char* kPromotionGamesManagerGuid = "5411b542-7327-4f83-9e5c-db4cd7b74fb7";

// What the tables ask of the promotion games manager, which starts the
// promotion games as game modules (on 110270). Any thread.
class ITndPokerPromotionGamesManager : public ITndPokerLibService {
 public:
  ~ITndPokerPromotionGamesManager() override = default;

  // Whether a game of that id runs now ("bonustime").
  virtual bool IsGameRunning(const TTndString<char>& gameId) = 0;
  // Whether a game of that id can be started here: a play button for one
  // that cannot would do nothing.
  virtual bool IsGameRegistered(const TTndString<char>& gameId) = 0;
};

}  // namespace tndpokerlib
