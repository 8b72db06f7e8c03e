#pragma once

#include <cstdint>

#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

inline constexpr const char* kValidUserStartupServiceGuid = "44a4ba48-7232-4b2f-9158-f6d0335ae2c4";

// The start-up gate after login: it waits, for a configured time at most,
// for the numbered messages the client needs before it acts for the player
// ("userStartupService"."waitMessages"). Parts that would act at once ask it
// first and act on 109031 instead while it waits. Any thread.
class ITndPokerValidUserStartupService : public ITndPokerLibService {
 public:
  ~ITndPokerValidUserStartupService() override = default;

  virtual bool IsWaitingForStartupMessages() = 0;

  bool IsWaiting() { return IsWaitingForStartupMessages(); }
};

}  // namespace tndpokerlib
