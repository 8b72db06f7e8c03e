#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kTndPokerPromotionGameInterfaceId = "bc387480-7622-46ac-9e8f-bc09f0553c46";

// What a running promotion-game module answers to its interface id: the
// game it runs, and the way the games manager hands it server messages and
// new launch parameters. Any thread.
class ITndPokerPromotionGame {
 public:
  virtual ~ITndPokerPromotionGame() = default;

  // A server message body for the game; the game handles it on its own
  // window thread. 0 when taken, -1 by a module that takes none.
  virtual int32_t OnPromoGameMessage(const CTndVariant&) { return -1; }
  // The game's id text (the one-window strip names its icon after it).
  virtual TTndString<char> GetGameId() = 0;
  // The game was opened again while it runs.
  virtual void UpdateLaunchParams(const CTndVariant&) {}
};

}  // namespace tndpokerlib
