#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One server notification as the notifications popup queues it: filled by
// the lobby from a flash push or by a table from its own pushes, always by
// member name. The popup ignores `props`.
struct STndServerNotificationData {
  // The push's "clientFlashNotificationId"; 0 or below for none.
  int64_t flashId = 0;
  // The message numbers of "msg": the body (second entry, 0 without one) and
  // the subject (first entry).
  int32_t bodyId = 0;
  int32_t subjectId = 0;
  // The "props"."ph" placeholders as key/value records, as they came.
  std::vector<CTndVariant> placeholders;
  // The push's second tag (the notify kind).
  TTndString<char> kind;
  TTndString<char> subjectText;
  TTndString<char> bodyText;
  CTndVariant props;
  bool playSound = true;
};

}  // namespace tndpokerlib
