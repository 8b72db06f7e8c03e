#include <gtest/gtest.h>

#include <thread>

#include "browser/tandu_cef_browser_client.h"
#include "browser/tandu_cef_browser_client_impl.h"
#include "browser/tandu_cef_engine_impl.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_host.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/cookie_manager.h"
#include "platform/browser/frame.h"
#include "platform/browser/request_context.h"
#include "tests/browser/engine_harness.h"
#include "tests/support/test_http_server.h"

namespace {

using platform::browser::CBrowserProcess;

// The id of the web process that shows the browser's page, once it reported.
int WebProcessOf(CEngineHarness& engine, const std::shared_ptr<platform::browser::CBrowser>& browser) {
  engine.PumpUntil([&] { return browser->GetRendererPid() > 0; });
  return browser->GetRendererPid();
}

TEST(BrowserEngineTest, SettingsReachTheFrameworkAndTheContextIsReadyAtOnce) {
  CEngineHarness engine;
  EXPECT_TRUE(engine.IsReady());
  const auto settings = CBrowserProcess::GetSettings();
  EXPECT_TRUE(settings.noSandbox);
  EXPECT_TRUE(settings.externalMessagePump);
  EXPECT_TRUE(settings.windowlessRenderingEnabled);
  EXPECT_FALSE(settings.multiThreadedMessageLoop);
  EXPECT_EQ(settings.webExtensionDirectory, WebExtensionDirectory());
  EXPECT_EQ(settings.rootCachePath, "/nonexistent-cache/cef/");
  EXPECT_EQ(settings.cachePath, "") << "without persisted cookies the profile lives in memory";
  EXPECT_EQ(settings.logFile, "TanduCEF.log");
  EXPECT_EQ(settings.logSeverity, 4);
  EXPECT_EQ(settings.userAgent, "");
  EXPECT_EQ(settings.resourcesDirPath, "") << "an empty setting leaves the framework's default";
  EXPECT_TRUE(CBrowserProcess::GetCommandLine().HasSwitch("use-mock-keychain"));
  const auto context = platform::browser::CRequestContext::GetGlobalContext();
  for (const char* name :
       {"autofill.credit_card_enabled", "autofill.profile_enabled", "payments.can_make_payment_enabled",
        "search.suggest_enabled", "url_keyed_anonymized_data_collection.enabled"}) {
    ASSERT_TRUE(context->HasPreference(name)) << name;
    EXPECT_EQ(context->GetPreference(name).GetType(), platform::browser::EValueType::kBool);
    EXPECT_FALSE(context->GetPreference(name).GetBool()) << name;
  }
}

TEST(BrowserEngineTest, PersistedCookiesUseTheCacheRootAsProfile) {
  CEngineHarness engine(WebExtensionDirectory(), 1);
  EXPECT_EQ(CBrowserProcess::GetSettings().cachePath, "/nonexistent-cache/cef/");
  EXPECT_EQ(CBrowserProcess::GetSettings().persistSessionCookies, 1);
}

TEST(BrowserEngineTest, BrowserSettingsFollowTheRequest) {
  for (const bool transparent : {true, false}) {
    CRecordingListener listener;
    CEngineHarness engine;
    ASSERT_TRUE(engine.OpenBrowser(listener, "", 20, 10, false, transparent));
    ASSERT_TRUE(engine.PumpUntil([&] { return listener.Has("paint 20x10"); }));
    const auto browser = engine.LastBrowser();
    EXPECT_EQ(browser->GetBrowserSettings().backgroundColor, transparent ? 0x00FFFFFFu : 0xFFFFFFFFu);
    EXPECT_EQ(listener.LastPaintPixel(), transparent ? 0x00FFFFFFu : 0xFFFFFFFFu);
    EXPECT_EQ(browser->GetBrowserSettings().webgl, platform::browser::EState::kEnabled);
    EXPECT_EQ(browser->GetBrowserSettings().windowlessFrameRate, 30);
    EXPECT_TRUE(browser->GetWindowInfo().windowless);
    EXPECT_EQ(browser->GetWindowInfo().runtimeStyle, platform::browser::ERuntimeStyle::kAlloy);
    EXPECT_EQ(browser->GetWindowInfo().bounds.width, 20);
    EXPECT_EQ(browser->GetWindowInfo().bounds.height, 10);
    EXPECT_FALSE(listener.Has("start")) << "an empty URL loads nothing";
  }
}

// The bridge comes with the web-process extension: without its folder pages
// still show, but they find no engine object.
TEST(BrowserEngineTest, WithoutTheExtensionFolderPagesShowWithoutTheBridge) {
  CTestHttpServer server;
  CRecordingListener listener;
  CEngineHarness engine("/nonexistent/web-extension");
  const std::string page = HtmlPageUrl(
      server,
      "<html><body bgcolor='#204060'><script>document.title = 'bridge ' + typeof engine;</script></body></html>");
  ASSERT_TRUE(engine.OpenBrowser(listener, page, 20, 10));
  ASSERT_TRUE(engine.PumpUntil([&] { return listener.Has("title bridge"); }));
  EXPECT_EQ(listener.LastTitle(), "bridge undefined");
  EXPECT_TRUE(engine.PumpUntil([&] { return listener.LastPaintPixel() == 0xFF204060u; }));
  EXPECT_FALSE(listener.Has("bindings"));
}

TEST(BrowserEngineTest, ClosedClientIsDroppedAndItsWebProcessEnds) {
  CRecordingListener closedByPage;
  CRecordingListener closedByView;
  CEngineHarness engine;
  ASSERT_TRUE(engine.OpenBrowser(closedByPage, "about:blank"));
  const auto first = engine.LastBrowser();
  ASSERT_TRUE(engine.OpenBrowser(closedByView, "about:blank"));
  const auto second = engine.LastBrowser();
  const int firstPid = WebProcessOf(engine, first);
  const int secondPid = WebProcessOf(engine, second);
  ASSERT_GT(firstPid, 0);
  ASSERT_GT(secondPid, 0);
  EXPECT_EQ(engine.Engine()->GetClientCount(), 2u);

  first->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(engine.PumpUntil([&] { return engine.Engine()->GetClientCount() == 1; }));
  EXPECT_EQ(closedByPage.Count("closed"), 1u) << "a browser closed from its side tells the view once";
  EXPECT_TRUE(engine.PumpUntil([&] { return IsReaped(firstPid); })) << "the closed browser's web process ends";

  const int flushes = platform::browser::CCookieManager::GetGlobalManager()->FlushCount();
  closedByView.Client()->Close();
  EXPECT_EQ(platform::browser::CCookieManager::GetGlobalManager()->FlushCount(), flushes + 1);
  ASSERT_TRUE(engine.PumpUntil([&] { return engine.Engine()->GetClientCount() == 0; }));
  EXPECT_FALSE(closedByView.Has("closed")) << "after Close the view hears nothing more";
  EXPECT_TRUE(engine.PumpUntil([&] { return IsReaped(secondPid); }));
  EXPECT_EQ(engine.NewThreadViolations(), 0);
}

TEST(BrowserEngineTest, CloseFromAnotherThreadClosesOnTheMainThread) {
  CRecordingListener listener;
  CEngineHarness engine;
  ASSERT_TRUE(engine.OpenBrowser(listener, "about:blank"));
  const int pid = WebProcessOf(engine, engine.LastBrowser());
  ASSERT_GT(pid, 0);
  auto* client = listener.Client();
  std::thread other([client] { client->Close(); });
  other.join();
  ASSERT_TRUE(engine.PumpUntil([&] { return engine.Engine()->GetClientCount() == 0; }));
  EXPECT_TRUE(engine.PumpUntil([&] { return IsReaped(pid); }));
  EXPECT_EQ(engine.NewThreadViolations(), 0);
}

TEST(BrowserEngineTest, KilledWebProcessNeverCrashesTheClient) {
  CRecordingListener listener;
  CEngineHarness engine;
  ASSERT_TRUE(engine.OpenBrowser(listener, "about:blank"));
  ASSERT_TRUE(engine.PumpUntil([&] { return listener.Has("loading stopped"); }));
  const auto browser = engine.LastBrowser();
  const int pid = WebProcessOf(engine, browser);
  ASSERT_GT(pid, 0);
  browser->KillRenderer();
  ASSERT_TRUE(engine.PumpUntil([&] { return !browser->IsRendererAlive(); }));
  EXPECT_TRUE(engine.PumpUntil([&] { return IsReaped(pid); }));
  auto* client = listener.Client();
  client->ExecuteJavaScript("document.title = 'nobody runs this';");
  client->LoadURL("about:blank");
  ASSERT_TRUE(engine.PumpUntil([&] { return listener.Count("loading stopped") == 2; }));
  client->Close();
  ASSERT_TRUE(engine.PumpUntil([&] { return engine.Engine()->GetClientCount() == 0; }));
  EXPECT_FALSE(listener.Has("title nobody"));
}

TEST(BrowserEngineTest, CallbacksAboutAnotherBrowserAreIgnored) {
  CRecordingListener listenerA;
  CRecordingListener listenerB;
  CEngineHarness engine;
  ASSERT_TRUE(engine.OpenBrowser(listenerA, ""));
  ASSERT_TRUE(engine.OpenBrowser(listenerB, ""));
  const auto browserB = engine.LastBrowser();
  auto* clientA = dynamic_cast<TanduRodado::CEFBrowser::CTanduCEFBrowserClientImpl*>(listenerA.Client());
  ASSERT_NE(clientA, nullptr);
  const size_t before = listenerA.Events().size();
  clientA->OnLoadEnd(browserB, browserB->GetMainFrame(), 200);
  clientA->OnLoadStart(browserB, browserB->GetMainFrame(), platform::browser::ETransitionType::kExplicit);
  clientA->OnTitleChange(browserB, "foreign");
  clientA->OnLoadingStateChange(browserB, true, false, false);
  clientA->OnBeforeClose(browserB);
  EXPECT_EQ(listenerA.Events().size(), before);
  EXPECT_TRUE(clientA->HasBrowser());
}

TEST(BrowserEngineTest, ShutdownForcesBrowsersNobodyClosesAndEndsEveryWebProcess) {
  std::vector<int> pids;
  CRecordingListener first;
  CRecordingListener second;
  {
    CEngineHarness engine;
    ASSERT_TRUE(engine.OpenBrowser(first, "about:blank"));
    pids.push_back(WebProcessOf(engine, engine.LastBrowser()));
    ASSERT_TRUE(engine.OpenBrowser(second, "about:blank"));
    pids.push_back(WebProcessOf(engine, engine.LastBrowser()));
    engine.ShutdownLeavingBrowsersOpen();
    EXPECT_TRUE(CBrowserProcess::GetBrowsers().empty());
  }
  for (const int pid : pids) {
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitUntilReaped(pid)) << pid;
  }
}

}  // namespace
