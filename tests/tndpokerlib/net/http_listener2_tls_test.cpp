#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/net/http_call_recorder.h"
#include "tndpokerlib/net/http_listener2.h"

namespace tndpokerlib {
namespace {

// A certificate authority made for the suite and two HTTPS servers with
// certificates it signed: one for 127.0.0.1, one for another name.
class HttpListener2TlsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new CTempDir();
    const std::string d = s_dir->Path();
    const std::string newKey = "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    const std::string sign = "openssl x509 -req -days 2 -copy_extensions copy -CA " + d + "ca.pem -CAkey " + d +
                             "ca.key -CAcreateserial -CAserial " + d + "ca.srl ";
    const std::string commands[] = {
        newKey + "-x509 -days 2 -subj /CN=Loopback-Test-CA -keyout " + d + "ca.key -out " + d + "ca.pem",
        newKey + "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " + d + "loopback.key -out " + d +
            "loopback.csr",
        sign + "-in " + d + "loopback.csr -out " + d + "loopback.pem",
        newKey + "-subj /CN=other.test -addext subjectAltName=DNS:other.test -keyout " + d + "other.key -out " + d +
            "other.csr",
        sign + "-in " + d + "other.csr -out " + d + "other.pem",
    };
    for (const std::string& command : commands) {
      s_certificatesMade = std::system((command + " >/dev/null 2>&1").c_str()) == 0;
      if (!s_certificatesMade) {
        return;
      }
    }
    s_loopback = new CTestHttpServer(d + "loopback.pem", d + "loopback.key");
    s_otherName = new CTestHttpServer(d + "other.pem", d + "other.key");
  }

  static void TearDownTestSuite() {
    delete s_loopback;
    delete s_otherName;
    delete s_dir;
  }

  void SetUp() override {
    ASSERT_TRUE(s_certificatesMade) << "openssl could not make the test certificates";
    ASSERT_TRUE(s_loopback->IsRunning());
    ASSERT_TRUE(s_otherName->IsRunning());
  }

  static CTempDir* s_dir;
  static bool s_certificatesMade;
  static CTestHttpServer* s_loopback;
  static CTestHttpServer* s_otherName;
};

CTempDir* HttpListener2TlsTest::s_dir = nullptr;
bool HttpListener2TlsTest::s_certificatesMade = false;
CTestHttpServer* HttpListener2TlsTest::s_loopback = nullptr;
CTestHttpServer* HttpListener2TlsTest::s_otherName = nullptr;

TEST_F(HttpListener2TlsTest, VerifiesTheServerCertificateAndItsName) {
  const struct {
    const char* what;
    CTestHttpServer* server;
    bool trustTestAuthority;
    int32_t expectedCode;
  } cases[] = {
      {"trusted authority, matching name", s_loopback, true, 0},
      {"authority not trusted", s_loopback, false, 60},
      {"trusted authority, certificate for another name", s_otherName, true, 60},
  };
  for (const auto& c : cases) {
    SHttpListenerSettings settings;
    if (c.trustTestAuthority) {
      settings.caFile = s_dir->Path() + "ca.pem";
    }
    CHttpCallRecorder recorder;
    CTndHttpListener2 client(settings);
    recorder.Attach(client);
    ASSERT_TRUE(client.Get(c.server->Url("/status/200")));
    ASSERT_TRUE(recorder.WaitForCalls(1)) << c.what;
    const SHttpCall call = recorder.Last();
    EXPECT_EQ(call.transferCode, c.expectedCode) << c.what;
    EXPECT_EQ(call.completed, c.expectedCode == 0) << c.what;
    if (c.expectedCode == 0) {
      EXPECT_EQ(call.body, "status 200\n");
    }
  }
}

}  // namespace
}  // namespace tndpokerlib
