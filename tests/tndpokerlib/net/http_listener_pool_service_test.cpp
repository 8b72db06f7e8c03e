#include "tndpokerlib/net/http_listener_pool_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/variant.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/net/http_call_recorder.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/poker_service_factories.h"

namespace tndpokerlib {
namespace {

class HttpListenerPoolServiceTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { s_server = new CTestHttpServer(); }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(s_server->IsRunning()); }

  static std::string Url(const std::string& path) { return s_server->Url(path); }

  // Holds the held client's worker inside its first progress report until
  // the test opens `release`.
  static void HoldInFirstProgress(CTndHttpListener2& client, CTestGate& reached, CTestGate& release) {
    client.SetProgressCallback([&reached, &release](CTndHttpListener2*, int64_t, int64_t, int64_t, int64_t) {
      reached.Open();
      release.Wait();
    });
  }

  static CTestHttpServer* s_server;
};

CTestHttpServer* HttpListenerPoolServiceTest::s_server = nullptr;

TEST_F(HttpListenerPoolServiceTest, HandsAnIdleClientOutAgainAndGrowsWhenAllAreHeld) {
  CHttpListenerPoolService pool;
  std::shared_ptr<CTndHttpListener2> first = pool.GetListener();
  std::shared_ptr<CTndHttpListener2> second;
  ASSERT_TRUE(pool.GetListener(second));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());

  CTndHttpListener2* released = first.get();
  std::shared_ptr<CTndHttpListener2> copy = first;
  first.reset();
  EXPECT_NE(pool.GetListener().get(), released) << "a copy still holds it";
  copy.reset();
  EXPECT_EQ(pool.GetListener().get(), released);
}

TEST_F(HttpListenerPoolServiceTest, ConcurrentCallersGetDistinctClients) {
  CHttpListenerPoolService pool;
  std::vector<std::shared_ptr<CTndHttpListener2>> held(8);
  std::vector<std::thread> callers;
  for (auto& slot : held) {
    callers.emplace_back([&pool, &slot] { slot = pool.GetListener(); });
  }
  for (std::thread& caller : callers) {
    caller.join();
  }
  std::set<CTndHttpListener2*> distinct;
  for (const auto& client : held) {
    ASSERT_NE(client, nullptr);
    distinct.insert(client.get());
  }
  EXPECT_EQ(distinct.size(), held.size());
}

TEST_F(HttpListenerPoolServiceTest, AReusedClientStartsAfreshWithThePoolSettings) {
  SHttpListenerSettings settings;
  settings.connectTimeoutSeconds = 7;
  settings.caFile = "authorities.pem";
  CHttpListenerPoolService pool(settings);
  CHttpCallRecorder firstHolder;
  CHttpCallRecorder secondHolder;
  std::shared_ptr<CTndHttpListener2> client = pool.GetListener();
  EXPECT_EQ(client->GetSettings().connectTimeoutSeconds, 7);
  EXPECT_EQ(client->GetSettings().caFile, "authorities.pem");
  firstHolder.Attach(*client);
  client->SetConnectTimeout(1);
  client->NewRequestId();
  ASSERT_TRUE(client->Get(Url("/status/200")));
  ASSERT_TRUE(firstHolder.WaitForCalls(1));
  // Not reused while its worker is still in the callback.
  ASSERT_TRUE(client->WaitIdle(std::chrono::seconds(10)));
  CTndHttpListener2* released = client.get();
  client.reset();

  client = pool.GetListener();
  ASSERT_EQ(client.get(), released);
  EXPECT_EQ(client->GetSettings().connectTimeoutSeconds, 7);
  EXPECT_EQ(client->GetResponseBody(), "");
  EXPECT_EQ(client->GetRequestId(), 0u);
  secondHolder.Attach(*client);
  ASSERT_TRUE(client->Get(Url("/status/201")));
  ASSERT_TRUE(secondHolder.WaitForCalls(1));
  EXPECT_EQ(secondHolder.Last().httpStatus, 201);
  EXPECT_EQ(firstHolder.Calls().size(), 1u) << "the first holder's callbacks are gone";
}

TEST_F(HttpListenerPoolServiceTest, AReleasedClientFinishesItsRequestsWithoutCallingBack) {
  CHttpCallRecorder recorder;
  CTestGate reached;
  CTestGate release;
  CHttpListenerPoolService pool;
  std::shared_ptr<CTndHttpListener2> client = pool.GetListener();
  recorder.Attach(*client);
  HoldInFirstProgress(*client, reached, release);
  ASSERT_TRUE(client->Post(Url("/echo"), "first"));
  ASSERT_TRUE(client->Post(Url("/mark/released-post"), "second"));
  ASSERT_TRUE(reached.Wait());
  client.reset();
  release.Open();

  std::shared_ptr<CTndHttpListener2> checker = pool.GetListener();
  CHttpCallRecorder probe;
  probe.Attach(*checker);
  ASSERT_TRUE(checker->Get(Url("/marked/released-post?timeout_ms=10000")));
  ASSERT_TRUE(probe.WaitForCalls(1));
  EXPECT_EQ(probe.Last().httpStatus, 200) << "the released client still sent its queued POST";
  checker.reset();
  pool.Shutdown();
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(HttpListenerPoolServiceTest, AnAbortedAndReleasedClientNeverCallsBack) {
  CHttpCallRecorder recorder;
  CTestGate reached;
  CTestGate release;
  CHttpListenerPoolService pool;
  std::shared_ptr<CTndHttpListener2> client = pool.GetListener();
  recorder.Attach(*client);
  HoldInFirstProgress(*client, reached, release);
  ASSERT_TRUE(client->Get(Url("/slow?chunks=200&chunk=10&delay_ms=50")));
  ASSERT_TRUE(reached.Wait());
  EXPECT_TRUE(client->Abort());
  // Queued after the abort, so it runs; once the server has it, the aborted
  // request before it has ended.
  ASSERT_TRUE(client->Get(Url("/mark/after-abort")));
  client.reset();
  release.Open();

  std::shared_ptr<CTndHttpListener2> checker = pool.GetListener();
  CHttpCallRecorder probe;
  probe.Attach(*checker);
  ASSERT_TRUE(checker->Get(Url("/marked/after-abort?timeout_ms=10000")));
  ASSERT_TRUE(probe.WaitForCalls(1));
  EXPECT_EQ(probe.Last().httpStatus, 200);
  EXPECT_TRUE(recorder.Calls().empty());
}

// A holder that lets its client go while the client's completion still runs
// (a cancel from another thread) must not see that client handed to someone
// else: the callback could still send on it.
TEST_F(HttpListenerPoolServiceTest, AClientInsideItsCallbackIsNotHandedOutAgain) {
  CTestGate reached;
  CTestGate release;
  CHttpListenerPoolService pool;
  std::shared_ptr<CTndHttpListener2> client = pool.GetListener();
  CTndHttpListener2* busy = client.get();
  client->SetCompletedCallback([&reached, &release](CTndHttpListener2*, int32_t) {
    reached.Open();
    release.Wait();
  });
  ASSERT_TRUE(client->Get(Url("/status/200")));
  ASSERT_TRUE(reached.Wait());
  client.reset();

  std::shared_ptr<CTndHttpListener2> other = pool.GetListener();
  EXPECT_NE(other.get(), busy) << "handed out while its callback runs";
  release.Open();
}

// A pooled client waits for its next holder, which never reads the last
// reply: a list of megabytes kept there stayed resident for the session.
TEST_F(HttpListenerPoolServiceTest, AReleasedClientKeepsNoReply) {
  constexpr size_t kBodyBytes = 16 * 65536;
  const std::string large = Url("/slow?chunks=16&chunk=65536&delay_ms=0");
  CHttpListenerPoolService pool;
  {
    SCOPED_TRACE("released after its holder read the reply");
    CHttpCallRecorder recorder;
    std::shared_ptr<CTndHttpListener2> client = pool.GetListener();
    recorder.Attach(*client);
    ASSERT_TRUE(client->Get(large));
    ASSERT_TRUE(recorder.WaitForCalls(1));
    EXPECT_EQ(client->GetResponseBody().size(), kBodyBytes);
    CTndHttpListener2* released = client.get();
    client.reset();
    EXPECT_LT(released->GetResponseBytes(), 1024u);
  }
  {
    SCOPED_TRACE("released while the reply still comes");
    CTestGate reached;
    CTestGate release;
    std::shared_ptr<CTndHttpListener2> client = pool.GetListener();
    HoldInFirstProgress(*client, reached, release);
    ASSERT_TRUE(client->Get(large));
    ASSERT_TRUE(reached.Wait());
    CTndHttpListener2* released = client.get();
    client.reset();
    release.Open();
    // The pool hands the client out again once its request has ended.
    std::vector<std::shared_ptr<CTndHttpListener2>> others;
    std::shared_ptr<CTndHttpListener2> again;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((again = pool.GetListener()).get() != released && std::chrono::steady_clock::now() < deadline) {
      others.push_back(std::move(again));
      std::this_thread::yield();
    }
    ASSERT_EQ(again.get(), released);
    EXPECT_LT(again->GetResponseBytes(), 1024u);
  }
}

TEST_F(HttpListenerPoolServiceTest, ShutdownAbortsHeldClientsAndEndsHandingOut) {
  CHttpCallRecorder recorder;
  CTestGate reached;
  CTestGate release;
  CHttpListenerPoolService pool;
  std::shared_ptr<CTndHttpListener2> client = pool.GetListener();
  recorder.Attach(*client);
  HoldInFirstProgress(*client, reached, release);
  release.Open();
  ASSERT_TRUE(client->Get(Url("/slow?chunks=200&chunk=10&delay_ms=50")));
  ASSERT_TRUE(reached.Wait());
  pool.Shutdown();
  ASSERT_TRUE(recorder.WaitForCalls(1));
  EXPECT_EQ(recorder.Last().transferCode, CTndHttpListener2::kTransferAborted);

  EXPECT_EQ(pool.GetListener(), nullptr);
  std::shared_ptr<CTndHttpListener2> none;
  EXPECT_FALSE(pool.GetListener(none));
  EXPECT_EQ(none, nullptr);
}

TEST_F(HttpListenerPoolServiceTest, IsFoundByItsGuidOnceTheContainerStarts) {
  CTndPokerServiceFactories factories;
  ASSERT_TRUE(TndRegisterHttpListenerPoolService(factories));
  EXPECT_FALSE(TndRegisterHttpListenerPoolService(factories));
  CTndBasicPokerServiceContainer container(factories);
  container.CreateServices(ETndServiceTrigger::ContainerInit, CTndVariant());
  ITndPokerLibService* service = nullptr;
  ASSERT_TRUE(container.QueryService(kHttpListenerPoolServiceGuid, &service));
  auto* pool = dynamic_cast<IHttpListenerPoolService*>(service);
  ASSERT_NE(pool, nullptr);
  EXPECT_NE(pool->GetListener(), nullptr);
}

}  // namespace
}  // namespace tndpokerlib
