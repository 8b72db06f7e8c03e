#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "foundation/server_clock.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_promo_eligibility_table.h"
#include "tndpokerlib/net/poker_token_data.h"

namespace tndpokerlib::testing {

// A store holding a real session and eligibility table, plus whatever other
// tables a test registers by GUID.
class CPromotionStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    const std::string name = guid;
    if (name == kPokerTokenDataTableGuid && withSession) {
      *out = static_cast<ITndPokerTokenData*>(&session);
      return true;
    }
    if (name == kPromoEligibilityTableGuid && withEligibility) {
      *out = static_cast<ITndPokerPromoEligibilityTable*>(&eligibility);
      return true;
    }
    auto found = tables.find(name);
    if (found == tables.end()) return false;
    *out = found->second;
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  // A login reply as the server sends it, parsed into the session, with its
  // "promoeligibility" applied to the eligibility table.
  void Login(const std::string& reply) {
    session.Parse(ParseJson(reply));
    eligibility.ApplyRules(session.GetPromoEligibility());
  }

  bool withSession = true;
  bool withEligibility = true;
  CTndPokerTokenData session;
  CTndPokerPromoEligibilityTable eligibility{0};
  std::map<std::string, void*> tables;
};

// The text under the key, empty when absent or not a text.
inline std::string MemberText(const CTndVariant& object, const char* key) {
  CTndVariant* value = nullptr;
  if (object.GetType() != CTndVariant::TYPE_MAP || !object.TryGet(key, &value) || value == nullptr) return "";
  return value->GetStringRef();
}

// Drives the server clock through its offset: `check` runs with the server's
// now at `serverSeconds`, and again should the wall clock tick meanwhile, so
// that edges of a second are tested exactly. The offset is 0 again afterwards.
inline void AtServerTime(int64_t serverSeconds, const std::function<void()>& check) {
  for (;;) {
    const int64_t wall = platform::clock::WallUnixSeconds();
    TndSetServerClockOffset(static_cast<int32_t>(serverSeconds - wall));
    check();
    if (platform::clock::WallUnixSeconds() == wall) break;
  }
  TndSetServerClockOffset(0);
}

}  // namespace tndpokerlib::testing
