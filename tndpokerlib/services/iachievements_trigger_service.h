#pragma once

#include "tndpokerlib/poker_lib_service.h"

class CTndVariant;

namespace tndpokerlib {

inline constexpr const char* kAchievementsTriggerServiceGuid = "b9cc23e3-5b51-4288-8d8c-dce6a5553bb5";

// Sends "achtrigger" for the configured achievement rules when their
// numbered messages arrive, from the main window and the table windows.
// Found by kAchievementsTriggerServiceGuid; called from several windows'
// message threads at once.
class IAchievementsTriggerService : public ITndPokerLibService {
 public:
  ~IAchievementsTriggerService() override = default;

  // Any of the typed conditions holds for the payload; untyped ones pass.
  virtual bool EvaluateConditions(const CTndVariant& conditions, const CTndVariant& payload) = 0;
};

}  // namespace tndpokerlib
