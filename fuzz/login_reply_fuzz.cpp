// The platform login's reply: an optional first line "HTTP <status>", then
// the body. No crash or leak; every reply becomes exactly one message to
// every window, a session exactly when the login says so; a session or a
// registration request then fills the session table, whose accessors all
// answer, and the table empties on Clear.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_account.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

struct SPost {
  uint32_t id;
  CTndVariant data;
};

class CCapturingPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    posted.push_back({id, CTndVariant().DeepCopyFrom(data)});
    return true;
  }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { std::abort(); }
  std::vector<SPost> posted;
};

// The status of a first line "HTTP <digits>", which is then cut off; 200 otherwise.
int32_t TakeStatus(std::string& input) {
  if (input.compare(0, 5, "HTTP ") != 0) return 200;
  const size_t newline = input.find('\n');
  if (newline == std::string::npos || newline > 8) return 200;
  int32_t status = 0;
  for (size_t index = 5; index < newline; ++index) {
    if (input[index] < '0' || input[index] > '9') return 200;
    status = status * 10 + (input[index] - '0');
  }
  input.erase(0, newline + 1);
  return status;
}

void ReadSession(const CTndVariant& reply) {
  tndpokerlib::CTndPokerTokenData session;
  if (!session.Parse(reply)) std::abort();
  for (const char* key : {"statusjid", "notifyjid", "cgctrljid", "promogamejid", "missing"}) {
    const TTndString<char> address = session.ResolveAddress(key);
    if (!address.empty()) session.IsServerAddress(address);
    session.GetString(key);
    session.GetBool(key);
    CTndVariant value;
    session.GetTokenValue(key, value);
  }
  session.IsServerAddress("t1@cgctrl.poker.test/x");
  session.GetPlayerId();
  session.GetJurisdiction();
  session.GetCountry();
  session.GetPromoEligibility();
  session.GetTokenData();
  session.GetLeaderboardsData();
  session.GetSpecialMissions();
  session.GetLoyaltyProgramme();
  session.IsTridoraEnabled();
  session.GetMaxIdentities();
  session.IsTokenValid();
  for (bool monitor : {false, true}) {
    tndpokerlib::SXmppAccount account;
    session.GetXmppAccount(monitor, account);
  }
  session.Clear();
  if (session.HasSession() || session.IsTokenValid() || !session.GetSessionToken().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  const int32_t status = TakeStatus(body);
  auto poster = std::make_shared<CCapturingPoster>();
  tndpokerlib::CTndPlatformLogin login(poster, nullptr);
  const bool session = login.HandleReply(status, body);
  if (poster->posted.size() != 1) std::abort();
  const SPost& post = poster->posted[0];
  if (session != (post.id == tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)) std::abort();
  switch (post.id) {
    case tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED:
    case tndpokerlib::VRM_TNDPOKERLIB_REGISTRATION_NEEDED:
      ReadSession(post.data);
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_LOGIN_FAILED:
    case tndpokerlib::VRM_TNDPOKERLIB_REGISTRATION_ERROR:
      if (post.data.GetType() != CTndVariant::TYPE_MAP) std::abort();
      break;
    default:
      std::abort();
  }
  return 0;
}
