// The reality-check reply body as the jurisdiction service reads it, then
// the figures the reality-check popups read from the kept reply. No crash,
// leak or undefined behaviour; a reply is kept only as an object whose
// status is "ok", and every figure read is absent or not negative.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/services/poker_jurisdiction_service.h"

namespace {

using TndRecord::MemberPointer;
using TndRecord::MemberPointerAt;

void CheckCount(const CTndVariant* value) {
  const std::optional<int64_t> count = tndpokerlib::TndReadRemoteCount(value);
  if (count && *count < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TTndString<char> body(reinterpret_cast<const char*>(data), size);
  const std::shared_ptr<CTndVariant> reply = tndpokerlib::CTndPokerJurisdictionService::ReadRealityCheckReply(body);
  if (!reply) return 0;
  const CTndVariant* status = MemberPointer(*reply, "status");
  if (reply->GetType() != CTndVariant::TYPE_MAP || status == nullptr || status->ToString() != "ok") std::abort();
  for (const char* period : {"daily", "weekly", "monthly"}) {
    CheckCount(MemberPointerAt(*reply, {"limits", "session", period, "limit"}));
    CheckCount(MemberPointerAt(*reply, {"limits", "session", period, "remaining"}));
    CheckCount(MemberPointerAt(*reply, {"limits", "deposit", period, "amount"}));
  }
  CheckCount(MemberPointerAt(*reply, {"limits", "balance", "amount"}));
  CheckCount(MemberPointerAt(*reply, {"rcinfo", "duration"}));
  return 0;
}
