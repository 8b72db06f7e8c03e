#include "tndpokerlib/popups/compliance/priority_error_kind.h"

namespace tndpokerlib {

uint32_t TndPriorityErrorKind(const TTndString<char>& code) {
  if (code == "FR_TIMELIMIT_NOT_SET" || code == "TIMELIMIT_NOT_SET") return kTndPriorityErrorTimeLimitNotSet;
  if (code == "BETLIMIT_NOT_SET") return kTndPriorityErrorBetLimitNotSet;
  if (code == "PLAYER_SELF_EXCLUDED") return kTndPriorityErrorSelfExcluded;
  return kTndPriorityErrorNone;
}

}  // namespace tndpokerlib
