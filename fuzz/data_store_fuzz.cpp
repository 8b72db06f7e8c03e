// Server messages through the data store, one XMPP body a line, after a
// login: each goes through the classifier, as the connection does, and then
// through the store's routes to the table that applies it, on the calling
// thread. A line holding "tablesConfiguration" is the data store's section of
// the client configuration instead. At the end the session ends, which
// clears every table, as between two sessions of the client. No crash, leak
// or undefined behaviour in any table's payload reader. One store serves
// every input (making one takes long); each input starts without a settings
// file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "foundation/object.h"
#include "foundation/path_resolver.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_message_classifier.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr const char* kSession = R"({"status": "ok", "xmpp": {"username": "u1", "password": "p", "server": "127.0.0.1",
  "port": 15222, "domain": "localhost"}, "servertime": 1800000000, "statusjid": "status.poker.test",
  "notifyjid": "notify.poker.test", "cgctrljid": "cgctrl.poker.test", "tourctrljid": "tourctrl.poker.test",
  "promogamejid": "promo@games.poker.test", "jurisdiction": "FR", "country": "FR",
  "promoeligibility": {"rules": [1, 2]}, "loyalty": "newloyalty", "maxidentities": 3})";
constexpr const char* kSender = "t12@cgctrl.poker.test";

// Drops what the tables post, from any thread; keeps the classifier's record.
class CForwardingPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED && capture != nullptr) capture->DeepCopyFrom(data);
    return true;
  }
  CTndVariant* capture = nullptr;
};

// The store with its worker idle, applying each message on the caller's thread.
class CDirectStore : public tndpokerlib::CTalmirDB {
 public:
  using CTalmirDB::CTalmirDB;
  void Apply(const CTndVariant& classified) {
    if (classified.GetType() == CTndVariant::TYPE_SHARED && classified.GetShared()) {
      HandleServerMessage(*classified.GetShared());
    }
  }
};

CTndVariant SessionReply() {
  static const CTndVariant reply(CTndObject(kSession).GetEntries());
  return CTndVariant().DeepCopyFrom(reply);
}

void RemoveSettingsFiles() {
  const std::string cache = CTndPathResolver::GetInstance()->GetCacheRoot();
  std::error_code ignored;
  for (const char* name : {"settings.dat", "settings.dat.bad", "settings.dat.tmp"}) {
    std::filesystem::remove(cache + name, ignored);
  }
}

CForwardingPoster& Poster() {
  static CForwardingPoster* poster = new CForwardingPoster;
  return *poster;
}

CDirectStore& Store() {
  static CDirectStore* store = [] {
    tndpokerlib::STndDataStoreContext context;
    context.poster = &Poster();
    return new CDirectStore(context);
  }();
  return *store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CForwardingPoster& poster = Poster();
  CDirectStore& store = Store();
  {
    tndpokerlib::CTndPokerTokenData session;
    const CTndVariant reply = SessionReply();
    session.Parse(reply);
    store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    tndpokerlib::STndXmppClassifierContext classifier;
    classifier.session = &session;
    classifier.poster = &poster;
    classifier.nextFlashNotificationId = [&store] { return store.NextFlashNotificationId(); };
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"tablesConfiguration\"") != std::string::npos) {
        store.ApplyDatabaseConfiguration(CTndVariant(CTndObject(line.c_str()).GetEntries()));
        continue;
      }
      CTndVariant classified;
      poster.capture = &classified;
      if (tndpokerlib::TndClassifyXmppMessage(line, kSender, classifier)) store.Apply(classified);
      poster.capture = nullptr;
    }
    store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  }
  RemoveSettingsFiles();
  return 0;
}
