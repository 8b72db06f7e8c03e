#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

inline constexpr const char* kTndPokerPromotionGameInterfaceId = "bc387480-7622-46ac-9e8f-bc09f0553c46";

// What a running promotion-game module answers to its interface id: the
// game it runs. Any thread.
class ITndPokerPromotionGame {
 public:
  virtual ~ITndPokerPromotionGame() = default;

  // The game's id text (the one-window strip names its icon after it).
  virtual TTndString<char> GetGameId() = 0;
};

}  // namespace tndpokerlib
