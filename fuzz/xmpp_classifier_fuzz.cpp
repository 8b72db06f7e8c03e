// An XMPP message as the connection hands it to the classifier: the first
// line is the sender's address, the rest the body. No crash or leak; a
// message is posted exactly when the classifier says so, once, to the main
// window, as a record whose data is a map carrying the sender and whose tag is
// the body's first tag.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_message_classifier.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

// The server addresses the session trusts.
constexpr const char* kSession = R"({"status": "ok", "xmpp": {"username": "u1", "password": "p", "server": "127.0.0.1",
  "port": 15222, "domain": "localhost"}, "servertime": 1800000000, "statusjid": "status.poker.test",
  "notifyjid": "notify.poker.test", "cgctrljid": "cgctrl.poker.test", "tourctrljid": "tourctrl.poker.test",
  "promogamejid": "promo@games.poker.test"})";

class CCapturingPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { std::abort(); }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) std::abort();
    posted.push_back(CTndVariant().DeepCopyFrom(data));
    return true;
  }
  std::vector<CTndVariant> posted;
};

using TndRecord::Member;

const tndpokerlib::CTndPokerTokenData& Session() {
  static const tndpokerlib::CTndPokerTokenData* session = [] {
    auto* parsed = new tndpokerlib::CTndPokerTokenData;
    if (!parsed->Parse(CTndVariant(CTndObject(kSession).GetEntries()))) std::abort();
    return parsed;
  }();
  return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string from = newline == std::string::npos ? std::string() : input.substr(0, newline);
  const std::string body = newline == std::string::npos ? input : input.substr(newline + 1);
  CCapturingPoster poster;
  int64_t flashIds = 0;
  tndpokerlib::STndXmppClassifierContext context;
  context.session = &Session();
  context.poster = &poster;
  context.nextFlashNotificationId = [&flashIds] { return ++flashIds; };
  const bool posted = tndpokerlib::TndClassifyXmppMessage(body, from, context);
  if (poster.posted.size() != (posted ? 1u : 0u)) std::abort();
  if (!posted) return 0;
  const CTndVariant& shared = poster.posted[0];
  if (shared.GetType() != CTndVariant::TYPE_SHARED || !shared.GetShared()) std::abort();
  const CTndVariant& record = *shared.GetShared();
  const CTndVariant& message = Member(record, "data");
  if (message.GetType() != CTndVariant::TYPE_MAP) std::abort();
  if (Member(message, "fromjid").ToString() != from) std::abort();
  const CTndVariant& tags = Member(message, "tags");
  if (tags.GetType() != CTndVariant::TYPE_VECTOR || tags.Count() == 0) std::abort();
  const TTndString<char> tag = Member(record, "tag").ToString();
  if (tag.empty() || tags.GetVector()[0]->ToString() != tag) std::abort();
  if (Member(record, "handMsg").ToBool() != tndpokerlib::TndIsHandMessageTag(tag)) std::abort();
  return 0;
}
