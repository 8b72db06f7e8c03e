#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "browser/callback_handler.h"
#include "browser/tandu_cef_browser_client.h"
#include "browser/tandu_cef_browser_client_impl.h"
#include "browser/tandu_cef_response_builder.h"
#include "platform/browser/browser.h"
#include "platform/browser/frame.h"
#include "platform/browser/process_message.h"
#include "tests/browser/engine_harness.h"
#include "tests/support/test_http_server.h"

namespace {

using TanduRodado::CEFBrowser::CTanduCEFResponseBuilder;
using TanduRodado::CEFBrowser::ICallbackHandler;

// Answers with its first string argument, or nothing when told so, and
// counts its calls and destruction.
class CEchoHandler : public ICallbackHandler {
 public:
  CEchoHandler(int* calls, int* destroyed, bool answers = true)
      : m_calls(calls), m_destroyed(destroyed), m_answers(answers) {}
  ~CEchoHandler() override { ++*m_destroyed; }

  void Invoke(CTanduCEFResponseBuilder& builder) override {
    ++*m_calls;
    if (!m_answers) {
      return;
    }
    TTndString<char> text;
    builder.GetStringArgument(0, text);
    builder.AppendStringResult(text);
  }
  void* GetTarget() override { return this; }

 private:
  int* m_calls;
  int* m_destroyed;
  bool m_answers;
};

class JavascriptBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_server.IsRunning()); }
  void TearDown() override {
    m_engine.Shutdown();
    EXPECT_EQ(m_engine.NewThreadViolations(), 0);
    EXPECT_EQ(m_destroyed, m_registered) << "every registered handler is destroyed with its client";
  }

  std::string Page(const std::string& html, const std::string& host = "127.0.0.1") {
    return HtmlPageUrl(m_server, html, host);
  }

  // Opens the page and registers "echo" once the page announced its bindings.
  void OpenBridgePage(const std::string& url) {
    ASSERT_TRUE(m_engine.OpenBrowser(m_listener, url));
    ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Has("bindings main"); }));
    Register("echo", true);
  }

  void Register(const char* name, bool answers) {
    ++m_registered;
    m_listener.Client()->RegisterCallback(name, new CEchoHandler(&m_calls, &m_destroyed, answers));
  }

  bool WaitForTitle(const std::string& title) {
    return m_engine.PumpUntil([&] { return m_listener.LastTitle() == title; });
  }

  CTestHttpServer m_server;
  CRecordingListener m_listener;
  CEngineHarness m_engine;
  int m_calls = 0;
  int m_destroyed = 0;
  int m_registered = 0;
};

TEST_F(JavascriptBridgeTest, BindingsReadyReachesTheListenerWithTheFrame) {
  const std::string url = Page(ReadTestPage("bridge.html"));
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, url));
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Has("bindings main"); }));
  EXPECT_TRUE(m_listener.Has("bindings main " + url));
}

TEST_F(JavascriptBridgeTest, RegisteredHandlerAnswersThePageAndUnknownFunctionsGetNothing) {
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  m_listener.Client()->ExecuteJavaScript(
      "callNative('nope', 6); callNative('echo', 7, 'ok \"quoted\" </script>'); callNative('echo', -3);");
  ASSERT_TRUE(WaitForTitle("7:ok \"quoted\" </script>,-3:"));
  EXPECT_EQ(m_calls, 2);
}

TEST_F(JavascriptBridgeTest, HandlerWithoutResultAnswersWithTheIdAlone) {
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  Register("silent", false);
  m_listener.Client()->ExecuteJavaScript("callNative('silent', 11, 'x');");
  ASSERT_TRUE(WaitForTitle("11"));
}

TEST_F(JavascriptBridgeTest, FirstRegistrationOfANameStays) {
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  Register("echo", false);
  EXPECT_EQ(m_destroyed, 1) << "the second handler is destroyed at once";
  m_listener.Client()->ExecuteJavaScript("callNative('echo', 1, 'first');");
  ASSERT_TRUE(WaitForTitle("1:first"));
}

TEST_F(JavascriptBridgeTest, EventsReachThePageFromAnyThread) {
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  m_listener.Client()->TriggerEvent("loginDone", "{\"ok\":true}");
  ASSERT_TRUE(WaitForTitle("event loginDone {\"ok\":true}"));
  std::thread other([&] { m_listener.Client()->TriggerEvent("fromOtherThread"); });
  other.join();
  ASSERT_TRUE(WaitForTitle("event fromOtherThread"));
}

// Only main frames get the bridge: a sub-frame of the page finds no engine.
TEST_F(JavascriptBridgeTest, SubFramesHaveNoBridge) {
  const std::string sub = Page(ReadTestPage("subframe.html"));
  const std::string html = ReadTestPage("bridge.html");
  const std::string withFrame = html.substr(0, html.find("</body>")) +
                                "<script>window.addEventListener('message', function (e) { document.title = e.data; "
                                "});</script><iframe src=\"" +
                                sub + "\"></iframe>" + html.substr(html.find("</body>"));
  OpenBridgePage(Page(withFrame));
  ASSERT_TRUE(WaitForTitle("sub bridge undefined"));
  EXPECT_EQ(m_listener.Count("bindings"), 1u);
  m_listener.Client()->ExecuteJavaScript("callNative('echo', 10, 'main');");
  ASSERT_TRUE(WaitForTitle("10:main"));
  EXPECT_EQ(m_calls, 1);
}

TEST_F(JavascriptBridgeTest, PageOfAnotherOriginCannotCall) {
  const std::string foreign = Page(ReadTestPage("bridge.html"), "localhost");
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  m_listener.Client()->ExecuteJavaScript(("location.href = '" + foreign + "';").c_str());
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Has("bindings main " + foreign); }));
  m_listener.Client()->ExecuteJavaScript("callNative('echo', 3, 'foreign'); document.title = 'asked';");
  ASSERT_TRUE(WaitForTitle("asked"));
  EXPECT_EQ(m_calls, 0);

  m_listener.Client()->AllowBridgeOrigin(foreign.c_str());
  m_listener.Client()->ExecuteJavaScript("callNative('echo', 4, 'allowed');");
  ASSERT_TRUE(WaitForTitle("4:allowed"));
}

TEST_F(JavascriptBridgeTest, ScriptErrorsLeaveLaterScriptsRunning) {
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  m_listener.Client()->ExecuteJavaScript("this is not script");
  m_listener.Client()->ExecuteJavaScript("throw new Error('thrown');");
  m_listener.Client()->ExecuteJavaScript("callNative('echo', 2, 'running');");
  ASSERT_TRUE(WaitForTitle("2:running"));
}

// A page floods the client with calls: every one is answered in order, and
// the page's later calls still are.
TEST_F(JavascriptBridgeTest, AFloodOfPageCallsIsAnsweredAndThePageGoesOn) {
  constexpr int kCalls = 2000;
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  m_listener.Client()->ExecuteJavaScript(
      ("answers = []; for (var i = 0; i < " + std::to_string(kCalls) + "; i++) callNative('echo', i, 'x');").c_str());
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_calls == kCalls; }, 30000)) << m_calls;
  m_listener.Client()->ExecuteJavaScript(
      ("var check = setInterval(function () {"
       "  if (answers.length < " +
       std::to_string(kCalls) +
       ") return;"
       "  clearInterval(check);"
       "  document.title = answers.length + ' ' + answers.every(function (a, i) { return a === i + ':x'; });"
       "  answers = [];"
       "}, 10);")
          .c_str());
  ASSERT_TRUE(WaitForTitle(std::to_string(kCalls) + " true"));
  m_listener.Client()->ExecuteJavaScript("callNative('echo', 5, 'after');");
  ASSERT_TRUE(WaitForTitle("5:after"));
}

TEST_F(JavascriptBridgeTest, MessagesFromElsewhereAreLeftAlone) {
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  const auto browser = m_engine.LastBrowser();
  auto message = platform::browser::CProcessMessage::Create("__sendMessage");
  message->GetArgumentList()->SetString(0, browser->GetMainFrame()->GetIdentifier());
  message->GetArgumentList()->SetInt(1, 0);
  message->GetArgumentList()->SetString(2, "echo");
  message->GetArgumentList()->SetInt(3, 1);
  auto* impl = dynamic_cast<TanduRodado::CEFBrowser::CTanduCEFBrowserClientImpl*>(m_listener.Client());
  ASSERT_NE(impl, nullptr);
  EXPECT_FALSE(impl->OnProcessMessageReceived(browser, browser->GetMainFrame(), platform::browser::EProcessId::kBrowser,
                                              message));
  EXPECT_FALSE(impl->OnProcessMessageReceived(browser, browser->GetMainFrame(),
                                              platform::browser::EProcessId::kRenderer,
                                              platform::browser::CProcessMessage::Create("other")));
  auto shortMessage = platform::browser::CProcessMessage::Create("__sendMessage");
  shortMessage->GetArgumentList()->SetString(2, "echo");
  EXPECT_TRUE(impl->OnProcessMessageReceived(browser, browser->GetMainFrame(), platform::browser::EProcessId::kRenderer,
                                             shortMessage));
  EXPECT_EQ(m_calls, 0);
}

}  // namespace
