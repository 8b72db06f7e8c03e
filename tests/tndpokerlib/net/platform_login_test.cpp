#include "tndpokerlib/net/platform_login.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/http_url.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/net/canned_http_server.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"

namespace tndpokerlib {
namespace {

using TndRecord::Member;

class PlatformLoginTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_server.IsRunning()); }

  // Runs one login against the canned reply and answers the one message it posted.
  CRecordingPoster::SPost LoginWithReply(int status, const std::string& reply) {
    m_server.SetReply(status, reply);
    auto poster = std::make_shared<CRecordingPoster>();
    CTndPlatformLogin login(poster, std::make_shared<CTndHttpListener2>());
    EXPECT_TRUE(login.RequestToken(m_server.Url("/poker/gettoken"), "T1-ticket", "desktop-linux"));
    EXPECT_TRUE(poster->WaitFor([](const auto& posts) { return !posts.empty(); }));
    const auto posts = poster->Posts();
    EXPECT_EQ(posts.size(), 1u);
    return posts.empty() ? CRecordingPoster::SPost{0, {}, false} : posts[0];
  }

  CCannedHttpServer m_server;
};

TEST_F(PlatformLoginTest, SendsTheTicketAsJson) {
  LoginWithReply(200, ReadNetTestFile("login_reply.json"));
  const auto requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/poker/gettoken");
  EXPECT_NE(requests[0].headers.find("Content-Type: application/json"), std::string::npos);
  EXPECT_EQ(requests[0].body, R"({"clientid":"desktop-linux","ticket":"T1-ticket"})");
}

// Against the shared loopback test server, which answers its "/html" page
// with the reply given in the query.
TEST(PlatformLoginAnswersTest, EachAnswerPostsItsMessage) {
  CTestHttpServer server;
  ASSERT_TRUE(server.IsRunning());
  auto login = [&server](const char* replyFile) {
    auto poster = std::make_shared<CRecordingPoster>();
    CTndPlatformLogin login(poster, std::make_shared<CTndHttpListener2>());
    const std::string url = server.Url("/html?html=" + TndHttpEscapeQueryText(ReadNetTestFile(replyFile)));
    EXPECT_TRUE(login.RequestToken(url, "T1-ticket", "desktop-linux"));
    EXPECT_TRUE(poster->WaitFor([](const auto& posts) { return !posts.empty(); }));
    const auto posts = poster->Posts();
    EXPECT_EQ(posts.size(), 1u);
    return posts.empty() ? CRecordingPoster::SPost{0, {}, false} : posts[0];
  };
  {
    SCOPED_TRACE("success");
    const auto post = login("login_reply.json");
    EXPECT_EQ(post.id, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED);
    EXPECT_FALSE(post.mainWindowOnly);
    EXPECT_EQ(Member(Member(post.data, "xmpp"), "username").GetStringRef(), "u1");
    EXPECT_EQ(Member(post.data, "statusjid").GetStringRef(), "status.poker.test");
  }
  {
    SCOPED_TRACE("registration needed");
    const auto post = login("registration_needed.json");
    EXPECT_EQ(post.id, VRM_TNDPOKERLIB_REGISTRATION_NEEDED);
    EXPECT_EQ(Member(Member(post.data, "details"), "availableavatars").Count(), 3u);
  }
  {
    SCOPED_TRACE("alias reserved");
    const auto post = login("alias_reserved.json");
    EXPECT_EQ(post.id, VRM_TNDPOKERLIB_REGISTRATION_ERROR);
    EXPECT_EQ(Member(post.data, "errorcode").GetStringRef(), "ALIAS_RESERVED");
    EXPECT_EQ(Member(Member(post.data, "details"), "suggestions").Count(), 2u);
  }
  {
    SCOPED_TRACE("plain failure");
    const auto post = login("login_failed.json");
    EXPECT_EQ(post.id, VRM_TNDPOKERLIB_LOGIN_FAILED);
    EXPECT_EQ(Member(post.data, "status").GetStringRef(), "error");
    EXPECT_EQ(Member(post.data, "errorCode").GetStringRef(), "INVALID_TICKET");
    EXPECT_EQ(Member(Member(post.data, "details"), "message").GetStringRef(), "Your ticket has expired.");
  }
}

TEST_F(PlatformLoginTest, EveryRegistrationRefusalIsARegistrationError) {
  for (const char* code : {"ALIAS_RESERVED", "DAILY_LIMIT_REACHED", "INVALID_AVATARID", "ALIAS_BANNED", "INVALID_ALIAS",
                           "REGISTRATION_TIMEOUT"}) {
    SCOPED_TRACE(code);
    auto poster = std::make_shared<CRecordingPoster>();
    CTndPlatformLogin login(poster, nullptr);
    login.HandleReply(200, std::string(R"({"status":"error","errorcode":")") + code + R"(","details":{"a":1}})");
    ASSERT_EQ(poster->Posts().size(), 1u);
    EXPECT_EQ(poster->Posts()[0].id, VRM_TNDPOKERLIB_REGISTRATION_ERROR);
    EXPECT_EQ(Member(poster->Posts()[0].data, "errorcode").GetStringRef(), code);
  }
}

TEST_F(PlatformLoginTest, RepliesThatAreNoSessionFailTheLogin) {
  const struct {
    const char* name;
    int status;
    std::string body;
    const char* errorCode;
  } cases[] = {
      {"server error", 500, R"({"status":"error"})", "HTTP_500"},
      {"not JSON", 200, "<html>busy</html>", "HTTP_200"},
      {"empty", 200, "", "HTTP_200"},
      {"ok without account", 200, R"({"status":"ok"})", "HTTP_200"},
      {"session on an error status", 503, ReadNetTestFile("login_reply.json"), "HTTP_503"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    auto poster = std::make_shared<CRecordingPoster>();
    CTndPlatformLogin login(poster, nullptr);
    EXPECT_FALSE(login.HandleReply(entry.status, entry.body));
    ASSERT_EQ(poster->Posts().size(), 1u);
    EXPECT_EQ(poster->Posts()[0].id, VRM_TNDPOKERLIB_LOGIN_FAILED);
    EXPECT_EQ(Member(poster->Posts()[0].data, "errorCode").GetStringRef(), entry.errorCode);
    EXPECT_EQ(Member(poster->Posts()[0].data, "details").GetType(), CTndVariant::TYPE_MAP);
  }
}

TEST_F(PlatformLoginTest, AServerThatCannotBeReachedFailsTheLogin) {
  auto poster = std::make_shared<CRecordingPoster>();
  std::string url;
  {
    CCannedHttpServer gone;
    url = gone.Url("/poker/gettoken");
  }
  CTndPlatformLogin login(poster, std::make_shared<CTndHttpListener2>());
  ASSERT_TRUE(login.RequestToken(url, "T1-ticket", "desktop-linux"));
  ASSERT_TRUE(poster->WaitForPost(VRM_TNDPOKERLIB_LOGIN_FAILED));
  EXPECT_EQ(Member(poster->Posts()[0].data, "errorCode").GetStringRef(), "TRANSFER_7");
}

TEST_F(PlatformLoginTest, TheRepeatedLoginCarriesTheChosenIdentity) {
  m_server.SetReply(200, ReadNetTestFile("login_reply.json"));
  auto poster = std::make_shared<CRecordingPoster>();
  CTndPlatformLogin login(poster, std::make_shared<CTndHttpListener2>());
  ASSERT_TRUE(login.RequestTokenWithIdentity(m_server.Url("/poker/gettoken"), "T1-ticket", "desktop-linux", "ann", 9));
  ASSERT_TRUE(poster->WaitForPost(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
  ASSERT_EQ(m_server.Requests().size(), 1u);
  EXPECT_EQ(m_server.Requests()[0].body,
            R"({"alias":"ann","avatarid":9,"clientid":"desktop-linux","ticket":"T1-ticket"})");
}

}  // namespace
}  // namespace tndpokerlib
