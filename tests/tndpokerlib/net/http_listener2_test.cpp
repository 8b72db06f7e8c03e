#include "tndpokerlib/net/http_listener2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/parameter_set.h"
#include "libvint/core/boss.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/net/http_call_recorder.h"

namespace tndpokerlib {
namespace {

// The bytes the server's /bytes endpoint sends: byte i is i % 251.
std::string PatternBytes(size_t begin, size_t end) {
  std::string bytes;
  for (size_t i = begin; i < end; ++i) {
    bytes.push_back(static_cast<char>(i % 251));
  }
  return bytes;
}

using tndtest::ReadFile;

class HttpListener2Test : public testing::Test {
 protected:
  static void SetUpTestSuite() { s_server = new CTestHttpServer(); }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(s_server->IsRunning()); }

  static std::string Url(const std::string& path) { return s_server->Url(path); }

  // Runs one GET on a client of its own and returns its one callback.
  static SHttpCall GetOnce(const std::string& url, const TndHttpHeaderLines& headers = {},
                           const SHttpListenerSettings& settings = {}) {
    CHttpCallRecorder recorder;
    CTndHttpListener2 client(settings);
    recorder.Attach(client);
    EXPECT_TRUE(client.Get(url, headers));
    EXPECT_TRUE(recorder.WaitForCalls(1));
    return recorder.Last();
  }

  static CTestHttpServer* s_server;
};

CTestHttpServer* HttpListener2Test::s_server = nullptr;

TEST_F(HttpListener2Test, CompletesWithEveryHttpStatusAndItsBody) {
  const struct {
    int status;
    const char* body;
  } cases[] = {{200, "status 200\n"}, {201, "status 201\n"}, {204, ""},
               {404, "status 404\n"}, {500, "status 500\n"}, {503, "status 503\n"}};
  for (const auto& c : cases) {
    const SHttpCall call = GetOnce(Url("/status/" + std::to_string(c.status)));
    EXPECT_TRUE(call.completed) << c.status;
    EXPECT_EQ(call.transferCode, 0) << c.status;
    EXPECT_EQ(call.httpStatus, c.status);
    EXPECT_EQ(call.body, c.body) << c.status;
  }
}

TEST_F(HttpListener2Test, SendsHeaderLinesAndKeepsTheResponseHeaders) {
  const SHttpCall echo = GetOnce(Url("/echo"), {"X-Custom: abc", "X-Second: 2"});
  EXPECT_NE(echo.body.find("\"X-Custom\": \"abc\""), std::string::npos) << echo.body;
  EXPECT_NE(echo.body.find("\"X-Second\": \"2\""), std::string::npos) << echo.body;

  const SHttpCall reply = GetOnce(Url("/status/200?header=X-Reply:42"));
  EXPECT_EQ(reply.headers.rfind("HTTP/1.1 200", 0), 0u) << reply.headers;
  EXPECT_NE(reply.headers.find("X-Reply: 42\r\n"), std::string::npos) << reply.headers;
  EXPECT_EQ(reply.headers.find("status 200"), std::string::npos) << "the body is not part of the headers";
}

TEST_F(HttpListener2Test, PostSendsTheBodyWithTheJsonHeader) {
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.Post(Url("/echo"), "{\"playerid\":\"u1\"}", TndContentTypeJsonHeaders));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  const std::string echo = recorder.Last().body;
  EXPECT_NE(echo.find("\"method\": \"POST\""), std::string::npos) << echo;
  EXPECT_NE(echo.find("\"Content-Type\": \"application/json\""), std::string::npos) << echo;
  EXPECT_NE(echo.find("\"body\": \"{\\\"playerid\\\":\\\"u1\\\"}\""), std::string::npos) << echo;
}

TEST_F(HttpListener2Test, PostWithAnEmptyBodySendsZeroLength) {
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.Post(Url("/echo"), ""));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  const std::string echo = recorder.Last().body;
  EXPECT_NE(echo.find("\"Content-Length\": \"0\""), std::string::npos) << echo;
  EXPECT_NE(echo.find("\"body\": \"\""), std::string::npos) << echo;
}

TEST_F(HttpListener2Test, HeadGetsTheHeadersWithoutABody) {
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.Head(Url("/status/200")));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  const SHttpCall call = recorder.Last();
  EXPECT_TRUE(call.completed);
  EXPECT_EQ(call.httpStatus, 200);
  EXPECT_EQ(call.body, "");
  EXPECT_NE(call.headers.find("Content-Length: 11"), std::string::npos) << call.headers;
}

TEST_F(HttpListener2Test, GetWithAQueryAppendsItSortedAndEscaped) {
  CTndParameterSet query;
  query.Add("b", "2 3");
  query.Add("a", "x&y");
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.Get(Url("/echo/"), &query, {}));
  ASSERT_TRUE(client.GetWithQuery(Url("/echo/"), &query));
  ASSERT_TRUE(client.GetWithQuery(Url("/echo")));
  ASSERT_TRUE(recorder.WaitForCalls(3));
  const std::vector<SHttpCall> calls = recorder.Calls();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NE(calls[i].body.find("\"path\": \"/echo\", \"query\": \"a=x%26y&b=2%203\""), std::string::npos)
        << calls[i].body;
  }
  EXPECT_NE(calls[2].body.find("\"query\": \"\""), std::string::npos) << calls[2].body;
}

TEST_F(HttpListener2Test, RevalidatesWithTheETagAndGets304) {
  const SHttpCall first = GetOnce(Url("/etag/v1"));
  EXPECT_EQ(first.httpStatus, 200);
  EXPECT_EQ(first.body, "etag v1 body\n");
  EXPECT_NE(first.headers.find("ETag: \"v1\"\r\n"), std::string::npos) << first.headers;

  const SHttpCall unchanged = GetOnce(Url("/etag/v1"), {"If-None-Match: \"v1\""});
  EXPECT_TRUE(unchanged.completed);
  EXPECT_EQ(unchanged.httpStatus, 304);
  EXPECT_EQ(unchanged.body, "");
  EXPECT_NE(unchanged.headers.find("Cache-Control: max-age=30"), std::string::npos) << unchanged.headers;

  const SHttpCall stale = GetOnce(Url("/etag/v1"), {"If-None-Match: \"v0\""});
  EXPECT_EQ(stale.httpStatus, 200);
}

TEST_F(HttpListener2Test, DecodesGzipReplies) {
  const SHttpCall call = GetOnce(Url("/gzip?size=5000"));
  EXPECT_NE(call.headers.find("Content-Encoding: gzip"), std::string::npos) << call.headers;
  ASSERT_EQ(call.body.size(), 5000u);
  EXPECT_EQ(call.body.substr(0, 37), "abcdefghijklmnopqrstuvwxyz0123456789\n");
}

TEST_F(HttpListener2Test, KeepsCookiesBetweenRequests) {
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.Get(Url("/cookies/set?session=abc")));
  ASSERT_TRUE(client.Get(Url("/cookies")));
  ASSERT_TRUE(recorder.WaitForCalls(2));
  EXPECT_EQ(recorder.Last().body, "session=abc");
}

TEST_F(HttpListener2Test, ReportsProgressUpToTheWholeBodyOnTheWorkerThread) {
  std::mutex mutex;
  std::vector<std::pair<int64_t, int64_t>> reports;
  std::thread::id progressThread;
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  client.SetProgressCallback([&](CTndHttpListener2*, int64_t total, int64_t now, int64_t, int64_t) {
    const std::lock_guard<std::mutex> lock(mutex);
    reports.emplace_back(total, now);
    progressThread = std::this_thread::get_id();
  });
  ASSERT_TRUE(client.Get(Url("/slow?chunks=4&chunk=1000&delay_ms=20")));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  const std::lock_guard<std::mutex> lock(mutex);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(int64_t{4000}, int64_t{4000}));
  for (size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].second, reports[i - 1].second);
  }
  EXPECT_EQ(progressThread, recorder.Last().thread);
  EXPECT_NE(progressThread, std::this_thread::get_id());
}

// A client whose first request is under way (its first body bytes have
// arrived once `receiving` opens), reporting to the recorder.
class CRunningSlowRequest {
 public:
  CRunningSlowRequest(const std::string& url, CHttpCallRecorder& recorder)
      : client(std::make_unique<CTndHttpListener2>()) {
    recorder.Attach(*client);
    client->SetProgressCallback([this](CTndHttpListener2*, int64_t, int64_t downloaded, int64_t, int64_t) {
      if (downloaded > 0) {
        receiving.Open();
      }
    });
    client->NewRequestId();
    EXPECT_TRUE(client->Get(url));
  }

  CTestGate receiving;
  std::unique_ptr<CTndHttpListener2> client;
};

constexpr const char* kTenSecondReply = "/slow?chunks=200&chunk=10&delay_ms=50";

TEST_F(HttpListener2Test, AbortEndsTheRunningTransferWithCode42) {
  CHttpCallRecorder recorder;
  CRunningSlowRequest slow(Url(kTenSecondReply), recorder);
  ASSERT_TRUE(slow.receiving.Wait());
  EXPECT_FALSE(slow.client->SetCompletedCallback(nullptr)) << "callbacks stay while a request runs";
  EXPECT_TRUE(slow.client->Abort());
  ASSERT_TRUE(recorder.WaitForCalls(1));
  const SHttpCall call = recorder.Last();
  EXPECT_FALSE(call.completed);
  EXPECT_EQ(call.transferCode, CTndHttpListener2::kTransferAborted);
  EXPECT_FALSE(slow.client->Abort()) << "nothing runs any more";
  EXPECT_FALSE(CTndHttpListener2().Abort());
}

TEST_F(HttpListener2Test, AbortCancelsTheWaitingRequestsToo) {
  CHttpCallRecorder recorder;
  CRunningSlowRequest slow(Url(kTenSecondReply), recorder);
  const uint64_t firstId = slow.client->GetRequestId();
  const uint64_t secondId = slow.client->NewRequestId();
  ASSERT_TRUE(slow.client->Get(Url("/mark/cancelled-before-start")));
  ASSERT_TRUE(slow.receiving.Wait());
  EXPECT_TRUE(slow.client->Abort());
  ASSERT_TRUE(recorder.WaitForCalls(2));
  const std::vector<SHttpCall> calls = recorder.Calls();
  EXPECT_EQ(calls[0].transferCode, CTndHttpListener2::kTransferAborted);
  EXPECT_EQ(calls[0].requestId, firstId);
  EXPECT_EQ(calls[1].transferCode, CTndHttpListener2::kTransferAborted);
  EXPECT_EQ(calls[1].requestId, secondId);
  EXPECT_EQ(GetOnce(Url("/marked/cancelled-before-start?timeout_ms=0")).httpStatus, 404)
      << "the cancelled request never reached the server";
}

TEST_F(HttpListener2Test, DestroyingTheClientMidTransferJoinsWithoutCallingBack) {
  CHttpCallRecorder recorder;
  CRunningSlowRequest slow(Url(kTenSecondReply), recorder);
  ASSERT_TRUE(slow.receiving.Wait());
  slow.client.reset();
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(HttpListener2Test, RunsTheQueuedRequestsInOrderOnOneWorkerThread) {
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  std::vector<uint64_t> ids;
  for (const char* path : {"/slow?chunks=2&chunk=10&delay_ms=30", "/status/201", "/status/202"}) {
    ids.push_back(client.NewRequestId());
    ASSERT_TRUE(client.Get(Url(path)));
  }
  EXPECT_EQ(client.GetRequestId(), ids.back()) << "off the worker thread: the id new requests get";
  ASSERT_TRUE(recorder.WaitForCalls(3));
  const std::vector<SHttpCall> calls = recorder.Calls();
  const int statuses[] = {200, 201, 202};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].httpStatus, statuses[i]);
    EXPECT_EQ(calls[i].requestId, ids[i]) << "inside a callback: the id of the request that ended";
    EXPECT_EQ(calls[i].thread, calls[0].thread);
  }
  EXPECT_NE(calls[0].thread, std::this_thread::get_id());
}

TEST_F(HttpListener2Test, RequestIdsComeFromOneProcessWideCounter) {
  CTndHttpListener2 first;
  CTndHttpListener2 second;
  EXPECT_EQ(first.GetRequestId(), 0u);
  const uint64_t a = first.NewRequestId();
  const uint64_t b = second.NewRequestId();
  const uint64_t c = first.NewRequestId();
  EXPECT_GT(a, 0u);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, b + 1);
  EXPECT_EQ(first.GetRequestId(), c);
  EXPECT_EQ(second.GetRequestId(), b);
}

TEST_F(HttpListener2Test, CallbacksMayBeReplacedFromTheLastCallbackToChainARequest) {
  CHttpCallRecorder chained;
  CTestGate firstDone;
  std::atomic<bool> replaced{false};
  CTndHttpListener2 client;
  client.SetCompletedCallback([&](CTndHttpListener2* c, int32_t) {
    chained.Attach(*c);
    replaced = c->Get(Url("/status/202"));
    firstDone.Open();
  });
  ASSERT_TRUE(client.Get(Url("/status/200")));
  ASSERT_TRUE(firstDone.Wait());
  EXPECT_TRUE(replaced);
  ASSERT_TRUE(chained.WaitForCalls(1));
  EXPECT_EQ(chained.Last().httpStatus, 202);
}

TEST_F(HttpListener2Test, ClientMayBeDestroyedFromItsOwnCallback) {
  auto holder = std::make_shared<std::shared_ptr<CTndHttpListener2>>(std::make_shared<CTndHttpListener2>());
  CTestGate destroyed;
  (*holder)->SetCompletedCallback([holder, &destroyed](CTndHttpListener2*, int32_t) {
    holder->reset();
    destroyed.Open();
  });
  CTndHttpListener2* client = holder->get();
  ASSERT_TRUE(client->Get(Url("/status/200")));
  ASSERT_TRUE(destroyed.Wait());
  EXPECT_EQ(*holder, nullptr);
  // The worker goes on after the callback returns; AddressSanitizer reports
  // it if it touches the destroyed client.
}

TEST_F(HttpListener2Test, DownloadWritesTheBodyIntoAnEmptiedFile) {
  const CTempDir dir;
  const std::string path = dir.WriteFile("download.bin", std::string(20000, 'x'));
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.DownloadToFile(Url("/bytes?size=10000"), path));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  EXPECT_EQ(recorder.Last().httpStatus, 200);
  EXPECT_EQ(recorder.Last().body, "");
  EXPECT_EQ(ReadFile(path), PatternBytes(0, 10000));
}

TEST_F(HttpListener2Test, DownloadOverTheFileLimitFailsWithCode63) {
  const CTempDir dir;
  const std::string path = dir.Path() + "big.bin";
  SHttpListenerSettings settings;
  settings.maxFileBytes = 5000;
  settings.maxResponseBytes = 1000;
  for (const int size : {5000, 5001}) {
    CHttpCallRecorder recorder;
    CTndHttpListener2 client(settings);
    recorder.Attach(client);
    ASSERT_TRUE(client.DownloadToFile(Url("/bytes?size=" + std::to_string(size)), path));
    ASSERT_TRUE(recorder.WaitForCalls(1));
    EXPECT_EQ(recorder.Last().completed, size == 5000) << size;
    EXPECT_EQ(recorder.Last().transferCode, size == 5000 ? 0 : 63) << size;
  }
}

TEST_F(HttpListener2Test, ResumeFetchesOnlyTheMissingBytes) {
  const CTempDir dir;
  const std::string path = dir.WriteFile("partial.bin", PatternBytes(0, 4000));
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.ResumeDownloadToFile(Url("/bytes?size=10000"), path));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  EXPECT_TRUE(recorder.Last().completed);
  EXPECT_EQ(recorder.Last().httpStatus, 206);
  EXPECT_EQ(ReadFile(path), PatternBytes(0, 10000));
}

TEST_F(HttpListener2Test, ResumeFailsAndKeepsThePartWhenTheServerIgnoresTheRange) {
  const CTempDir dir;
  const std::string path = dir.WriteFile("partial.bin", PatternBytes(0, 4000));
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.ResumeDownloadToFile(Url("/bytes?size=10000&norange=1"), path));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  EXPECT_FALSE(recorder.Last().completed);
  EXPECT_EQ(recorder.Last().transferCode, 33);
  EXPECT_EQ(ReadFile(path), PatternBytes(0, 4000));
}

TEST_F(HttpListener2Test, DownloadKeepsAnErrorPageOutOfTheFile) {
  const CTempDir dir;
  const std::string path = dir.WriteFile("download.bin", "old content");
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.DownloadToFile(Url("/status/404"), path));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  EXPECT_TRUE(recorder.Last().completed);
  EXPECT_EQ(recorder.Last().httpStatus, 404);
  EXPECT_EQ(recorder.Last().body, "status 404\n");
  EXPECT_EQ(ReadFile(path), "");
}

TEST_F(HttpListener2Test, DownloadFailsWhenTheFileCannotBeCreated) {
  const CTempDir dir;
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  ASSERT_TRUE(client.DownloadToFile(Url("/bytes?size=10"), dir.Path() + "missing/folder/file.bin"));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  EXPECT_FALSE(recorder.Last().completed);
  EXPECT_EQ(recorder.Last().transferCode, 23);
}

TEST_F(HttpListener2Test, ConnectTimeOutEndsATransferToAPortThatNeverAccepts) {
  const std::string blackholePort = GetOnce(Url("/blackhole-port")).body;
  ASSERT_FALSE(blackholePort.empty());
  CHttpCallRecorder recorder;
  CTndHttpListener2 client;
  recorder.Attach(client);
  client.SetConnectTimeout(1);
  ASSERT_TRUE(client.Get("http://127.0.0.1:" + blackholePort + "/"));
  ASSERT_TRUE(recorder.WaitForCalls(1));
  EXPECT_FALSE(recorder.Last().completed);
  EXPECT_EQ(recorder.Last().transferCode, 28);
}

TEST_F(HttpListener2Test, RefusesReplyBodiesOverTheLimitCountedDecoded) {
  SHttpListenerSettings settings;
  settings.maxResponseBytes = 1000;
  const struct {
    const char* path;
    bool accepted;
  } cases[] = {{"/bytes?size=1000", true}, {"/bytes?size=1001", false}, {"/gzip?size=5000", false}};
  for (const auto& c : cases) {
    const SHttpCall call = GetOnce(Url(c.path), {}, settings);
    EXPECT_EQ(call.completed, c.accepted) << c.path;
    EXPECT_EQ(call.transferCode, c.accepted ? 0 : 63) << c.path;
  }
}

TEST_F(HttpListener2Test, RefusesPlainHttpBeyondLoopbackAndOtherSchemes) {
  const std::string port = std::to_string(s_server->Port());
  const std::string refused[] = {"http://0.0.0.0:" + port + "/mark/refused", "ftp://127.0.0.1:" + port + "/x",
                                 "file:///refused.txt"};
  for (const std::string& url : refused) {
    const SHttpCall call = GetOnce(url);
    EXPECT_FALSE(call.completed) << url;
    EXPECT_EQ(call.transferCode, 1) << url;
  }
  EXPECT_EQ(GetOnce(Url("/marked/refused?timeout_ms=0")).httpStatus, 404);
  EXPECT_EQ(GetOnce("http://localhost:" + port + "/status/200").httpStatus, 200);
}

TEST_F(HttpListener2Test, EndsAtARedirectWithoutFollowingIt) {
  const std::string port = std::to_string(s_server->Port());
  for (const std::string& target :
       {std::string("file:///etc/hostname"), "http://127.0.0.1:" + port + "/mark/redirected"}) {
    const SHttpCall call = GetOnce(Url("/redirect?to=" + target));
    EXPECT_TRUE(call.completed) << target;
    EXPECT_EQ(call.httpStatus, 302) << target;
    EXPECT_EQ(call.body, "") << target;
  }
  EXPECT_EQ(GetOnce(Url("/marked/redirected?timeout_ms=0")).httpStatus, 404) << "the target was never asked";
}

// Keeps the lines the engine would hand to the client log.
class CRecordingLog : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.emplace_back(line);
  }
  std::vector<std::string> Lines() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

TEST_F(HttpListener2Test, LogsAFailureWithoutItsQueryOrCredentials) {
  CRecordingLog log;
  libvint::CBoss::GetInstance()->SetExternalLog(&log);
  GetOnce("http://player:hunter2@0.0.0.0:1/login?ticket=T1&token=S3CR3T");
  libvint::CBoss::GetInstance()->SetExternalLog(nullptr);
  libvint::CBoss::Shutdown();
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("GET http://0.0.0.0:1/login failed: 1"), std::string::npos) << lines[0];
  for (const char* secret : {"hunter2", "player", "T1", "S3CR3T"}) {
    EXPECT_EQ(lines[0].find(secret), std::string::npos) << lines[0];
  }
}

}  // namespace
}  // namespace tndpokerlib
