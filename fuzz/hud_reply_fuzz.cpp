// The HUD component's replies, one XMPP body a line from its address, each
// through the classifier as the connection hands it over and then to the
// HUD service. No crash, leak or undefined behaviour; every statistics
// update the service announces names a table and players whose statistics
// it then answers, every notes update aliases whose notes it answers, and a
// profile tag's colour is asked of any tag without harm.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/net/xmpp_message_classifier.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/services/poker_table_hud_service.h"

namespace {

using TndRecord::Member;

constexpr const char* kSession = R"({"status": "ok", "xmpp": {"username": "u1", "password": "p", "server": "127.0.0.1",
  "port": 15222, "domain": "localhost"}, "servertime": 1800000000, "statusjid": "status.poker.test",
  "notifyjid": "notify.poker.test", "cgctrljid": "cgctrl.poker.test", "hudjid": "hud.poker.test"})";
constexpr const char* kSender = "hud.poker.test/engine";
constexpr const char* kConfiguration = R"({"tableHUDService": {"colorsProfileTags": [255, "x", 65280, -1, 1e20]}})";

struct SPost {
  uint32_t id;
  CTndVariant data;
};

class CRecordingPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    posted.push_back({id, CTndVariant().DeepCopyFrom(data)});
    return true;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED && capture != nullptr) capture->DeepCopyFrom(data);
    return true;
  }
  std::vector<SPost> posted;
  CTndVariant* capture = nullptr;
};

// A store holding only the session, which gives the HUD its address.
class CSessionStore : public tndpokerlib::ITndPokerAppDB {
 public:
  explicit CSessionStore(tndpokerlib::CTndPokerTokenData& session) : m_session(session) {}
  bool QueryTable(const char* guid, void** out) override {
    if (std::strcmp(guid, tndpokerlib::kPokerTokenDataTableGuid) != 0) return false;
    *out = static_cast<tndpokerlib::ITndPokerTokenData*>(&m_session);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "cg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return ++m_flashIds; }

 private:
  tndpokerlib::CTndPokerTokenData& m_session;
  int64_t m_flashIds = 0;
};

void CheckAnnounced(tndpokerlib::CTndPokerTableHUDService& hud, const SPost& post) {
  const CTndVariant& aliases = Member(post.data, "aliases");
  if (post.id == tndpokerlib::VRM_TNDPOKERLIB_HUD_STATS_UPDATED) {
    const uint64_t table = Member(post.data, "tid").ToUInt64();
    if (table == 0 || aliases.Count() == 0) std::abort();
    for (const TndVariantPtr& alias : aliases.GetVector()) {
      tndpokerlib::SHUDPlayerStats stats;
      if (!hud.GetPlayerStats(table, alias->ToString(), false, stats)) std::abort();
      hud.GetProfileTagColor(stats.profileTag);
    }
  } else if (post.id == tndpokerlib::VRM_TNDPOKERLIB_HUD_NOTES_UPDATED) {
    if (aliases.Count() == 0) std::abort();
    for (const TndVariantPtr& alias : aliases.GetVector()) {
      TTndString<char> note;
      int32_t tag = 0;
      // An empty alias is no player's: it is never asked.
      if (!alias->ToString().empty() && !hud.GetPlayerNote(alias->ToString(), false, note, tag)) std::abort();
      hud.GetProfileTagColor(tag);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tndpokerlib::CTndPokerTokenData session;
  const CTndVariant reply(CTndObject(kSession).GetEntries());
  if (!session.Parse(reply)) std::abort();
  CSessionStore store(session);
  CRecordingPoster poster;
  tndpokerlib::STndTableServicesContext context;
  context.store = [&store]() -> tndpokerlib::ITndPokerAppDB* { return &store; };
  context.poster = &poster;
  tndpokerlib::CTndServerMessageRegistry registry;
  context.serverMessages = [&registry] { return &registry; };
  tndpokerlib::CTndPokerTableHUDService hud(context);
  if (!hud.Init(CTndVariant(CTndObject(kConfiguration).GetEntries())) || !hud.Start()) std::abort();

  tndpokerlib::STndXmppClassifierContext classifier;
  classifier.session = &session;
  classifier.poster = &poster;
  classifier.nextFlashNotificationId = [&store] { return store.NextFlashNotificationId(); };
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(in, line);) {
    CTndVariant classified;
    poster.capture = &classified;
    const bool posted = tndpokerlib::TndClassifyXmppMessage(line, kSender, classifier);
    poster.capture = nullptr;
    if (!posted) continue;
    const size_t before = poster.posted.size();
    registry.Dispatch(classified);
    for (size_t index = before; index < poster.posted.size(); ++index) CheckAnnounced(hud, poster.posted[index]);
  }
  hud.ResubscribeTables();
  hud.Stop();
  return 0;
}
