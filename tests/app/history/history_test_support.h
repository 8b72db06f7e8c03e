#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/history/lobby_history_hands_list_owner.h"
#include "app/history/lobby_history_services.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace historytest {

using tndpokerlib::testing::HttpCall;
using tndpokerlib::testing::ParseJson;

inline constexpr const char* kToken = "T0KEN-OF-THE-SESSION";

inline std::string DataFile(const std::string& name) {
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/history/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tab as the list sees it: a table type and the ends of its requests.
class CListOwner : public ILobbyHistoryHandsListOwner {
 public:
  int32_t GetTableType() override { return tableType; }
  void OnHandsRequestFinished(bool failure) override {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_finished.push_back(failure);
    m_changed.notify_all();
  }
  bool WaitForFinished(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_finished.size() >= count; });
  }
  std::vector<bool> Finished() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
  }

  std::atomic<int32_t> tableType{0};

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<bool> m_finished;
};

// A logged-in data store whose "pokercapi" link points at a path of the
// loopback server's canned replies (one path per test), and the HTTP pool.
class CHistoryServer {
 public:
  void Start() {
    ASSERT_TRUE(m_server.IsRunning());
    store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    store->OnMessage(
        nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
        ParseJson(std::string(R"({"status": "ok", "xmpp": {"username": "p42", "password": ")") + kToken + R"("}})"));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_basePath = std::string("history_") + info->test_suite_name() + "_" + info->name();
    UsePath("");
  }
  // Replies and requests of a path of their own, for a case of a test; the
  // link is read by the lists made afterwards.
  void UsePath(const std::string& suffix) {
    m_path = m_basePath + suffix;
    SetLink(m_server.Url("/canned/" + m_path));
  }
  void Stop() { pool->Shutdown(); }

  void SetLink(const std::string& url) {
    auto* config =
        tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(store.get(), tndpokerlib::kAppConfigTableGuid);
    CTndVariant link;
    link.SetString(url.c_str());
    config->SetValue("pokercapi", link);
  }

  SLobbyHistoryServices Services() {
    SLobbyHistoryServices services;
    services.selector.store = store.get();
    services.selector.serverNowSeconds = [this] { return now.load(); };
    services.pool = pool.get();
    services.languageCode = [] { return TTndString<char>("en_US"); };
    return services;
  }

  // The reply of an endpoint, for the requests whose "hid" is `hid` ("" for
  // those without one).
  void SetReply(const char* endpoint, const std::string& body, const std::string& hid = "", int status = 200,
                const std::string& hold = "") {
    std::string url = "/canned-reply/" + m_path + endpoint + "?status=" + std::to_string(status);
    if (!hid.empty()) url += "&when=hid&equals=" + hid;
    if (!hold.empty()) url += "&hold=" + hold;
    ASSERT_EQ("set\n", HttpCall(m_server.Url(url), body, true));
  }
  // The bodies of the first `count` requests, once that many came.
  std::vector<CTndVariant> Requests(const char* endpoint, size_t count) {
    const CTndVariant records = ParseJson(HttpCall(
        m_server.Url("/canned-requests/" + m_path + endpoint + "?timeout_ms=20000&count=" + std::to_string(count))));
    std::vector<CTndVariant> bodies;
    for (const TndVariantPtr& record : TndRecord::Elements(records))
      bodies.push_back(ParseJson(TndRecord::Text(TndRecord::Member(*record, "body"))));
    return bodies;
  }
  void Mark(const std::string& key) { ASSERT_EQ("marked\n", HttpCall(m_server.Url("/mark/" + key))); }

  std::unique_ptr<tndpokerlib::CTalmirDB> store;
  std::shared_ptr<tndpokerlib::CHttpListenerPoolService> pool =
      std::make_shared<tndpokerlib::CHttpListenerPoolService>();
  std::atomic<int64_t> now{1790000000};

 private:
  CTestHttpServer m_server;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::string m_basePath;
  std::string m_path;
};

class CHistoryServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_history.Start()); }
  void TearDown() override { m_history.Stop(); }

  SLobbyHistoryServices Services() { return m_history.Services(); }
  void SetLink(const std::string& url) { m_history.SetLink(url); }
  void SetReply(const char* endpoint, const std::string& body, const std::string& hid = "", int status = 200,
                const std::string& hold = "") {
    m_history.SetReply(endpoint, body, hid, status, hold);
  }
  std::vector<CTndVariant> Requests(const char* endpoint, size_t count) { return m_history.Requests(endpoint, count); }
  void Mark(const std::string& key) { m_history.Mark(key); }

  CHistoryServer m_history;
  std::shared_ptr<tndpokerlib::CHttpListenerPoolService>& m_pool = m_history.pool;
  std::atomic<int64_t>& m_now = m_history.now;
};

}  // namespace historytest
