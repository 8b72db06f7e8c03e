#include "tndpokerlib/services/deeplink_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ServerMessage;
using testing::ToJson;

// The service with a recording sender and poster; `onSend` runs inside the send.
class DeeplinkServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(R"({})"); }

  void Make(const std::string& configuration) {
    STndClientServicesContext context;
    context.poster = &m_poster;
    context.serverMessages = [this] { return &m_registry; };
    context.sendGetDeeplink = [this](const TTndString<char>& view) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.push_back(view.c_str());
      }
      if (onSend) onSend(view);
      return sendSucceeds.load();
    };
    m_service = std::make_shared<CTndDeeplinkService>(context);
    ASSERT_TRUE(m_service->Init(ParseJson(configuration)));
    m_listener = libvint::CEventListener::Create(kTndDeeplinkServiceResponseEvent, [this](libvint::IEvent* event) {
      m_events.push_back(ToJson(*static_cast<const CTndVariant*>(event->GetData())));
      if (onEvent) onEvent();
    });
    m_service->AddEventListener(m_listener);
  }

  // The server's answer as the container hands it on; true when a route took it.
  bool Reply(const std::string& body) { return m_registry.Dispatch(ServerMessage(body)); }

  // "<id>:<record>" for each post since the last call, with request ids replaced by "#".
  std::vector<std::string> TakePosts() {
    std::vector<std::string> texts;
    const std::vector<testing::SPosted> posted = m_poster.Posted();
    for (size_t i = m_seen; i < posted.size(); ++i)
      texts.push_back(std::to_string(posted[i].id) + ":" + ToJson(posted[i].data));
    m_seen = posted.size();
    return texts;
  }

  std::vector<std::string> Sent() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
  }

  static std::string Id(int64_t id) { return std::to_string(id); }

  CRecordingPoster m_poster;
  CTndServerMessageRegistry m_registry;
  std::shared_ptr<CTndDeeplinkService> m_service;
  std::shared_ptr<libvint::CEventListener> m_listener;
  std::vector<std::string> m_events;
  std::function<void(const TTndString<char>&)> onSend;
  std::function<void()> onEvent;
  std::atomic<bool> sendSucceeds{true};
  std::mutex m_mutex;
  std::vector<std::string> m_sent;
  size_t m_seen = 0;
};

TEST_F(DeeplinkServiceTest, RefusesBeforeStartAndWithoutAView) {
  EXPECT_EQ(m_service->RequestDeeplink("promotions", CTndVariant()), -1);
  ASSERT_TRUE(m_service->Start());
  EXPECT_FALSE(m_service->Start());
  EXPECT_EQ(m_service->RequestDeeplink("", CTndVariant()), -1);
  EXPECT_TRUE(Sent().empty());
}

// Every kind of reply as the waiting requester sees it: the event and 109022 with the same record.
TEST_F(DeeplinkServiceTest, RepliesBecomeRecordsForTheOldestRequestOfTheirView) {
  struct SCase {
    const char* reply;
    const char* expected;
  } cases[] = {
      {R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "v", "link": "https://x/1"}})",
       R"("deeplink":{"link":"https://x/1","view":"v"})"},
      {R"({"tags": ["getdeeplink", "error"], "payLoad": {"view": "v", "errorcode": "NOVIEW"}})", R"("error":"NOVIEW")"},
      {R"({"tags": ["getdeeplink", "error"], "payLoad": {"view": "v"}})", R"("error":"UNHANDLED")"},
      {R"({"tags": ["getdeeplink"], "payLoad": {"view": "v", "link": "https://x/2"}})", R"("error":"UNHANDLED")"},
      {R"({"tags": ["getdeeplink", "error"], "payLoad": {"view": "v", "errorcode": 7}})", R"("error":"")"},
  };
  ASSERT_TRUE(m_service->Start());
  for (const SCase& each : cases) {
    const int64_t id = m_service->RequestDeeplink("v", CTndVariant());
    ASSERT_GT(id, 0);
    m_events.clear();
    EXPECT_TRUE(Reply(each.reply));
    const std::string record = "{" + std::string(each.expected) + R"(,"id":)" + Id(id) + "}";
    ASSERT_EQ(m_events.size(), 1u) << each.reply;
    EXPECT_EQ(m_events[0], record) << each.reply;
    EXPECT_EQ(TakePosts(), std::vector<std::string>{"109022:" + record}) << each.reply;
  }
}

TEST_F(DeeplinkServiceTest, AnswersOneViewInTheOrderOfItsRequestsAndKeepsCustomData) {
  ASSERT_TRUE(m_service->Start());
  const int64_t first = m_service->RequestDeeplink("promotions", ParseJson(R"({"n": 1})"));
  const int64_t other = m_service->RequestDeeplink("shop", CTndVariant());
  const int64_t second = m_service->RequestDeeplink("promotions", ParseJson(R"({"n": 2})"));
  EXPECT_EQ(second, first + 2);
  EXPECT_EQ(other, first + 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"promotions", "shop", "promotions"}));
  const char* reply = R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "promotions", "link": "https://p"}})";
  Reply(reply);
  Reply(reply);
  Reply(reply);
  ASSERT_EQ(m_events.size(), 2u) << "the third reply finds no request";
  EXPECT_EQ(m_events[0],
            R"({"customData":{"n":1},"deeplink":{"link":"https://p","view":"promotions"},"id":)" + Id(first) + "}");
  EXPECT_EQ(m_events[1],
            R"({"customData":{"n":2},"deeplink":{"link":"https://p","view":"promotions"},"id":)" + Id(second) + "}");
}

TEST_F(DeeplinkServiceTest, ABroadcastViewPostsItsMessagesInOrderInsteadOfTheEvent) {
  Make(R"({"deeplinkService": {"messagesBroadcastByDeeplinkId": {"bonus": [210400, "210401", 99, 4100]}}})");
  ASSERT_TRUE(m_service->Start());
  const int64_t id = m_service->RequestDeeplink("bonus", CTndVariant());
  Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "bonus", "link": "https://b"}})");
  EXPECT_TRUE(m_events.empty());
  const std::string record =
      R"({"deeplink":{"link":"https://b","view":"bonus"},"id":)" + Id(id) + R"(,"url":"https://b"})";
  EXPECT_EQ(TakePosts(), (std::vector<std::string>{"210400:" + record, "210401:" + record}))
      << "ids outside the client's ranges are skipped";
  // No request waiting: the record holds the link only. Without a link nothing is posted.
  Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "bonus", "link": "https://c"}})");
  EXPECT_EQ(TakePosts(), (std::vector<std::string>{R"(210400:{"url":"https://c"})", R"(210401:{"url":"https://c"})"}));
  m_service->RequestDeeplink("bonus", CTndVariant());
  Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "bonus"}})");
  EXPECT_TRUE(TakePosts().empty());
  EXPECT_TRUE(m_events.empty());
}

TEST_F(DeeplinkServiceTest, IgnoresOtherMessagesAndRepliesWithoutAWaitingRequest) {
  ASSERT_TRUE(m_service->Start());
  m_service->RequestDeeplink("v", CTndVariant());
  TakePosts();
  EXPECT_EQ(m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                                 ServerMessage(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "v"}})")),
            -1)
      << "server messages come through the registry only";
  EXPECT_FALSE(Reply(R"({"tags": ["getbuyins", "ok"], "payLoad": {"view": "v"}})"));
  EXPECT_TRUE(Reply(R"({"tags": ["getdeeplink", "ok"]})")) << "no payLoad";
  EXPECT_TRUE(Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {}})")) << "no view";
  EXPECT_TRUE(Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "nobody"}})"));
  EXPECT_TRUE(m_events.empty());
  EXPECT_TRUE(TakePosts().empty());
  m_service->Shutdown();
  EXPECT_FALSE(Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "v"}})")) << "after the shutdown";
}

TEST_F(DeeplinkServiceTest, AFailedSendAnswersMinusOneAndQueuesNothing) {
  ASSERT_TRUE(m_service->Start());
  sendSucceeds = false;
  const int64_t failed = m_service->RequestDeeplink("v", CTndVariant());
  EXPECT_EQ(failed, -1);
  sendSucceeds = true;
  const int64_t next = m_service->RequestDeeplink("v", CTndVariant());
  Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "v"}})");
  ASSERT_EQ(m_events.size(), 1u);
  EXPECT_NE(m_events[0].find(R"("id":)" + Id(next)), std::string::npos) << m_events[0];
}

// The reply is handled inside the send, before RequestDeeplink returns.
TEST_F(DeeplinkServiceTest, AReplyArrivingBeforeTheRequestReturnsIsStillMatched) {
  ASSERT_TRUE(m_service->Start());
  onSend = [this](const TTndString<char>&) {
    Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "fast", "link": "https://f"}})");
  };
  const int64_t id = m_service->RequestDeeplink("fast", CTndVariant());
  ASSERT_EQ(m_events.size(), 1u);
  EXPECT_EQ(m_events[0], R"({"deeplink":{"link":"https://f","view":"fast"},"id":)" + Id(id) + "}");
}

TEST_F(DeeplinkServiceTest, AListenerMayRequestTheNextLinkFromInsideTheEvent) {
  ASSERT_TRUE(m_service->Start());
  int64_t fromEvent = 0;
  onEvent = [&] {
    if (fromEvent == 0) fromEvent = m_service->RequestDeeplink("next", CTndVariant());
  };
  m_service->RequestDeeplink("first", CTndVariant());
  Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "first"}})");
  EXPECT_GT(fromEvent, 0);
  Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "next"}})");
  ASSERT_EQ(m_events.size(), 2u);
  EXPECT_NE(m_events[1].find(R"("id":)" + Id(fromEvent)), std::string::npos);
}

TEST_F(DeeplinkServiceTest, KeepsThirtyTwoRequestsPerViewAndAnswersTheOldestAsDropped) {
  ASSERT_TRUE(m_service->Start());
  std::vector<int64_t> ids;
  for (size_t i = 0; i <= CTndDeeplinkService::kMaxPendingPerView; ++i)
    ids.push_back(m_service->RequestDeeplink("v", CTndVariant()));
  ASSERT_EQ(m_events.size(), 1u);
  EXPECT_EQ(m_events[0], R"({"error":"DROPPED","id":)" + Id(ids[0]) + "}");
  Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "v"}})");
  EXPECT_NE(m_events[1].find(R"("id":)" + Id(ids[1])), std::string::npos);
}

TEST_F(DeeplinkServiceTest, StopForgetsWaitingRequests) {
  ASSERT_TRUE(m_service->Start());
  m_service->RequestDeeplink("v", CTndVariant());
  ASSERT_TRUE(m_service->Stop());
  EXPECT_FALSE(m_service->Stop());
  ASSERT_TRUE(m_service->Start());
  Reply(R"({"tags": ["getdeeplink", "ok"], "payLoad": {"view": "v"}})");
  EXPECT_TRUE(m_events.empty());
}

TEST_F(DeeplinkServiceTest, IdsStayUniqueAcrossEightThreads) {
  ASSERT_TRUE(m_service->Start());
  constexpr int kPerThread = 200;
  std::mutex mutex;
  std::set<int64_t> ids;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        const int64_t id = m_service->RequestDeeplink("view" + std::to_string(t), CTndVariant());
        std::lock_guard<std::mutex> lock(mutex);
        ids.insert(id);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(ids.size(), 8u * kPerThread);
  EXPECT_EQ(ids.count(-1), 0u);
}

}  // namespace
}  // namespace tndpokerlib
