#pragma once

#include "foundation/variant.h"

namespace tndpokerlib {

// A promotion game's request sender: each operation builds its request from
// the input record and queues it for the promotion-game component. True when
// the request was queued. Owned by its game module; the module's window
// thread.
class ITndPokerPromotionGameDataLogicProvider {
 public:
  virtual ~ITndPokerPromotionGameDataLogicProvider() = default;

  virtual bool Login(CTndVariant& input) = 0;
  virtual bool Play(CTndVariant& input) = 0;
  virtual bool Cashout(CTndVariant& input) = 0;
  virtual bool SetRestoreState(CTndVariant& input) = 0;
  virtual bool FinishGame(CTndVariant& input) = 0;
  virtual bool Debug(CTndVariant& command) = 0;
};

}  // namespace tndpokerlib
