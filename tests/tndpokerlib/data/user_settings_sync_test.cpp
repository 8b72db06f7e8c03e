#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/client_log.h"
#include "libvint/core/libvint_logger.h"
#include "tests/tndpokerlib/data/http_store_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::HttpCall;
using testing::ParseJson;
using testing::ToJson;
using testing::WaitUntil;

constexpr const char* kToken = "tok-secret-5f3a9c";

class UserSettingsSyncTest : public testing::CHttpStoreTest {
 protected:
  void SetUp() override {
    CHttpStoreTest::SetUp();
    if (HasFatalFailure()) return;
    m_settings = Table<CTndCommonDBUserSettingsTable, ITndCommonDBUserSettingsTable>(kUserSettingsTableGuid);
    ASSERT_TRUE(Table<ITndCommonDBAppConfigTable>(kAppConfigTableGuid)
                    ->Update(R"({"gettoken": ")" + m_server.Url("/canned/svc/gettoken") + R"(?brand=x"})"));
    m_settings->SetValue("language", CTndVariant("en"));
  }

  void Login(const std::string& token = kToken) {
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(R"({"xmpp": {"username": "player-1", "password": ")" + token + "\"}}"));
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  }

  void SetReply(const std::string& operation, const std::string& body, const std::string& hold = "") {
    SetCannedReply("svc/" + operation + "?hold=" + hold, body);
  }

  CTndVariant Requests(const std::string& operation, int count) {
    return ParseJson(HttpCall(m_server.Url("/canned-requests/svc/" + operation + "?count=" + std::to_string(count))));
  }

  CTndVariant RequestBody(const std::string& operation, int count) {
    const CTndVariant requests = Requests(operation, count);
    if (requests.Count() < static_cast<size_t>(count)) return CTndVariant();
    return ParseJson(requests.GetVector()[count - 1]->GetMap().at("body")->ToString());
  }

  void WaitForExchange() {
    ASSERT_TRUE(WaitUntil([this] { return !m_settings->IsServerRequestPendingForTests(); }));
  }

  std::string Value(const char* key) {
    CTndVariant value;
    if (!m_settings->GetValue(key, value)) return "<absent>";
    return value.GetType() == CTndVariant::TYPE_MAP ? ToJson(value) : value.ToString();
  }

  CTndCommonDBUserSettingsTable* m_settings = nullptr;
};

TEST_F(UserSettingsSyncTest, ServerCopyIsMergedSavedAndAnnouncedWhole) {
  SetReply("getsettings", R"({"status": "ok", "settings": {"language": "fr", "soundVolume": 3}})");
  Login();
  WaitForExchange();

  const CTndVariant requests = Requests("getsettings", 1);
  ASSERT_EQ(1u, requests.Count());
  const TndVariantMap& request = requests.GetVector()[0]->GetMap();
  EXPECT_EQ("POST", request.at("method")->ToString());
  EXPECT_EQ("application/json", request.at("contentType")->ToString());
  EXPECT_EQ(std::string(R"({"playerid":"player-1","tandutoken":")") + kToken + "\"}", request.at("body")->ToString());

  EXPECT_TRUE(m_settings->IsSynchronized());
  EXPECT_EQ("fr", Value("language"));
  EXPECT_EQ("3", Value("soundVolume"));
  const auto announced = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED);
  ASSERT_FALSE(announced.empty());
  EXPECT_EQ(R"({"language":"fr","soundVolume":3})", ToJson(announced.back().data));
  CTndVariant file;
  file.Deserialize("cache:/settings.dat");
  EXPECT_EQ(R"({"language":"fr","soundVolume":3})", ToJson(file));

  Login();
  WaitForExchange();
  EXPECT_EQ(announced.size() + 1, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED).size())
      << "an unchanged server copy is announced all the same";
}

TEST_F(UserSettingsSyncTest, SaveSendsTheWholeValues) {
  SetReply("getsettings", R"({"status": "ok", "settings": {"soundVolume": 3}})");
  SetReply("setsettings", R"({"status": "ok"})");
  Login();
  WaitForExchange();
  m_settings->SetValue("deckStyle", ParseJson(R"({"front": "b"})"));
  m_harness.Advance(5100);
  const CTndVariant body = RequestBody("setsettings", 1);
  EXPECT_EQ(std::string(R"({"playerid":"player-1","settings":{"deckStyle":{"front":"b"},)"
                        R"("language":"en","soundVolume":3},"tandutoken":")") +
                kToken + "\"}",
            ToJson(body));
}

TEST_F(UserSettingsSyncTest, OnlyAnInvalidTokenErrorRebuildsTheRequest) {
  struct SCase {
    const char* reply;
    bool rebuilt;
  };
  const SCase cases[] = {
      {R"({"status": "error", "errorcode": "INVALID_TOKEN"})", true},
      {R"({"status": "error", "errorcode": "INVALID_TOKEN_EXPIRED"})", false},
      {R"({"status": "error"})", false},
  };
  SetReply("setsettings", R"({"status": "ok"})");
  int saves = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.reply);
    const std::string hold = "reply-" + std::to_string(saves);
    SetReply("getsettings", c.reply, hold);
    Login("old-token");
    // The session changes while the reply is still held back by the server.
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(R"({"xmpp": {"username": "player-1", "password": "new-token"}})"));
    ASSERT_EQ("marked\n", HttpCall(m_server.Url("/mark/" + hold)));
    WaitForExchange();
    EXPECT_FALSE(m_settings->IsSynchronized());
    m_settings->SetValues(ParseJson(R"({"soundVolume": )" + std::to_string(++saves) + "}"), true);
    const CTndVariant body = RequestBody("setsettings", saves);
    EXPECT_EQ(c.rebuilt ? "new-token" : "old-token", body.GetMap().at("tandutoken")->ToString());
    WaitForExchange();
  }
}

TEST_F(UserSettingsSyncTest, RepliesThatAreNotAnOkObjectLeaveTheValues) {
  for (const char* reply :
       {"<html>busy</html>", R"({"status": "ok"})", R"({"status": 1, "settings": {"language": "de"}})",
        R"({"status": "ok", "settings": "language=de"})"}) {
    SCOPED_TRACE(reply);
    const size_t announced = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED).size();
    SetReply("getsettings", reply);
    Login();
    WaitForExchange();
    EXPECT_EQ("en", Value("language"));
    EXPECT_EQ(announced, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED).size());
  }
}

TEST_F(UserSettingsSyncTest, WithoutSessionOrAddressTheTableStaysLocal) {
  EXPECT_FALSE(m_settings->StartServerSync()) << "no session yet";
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"xmpp": {"username": "player-1", "password": ""}})"));
  EXPECT_FALSE(m_settings->StartServerSync()) << "empty token";
}

TEST_F(UserSettingsSyncTest, TheTokenNeverReachesTheLog) {
  // The engine's lines reach the file, as in the client.
  const libvint::CLibVintaroLogger logger;
  SetReply("getsettings", R"({"status": "ok", "settings": {"soundVolume": 4}})");
  SetReply("setsettings", R"({"status": "ok"})");
  Login();
  WaitForExchange();
  m_settings->SetValues(ParseJson(R"({"soundVolume": 5})"), true);
  RequestBody("setsettings", 1);
  WaitForExchange();
  CClientLog::GetInstance()->Write("[UserSettingsSyncTest] end of exchange");
  CClientLog::GetInstance()->Flush();
  std::ifstream in(m_harness.home.DocumentsFolder() + "MorvikPoker/Poker_log.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(std::string::npos, log.find(kToken));
}

}  // namespace
}  // namespace tndpokerlib
