#pragma once

#include <cstdint>

#include "foundation/variant.h"

namespace tndpokerlib {

// What a promotion game keeps of the server's replies: Parse reads one reply
// body ({"tags": [action, status], "payLoad": {...}}) and the flags tell the
// kind of the reply last parsed. Owned by its game module; the module's
// window thread.
class ITndPokerPromotionGameDataStorage {
 public:
  static constexpr int32_t kReplyAccepted = 0;
  static constexpr int32_t kReplyError = 1;

  virtual ~ITndPokerPromotionGameDataStorage() = default;

  // kReplyAccepted, kReplyError, or another value for a body that is no
  // reply the storage knows.
  virtual int32_t Parse(const CTndVariant& message) = 0;
  virtual bool IsGameEnded() = 0;
  // Also known as HasRoundToRestore.
  virtual bool HasRestoreState() = 0;
  virtual CTndVariant GetRestoreState() = 0;
  virtual bool IsLoginReply() = 0;
  virtual bool IsPlayReply() = 0;
  virtual bool IsCashoutReply() = 0;
  // A fourth reply kind of some games; the game base does not read it.
  virtual bool IsExtraReply() = 0;
  // Forgets the round in progress.
  virtual void ResetRound() = 0;
};

}  // namespace tndpokerlib
