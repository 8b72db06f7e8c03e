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

TEST_F(JavascriptBridgeTest, SubFrameCallsAreDropped) {
  const std::string sub = Page(ReadTestPage("subframe.html"));
  const std::string html = ReadTestPage("bridge.html");
  const std::string withFrame = html.substr(0, html.find("</body>")) + "<iframe src=\"" + sub + "\"></iframe>" +
                                html.substr(html.find("</body>"));
  OpenBridgePage(Page(withFrame));
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Has("bindings sub " + sub); }));
  m_listener.Client()->ExecuteJavaScript("callNative('echo', 10, 'main');");
  ASSERT_TRUE(WaitForTitle("10:main"));
  EXPECT_EQ(m_calls, 1) << "the sub-frame's call 9 got no answer";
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

TEST_F(JavascriptBridgeTest, ScriptErrorsGoToTheConsoleAndLaterScriptsStillRun) {
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  m_listener.Client()->ExecuteJavaScript("this is not script");
  m_listener.Client()->ExecuteJavaScript("console.log('still', 1); callNative('echo', 2, 'running');");
  ASSERT_TRUE(WaitForTitle("2:running"));
  const auto lines = m_engine.LastBrowser()->GetConsoleLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].compare(0, 18, "error: SyntaxError"), 0) << lines[0];
  EXPECT_EQ(lines[1], "still 1");
}

// A page floods while the UI thread (this one) takes nothing: the frames
// past the bound are dropped and logged, none is lost unaccounted for, and
// the page goes on once the UI thread is back.
TEST_F(JavascriptBridgeTest, AFloodFromThePageIsBoundedAndThePageGoesOn) {
  using platform::browser::CRendererBacklog;
  constexpr size_t kLines = 20000;
  OpenBridgePage(Page(ReadTestPage("bridge.html")));
  const auto browser = m_engine.LastBrowser();
  const CRendererBacklog& backlog = browser->GetRendererBacklog();
  testing::internal::CaptureStderr();
  m_listener.Client()->ExecuteJavaScript(
      ("for (var i = 0; i < " + std::to_string(kLines) + "; i++) console.log('line', i);").c_str());
  ASSERT_TRUE(m_engine.PumpUntil([&] { return backlog.Frames() > 0 || !browser->GetConsoleLines().empty(); }));
  const size_t taken = browser->GetConsoleLines().size();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (taken + backlog.Frames() + backlog.DroppedTotal() < kLines && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_EQ(taken + backlog.Frames() + backlog.DroppedTotal(), kLines);
  EXPECT_EQ(backlog.Frames(), CRendererBacklog::kMaxFrames);
  const uint64_t dropped = backlog.DroppedTotal();
  EXPECT_GT(dropped, 0u);

  m_listener.Client()->ExecuteJavaScript("callNative('echo', 5, 'after');");
  ASSERT_TRUE(WaitForTitle("5:after"));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(browser->GetConsoleLines().size(), kLines - dropped);
  EXPECT_EQ(backlog.Frames(), 0u);
  EXPECT_NE(log.find("[CRendererBacklog::Admit] browser " + std::to_string(browser->GetIdentifier()) + ": 1024 frames"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(std::to_string(dropped) + " frames from the renderer were dropped"), std::string::npos) << log;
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
