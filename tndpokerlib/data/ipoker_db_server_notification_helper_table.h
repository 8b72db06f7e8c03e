#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kServerNotificationHelperTableGuid = "80edc0de-9ac5-4b0e-a184-b504d2df61cf";

// How server notifications are presented, from the configuration's
// "serverNotificationsVariables": the icon of a subject, what a click does in
// the lobby or at a table, and which subjects are shown. Any thread.
class ITndPokerDBServerNotificationHelperTable {
 public:
  virtual ~ITndPokerDBServerNotificationHelperTable() = default;

  // Once; false for a later call or a configuration without the section.
  virtual bool Configure(const CTndObject& configuration) = 0;
  // Empty when the subject has no icon.
  virtual TTndString<char> GetIcon(int32_t subjectId, const std::vector<CTndVariant>& placeholders) = 0;
  // `out` becomes {"postMsg" | "broadcastMsg": id, "msgParams"?} of the first
  // matching rule; false, `out` empty, when none matches. The context "table"
  // picks the table rules, any other the lobby rules.
  virtual bool GetClickAction(int32_t subjectId, int32_t bodyId, const TTndString<char>& tag,
                              const std::vector<CTndVariant>& placeholders, const char* context, CTndVariant& out) = 0;
  virtual bool IsSubjectAllowed(int32_t subjectId) = 0;
};

}  // namespace tndpokerlib
